// The renderer tests' fixture: a small window on the dummy drivers, its
// software renderer and a scene, with pictures written to a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/PlatformTestSupport.h"

namespace platformtest::renderer {
using namespace eng;

inline constexpr int kW = 200, kH = 120;

inline bool near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
// Changes one of the renderer's options, the others kept.
template <class T, class V>
void setOption(SdlRenderer& r, T SdlRenderer::Options::*option, V value) {
    SdlRenderer::Options o = r.options();
    o.*option = static_cast<T>(value);
    r.setOptions(o);
}
inline std::string str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        Stage::get().reset({kW, kH});
        platformtest::useAssetDir(dir.path());
        std::string error;
        window = SdlWindow::open({kW, kH, "test", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<SdlRenderer>(*window);
        scene = Scene::create();
        Stage::get().run(scene);
        Stage::get().frames().addSheetFromMemory("test/plain.plist", R"(<sheet>
            <frame name="a.png" x="0" y="0" w="40" h="20"/>
            <frame name="b.png" x="0" y="0" w="40" h="40"/>
            <frame name="c.png" x="0" y="0" w="60" h="10"/></sheet>)");
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        Stage::get().shutdown();
    }
    // A sprite whose sheet has no page: drawn as a placeholder.
    Ptr<Sprite> sprite(const std::string& frame, Vec2 at, Node* parent = nullptr, int z = 0) {
        auto s = Sprite::fromFrame(frame);
        s->setPosition(at);
        (parent ? parent : scene.get())->addChild(s, z);
        return s;
    }
    // Pixel at a window point (engine coordinates: y up).
    Rgb px(float x, float y) {
        if (shot.empty()) shot = renderer->readPixels();
        return shot.at(static_cast<int>(x), kH - 1 - static_cast<int>(y));
    }
    void redraw() { shot = Image{}; }
    // A picture saved as its own page with one frame of the same name.
    void addPage(const std::string& name, const Image& img) {
        EXPECT_TRUE(savePng(img, dir.file(name)));
        Stage::get().frames().addSheetFromMemory(name + ".plist", "<sheet image=\"" + name + "\"><frame name=\"" + name +
                                                                      "\" x=\"0\" y=\"0\" w=\"" +
                                                                      std::to_string(img.width) + "\" h=\"" +
                                                                      std::to_string(img.height) + "\"/></sheet>");
    }
    // A sprite of one opaque colour from its own page.
    Ptr<Sprite> solid(const std::string& name, Rgb c, Size size) {
        Image img;
        img.width = static_cast<int>(size.w);
        img.height = static_cast<int>(size.h);
        for (int i = 0; i < img.width * img.height; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, 255});
        addPage(name, img);
        return Sprite::fromFrame(name);
    }
    // The pages "disc.png" (40 x 40, opaque inside radius 12, a rim whose alpha
    // changes across it to radius 19) and "grad.png" (see `gradient`), and the
    // gradient scaled over the whole window under everything, on the clear colour.
    void addSoftDiscOverGradient();

    platformtest::TempDir dir;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    Ptr<Scene> scene;
    Image shot;
    const Rgb black{0, 0, 0};
};

// A see-through picture with every colour and alpha changing across it.
inline Image gradient(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                                             static_cast<uint8_t>((x * 7 + y * 13) % 256),
                                             static_cast<uint8_t>(40 + (x * 3 + y * 5) % 200)});
    return img;
}

inline void SdlRendererTest::addSoftDiscOverGradient() {
    Image disc;
    disc.width = disc.height = 40;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - 20, static_cast<float>(y) + 0.5f - 20);
            const uint8_t a = d < 12 ? 255 : d < 19 ? static_cast<uint8_t>(40 + x * 4) : 0;
            disc.rgba.insert(disc.rgba.end(), {255, 255, 255, a});
        }
    addPage("disc.png", disc);
    addPage("grad.png", gradient(33, 21));
    auto ground = Sprite::fromFrame("grad.png");
    ground->setPosition(kW / 2, kH / 2);
    ground->setScale(6);
    scene->addChild(ground, -1);
}

// How many bytes of two pictures of one size differ.
inline int differingBytes(const Image& a, const Image& b) {
    int differ = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
    return differ;
}

}  // namespace platformtest::renderer
