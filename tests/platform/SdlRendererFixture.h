// The renderer tests' fixture: a small window on the dummy drivers, its
// software renderer and a scene, with pictures written to a scratch folder.
#pragma once

#include <gtest/gtest.h>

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
    // A sprite of one opaque colour from its own page.
    Ptr<Sprite> solid(const std::string& name, Rgb c, Size size) {
        Image img;
        img.width = static_cast<int>(size.w);
        img.height = static_cast<int>(size.h);
        for (int i = 0; i < img.width * img.height; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, 255});
        EXPECT_TRUE(savePng(img, dir.file(name)));
        Stage::get().frames().addSheetFromMemory(name + ".plist", "<sheet image=\"" + name + "\"><frame name=\"" + name +
                                                                      "\" x=\"0\" y=\"0\" w=\"" +
                                                                      std::to_string(img.width) + "\" h=\"" +
                                                                      std::to_string(img.height) + "\"/></sheet>");
        return Sprite::fromFrame(name);
    }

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

}  // namespace platformtest::renderer
