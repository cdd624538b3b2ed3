#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ClipNode.h"
#include "engine/Label.h"
#include "platform/SdlRendererFixture.h"

using namespace eng;
using namespace platformtest::renderer;

namespace {

// A second window whose renderer draws every frame whole: what the frames
// drawn in parts must show.
struct WholeFrames {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    explicit WholeFrames(std::string& error) {
        window = SdlWindow::open({kW, kH, "whole", true}, error);
        if (!window) return;
        renderer = std::make_unique<SdlRenderer>(*window);
        setOption(*renderer, &SdlRenderer::Options::drawsChangesOnly, false);
    }
};

}  // namespace

// One scene changed step by step, each step drawn by a renderer that draws
// again only what changed and by one that draws every frame whole: the two
// show the same pixels after every step. The steps cover what lies over what:
// see-through pictures copied at their size (cut to the areas drawn again),
// and those SDL cannot cut without other pixels (scaled, mirrored, turned, a
// picture clip), which are drawn whole inside the areas.
TEST_F(SdlRendererTest, FramesDrawnInPartsShowTheWholeFramesPixels) {
    std::string error;
    WholeFrames whole(error);
    ASSERT_TRUE(whole.renderer) << error;
    // A picture scaled once is a level off from one scaled as it is drawn,
    // at a few edge pixels: with none kept, both draw every picture alike.
    setOption(*renderer, &SdlRenderer::Options::scaledBudget, 0);
    setOption(*whole.renderer, &SdlRenderer::Options::scaledBudget, 0);
    addSoftDiscOverGradient();  // "disc.png" and "grad.png"; the scaled gradient under all is taken away
    scene->removeAllChildren();
    ASSERT_TRUE(savePng(gradient(kW, kH), dir.file("ground.png")));
    Stage::get().frames().addSheetFromMemory(
        "ground.plist", R"(<sheet image="ground.png"><frame name="ground.png" x="0" y="0" w="200" h="120"/></sheet>)");
    // The map: a ground with pictures on it, moved as one; the bar over it stays.
    auto map = Node::create();
    scene->addChild(map);
    auto ground = Sprite::fromFrame("ground.png");
    ground->setPosition(kW / 2, kH / 2);
    map->addChild(ground, -1);
    auto put = [&](Vec2 at, int z = 0) {
        auto s = Sprite::fromFrame("disc.png");
        s->setPosition(at);
        map->addChild(s, z);
        return s;
    };
    auto walker = put({22.3f, 24.6f}, 5);  // in the open corner, away from the rest
    auto scaled = Sprite::fromFrame("grad.png");
    scaled->setPosition(90, 60);
    scaled->setScale(1.6f, 1.3f);
    map->addChild(scaled);
    auto mirrored = put({140, 80});
    mirrored->setFlipX(true);
    auto turned = put({160, 35});
    turned->setRotation(30);
    auto low = put({60, 90}, 1), high = put({72, 94}, 2);
    auto name = Label::create("Walker");
    name->setPosition(100, 20);
    map->addChild(name, 6);
    // A gauge whose fill is clipped by a hidden stencil, as the game's bars are.
    auto stencil = Sprite::fromFrame("disc.png");
    stencil->setVisible(false);
    auto gauge = ClipNode::create(stencil);
    gauge->setAlphaThreshold(0);
    auto fill = Sprite::fromFrame("grad.png");
    gauge->addChild(fill);
    gauge->setPosition(120, 100);
    map->addChild(gauge, 3);
    auto bar = Sprite::fromFrame("grad.png");
    bar->setPosition(40, 110);
    scene->addChild(bar, 10);

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing changed", [] {}},
        {"the walker steps right over the ground", [&] { walker->setPosition(25.8f, 24.6f); }},
        {"onto the scaled picture", [&] { walker->setPosition(78.2f, 52.1f); }},
        {"across it, a part of a pixel", [&] { walker->setPosition(79.7f, 52.9f); }},
        {"onto the mirrored picture", [&] { walker->setPosition(131.5f, 77.25f); }},
        {"onto the turned one", [&] { walker->setPosition(150.9f, 40.4f); }},
        {"under the name", [&] { walker->setPosition(101.1f, 24.7f); }},
        {"the name says more", [&] { name->setText("Walker the Second"); }},
        {"two pictures change places in the order", [&] {
             low->setLocalZ(2);
             high->setLocalZ(1);
         }},
        {"one is hidden", [&] { high->setVisible(false); }},
        {"and shown half faded", [&] {
             high->setVisible(true);
             high->setOpacity(128);
         }},
        {"the gauge's stencil alone changes", [&] { stencil->setScale(0.6f, 1); }},
        {"the walker passes over the gauge", [&] { walker->setPosition(118.4f, 97.3f); }},
        {"the map scrolls by whole points under the bar", [&] { map->setPosition(-3, 2); }},
        {"and again, as the walker moves", [&] {
             map->setPosition(-5, 3);
             walker->setPosition(112.6f, 90.1f);
         }},
        {"the map scrolls by part of a point", [&] { map->setPosition(-5.5f, 3); }},
        {"nothing changed again", [] {}},
    };
    renderer->redrawFrame(*scene);  // the first frame is drawn whole
    whole.renderer->redrawFrame(*scene);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const long long before = renderer->pixelsRedrawn();
        renderer->redrawFrame(*scene);
        whole.renderer->redrawFrame(*scene);
        const Image parts = renderer->shownPixels(), all = whole.renderer->shownPixels();
        ASSERT_EQ(parts.rgba.size(), all.rgba.size());
        EXPECT_EQ(differingBytes(parts, all), 0);
        const long long drawn = renderer->pixelsRedrawn() - before;
        if (std::string(step.what).rfind("nothing", 0) == 0) {
            EXPECT_EQ(drawn, 0);
        } else {
            EXPECT_GT(drawn, 0);
        }
        if (std::string(step.what) == "the walker steps right over the ground") {
            EXPECT_LT(drawn, kW * kH / 4);
        }
    }
}

// A frame that differs from the one shown only in a clip's hidden stencil is
// drawn: what a gauge shows follows its stencil. (The frame used to be
// skipped as unchanged, leaving the gauge as it was.)
TEST_F(SdlRendererTest, AFrameThatChangesOnlyAHiddenStencilIsDrawn) {
    addSoftDiscOverGradient();
    auto stencil = Sprite::fromFrame("disc.png");
    stencil->setVisible(false);
    auto gauge = ClipNode::create(stencil);
    gauge->setAlphaThreshold(0);
    gauge->addChild(Sprite::fromFrame("grad.png"));
    gauge->setPosition(100, 60);
    scene->addChild(gauge);
    renderer->drawFrame(*scene);
    const Image full = renderer->shownPixels();
    const long drawn = renderer->framesDrawn();
    stencil->setScale(0.5f);
    renderer->drawFrame(*scene);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
    EXPECT_GT(differingBytes(renderer->shownPixels(), full), 0);
}
