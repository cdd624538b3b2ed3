#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "engine/Armature.h"
#include "engine/ClipNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/PlatformTestSupport.h"
#include "platform/SdlRendererFixture.h"

using namespace eng;

namespace {
using namespace platformtest::renderer;

TEST_F(SdlRendererTest, PlaceholderCoversTheContentBoxAndShowsItsName) {
    auto s = sprite("a.png", {50, 30});  // box x 30..70, y 20..40
    const Rgb colour = SdlRenderer::placeholderColour("a.png");
    struct Probe { float x, y; bool inside; } probes[] = {
        {32, 22, true}, {68, 38, true}, {32, 38, true}, {27, 30, false}, {73, 30, false}, {50, 17, false}, {50, 43, false},
    };
    for (auto p : probes)
        EXPECT_TRUE(near(px(p.x, p.y), p.inside ? colour : black)) << p.x << "," << p.y << " " << str(px(p.x, p.y));
    std::set<int> inks;  // the name is written across the middle
    for (int x = 32; x < 68; ++x) inks.insert(px(static_cast<float>(x), 30).r);
    EXPECT_GT(inks.size(), 1u);
    // Frames differ in colour, so neighbouring placeholders can be told apart.
    EXPECT_NE(SdlRenderer::placeholderColour("a.png"), SdlRenderer::placeholderColour("b.png"));
}

TEST_F(SdlRendererTest, EmptyAndUnknownSpritesDrawNothing) {
    auto empty = Sprite::create();
    empty->setContentSize({100, 100});
    empty->setPosition(100, 60);
    scene->addChild(empty);
    sprite("missing.png", {100, 60})->setContentSize({100, 100});
    for (int x = 0; x < kW; x += 7)
        for (int y = 0; y < kH; y += 7) ASSERT_EQ(px(static_cast<float>(x), static_cast<float>(y)), black);
}

TEST_F(SdlRendererTest, ClipRectsIntersectDownTheTree) {
    auto outerStencil = Node::create();
    outerStencil->setContentSize({60, kH});  // x 0..60
    auto outer = ClipNode::create(outerStencil);
    scene->addChild(outer);
    auto innerStencil = Node::create();
    innerStencil->setContentSize({60, kH});
    innerStencil->setPosition(40, 0);  // x 40..100
    auto inner = ClipNode::create(innerStencil);
    outer->addChild(inner);
    auto s = sprite("b.png", {50, 60}, inner);  // x 30..70
    s->setScale(2.5f, 1);                     // x 0..100
    const Rgb colour = SdlRenderer::placeholderColour("b.png");
    EXPECT_TRUE(near(px(42, 45), colour));
    EXPECT_TRUE(near(px(58, 75), colour));
    EXPECT_EQ(px(35, 45), black);  // outside the inner clip
    EXPECT_EQ(px(65, 45), black);  // outside the outer clip
    innerStencil->setScale(0);     // a closed clip hides everything under it
    redraw();
    EXPECT_EQ(px(50, 45), black);
}

// A round stencil (a disc of radius 20 in a 40 x 40 picture, its rim at alpha 100
// alpha) over a red fill, on a blue ground: the clip follows the picture.
TEST_F(SdlRendererTest, ClipNodesClipByTheStencilsPictureAndItsThreshold) {
    Image disc;
    disc.width = disc.height = 40;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - 20, static_cast<float>(y) + 0.5f - 20);
            const uint8_t a = d < 15 ? 255 : d < 20 ? 100 : 0;
            disc.rgba.insert(disc.rgba.end(), {255, 255, 255, a});
        }
    ASSERT_TRUE(savePng(disc, dir.file("disc.png")));
    Stage::get().frames().addSheetFromMemory(
        "round.plist", R"(<sheet image="disc.png"><frame name="disc.png" x="0" y="0" w="40" h="40"/></sheet>)");
    auto ground = solid("blue.png", {0, 0, 255}, {kW, kH});
    ground->setPosition(kW / 2, kH / 2);
    scene->addChild(ground, -1);
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    struct Case {
        const char* name;
        bool inverted;
        float threshold;
        Rgb centre, rim, corner, outside;  // (100, 60), 17 px out, the box's corner, beyond the box
    } cases[] = {
        {"alpha above 0", false, 0, red, red, blue, blue},
        {"alpha above one half", false, 0.5f, red, blue, blue, blue},
        {"no alpha test: the box", false, 1, red, red, red, blue},
        {"inverted", true, 0, blue, blue, red, red},
        {"inverted, above one half", true, 0.5f, blue, red, red, red},
    };
    for (const Case& c : cases) {
        auto stencil = Sprite::fromFrame("disc.png");
        auto clip = ClipNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(100, 60);
        clip->addChild(solid("red.png", red, {kW, kH}));
        scene->addChild(clip);
        redraw();
        EXPECT_TRUE(near(px(100, 60), c.centre)) << c.name << " centre " << str(px(100, 60));
        EXPECT_TRUE(near(px(117, 60), c.rim)) << c.name << " rim " << str(px(117, 60));
        EXPECT_TRUE(near(px(82, 42), c.corner)) << c.name << " corner " << str(px(82, 42));
        EXPECT_TRUE(near(px(140, 60), c.outside)) << c.name << " outside " << str(px(140, 60));
        scene->removeChild(clip.get());
    }
}

// The cool-down cover: a round stencil scaled down from the top keeps its
// round lower part and nothing above its height.
TEST_F(SdlRendererTest, AScaledPictureStencilClipsWhereItNowLies) {
    Image disc;
    disc.width = disc.height = 40;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = std::hypot(static_cast<float>(x) + 0.5f - 20, static_cast<float>(y) + 0.5f - 20) < 20;
            disc.rgba.insert(disc.rgba.end(), {255, 255, 255, static_cast<uint8_t>(in ? 255 : 0)});
        }
    ASSERT_TRUE(savePng(disc, dir.file("disc.png")));
    Stage::get().frames().addSheetFromMemory(
        "round.plist", R"(<sheet image="disc.png"><frame name="disc.png" x="0" y="0" w="40" h="40"/></sheet>)");
    auto stencil = Sprite::fromFrame("disc.png");
    stencil->setAnchor({0.5f, 0});
    stencil->setPosition(0, -20);
    stencil->setScale(1, 0.5f);  // the disc squeezed into y -20..0
    auto clip = ClipNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setPosition(100, 60);
    clip->addChild(solid("red.png", {255, 0, 0}, {40, 40}));
    scene->addChild(clip);
    const Rgb red{255, 0, 0};
    EXPECT_TRUE(near(px(100, 50), red));
    EXPECT_EQ(px(100, 65), black);  // above the squeezed stencil
    EXPECT_EQ(px(82, 42), black);   // the round corner
}

// A frame that would show the same as the last one is not drawn again.
TEST_F(SdlRendererTest, UnchangedFramesAreNotRedrawn) {
    auto s = sprite("a.png", {50, 30});
    auto l = Label::create("12");
    scene->addChild(l);
    renderer->drawFrame(*scene);
    renderer->drawFrame(*scene);
    EXPECT_EQ(renderer->framesDrawn(), 1);
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"moved", [&] { s->setPosition(51, 30); }},
        {"faded", [&] { s->setOpacity(100); }},
        {"another frame", [&] { s->setFrame("b.png"); }},
        {"another text", [&] { l->setText("13"); }},
        {"hidden", [&] { s->setVisible(false); }},
        {"a child added", [&] { scene->addChild(Sprite::fromFrame("c.png")); }},
    };
    long drawn = renderer->framesDrawn();
    for (const Change& c : changes) {
        c.apply();
        renderer->drawFrame(*scene);
        EXPECT_EQ(renderer->framesDrawn(), ++drawn) << c.what;
        renderer->drawFrame(*scene);
        EXPECT_EQ(renderer->framesDrawn(), drawn) << c.what << ", then unchanged";
    }
}

TEST_F(SdlRendererTest, LabelsDrawTheirGlyphsInTheirColourInsideTheirBox) {
    auto l = Label::create("Xin chào HHH");
    l->setColor({255, 0, 0});
    l->setPosition(100, 60);
    scene->addChild(l);
    Rect box = l->worldBoundingBox();
    int lit = 0, dark = 0, outside = 0;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            Rgb c = px(static_cast<float>(x), static_cast<float>(y));
            bool in = box.contains({static_cast<float>(x), static_cast<float>(y)});
            if (!in && c != black) ++outside;
            if (in && c.r > 200) ++lit;
            if (in && c == black) ++dark;
            if (c.r > 0) {
                EXPECT_LE(c.g, 10) << "red ink only";
            }
        }
    EXPECT_GT(lit, 30);
    EXPECT_GT(dark, 30);
    EXPECT_LE(outside, 2 * static_cast<int>(box.w));  // at most a descender's row of spill
    l->setOpacity(0);
    redraw();
    EXPECT_EQ(px(box.midX(), box.midY()), black);
}

TEST_F(SdlRendererTest, OpacityIsTheNodesOwn) {
    auto parent = sprite("b.png", {50, 60});  // x 30..70, y 40..80
    parent->setOpacity(0);
    sprite("a.png", {20, 10}, parent);  // child space starts at the parent's lower-left: x 30..70, y 40..60
    auto half = sprite("c.png", {150, 60});
    half->setOpacity(128);
    const Rgb ca = SdlRenderer::placeholderColour("a.png"), cc = SdlRenderer::placeholderColour("c.png");
    EXPECT_TRUE(near(px(33, 42), ca)) << "a faded parent leaves its child opaque";
    EXPECT_EQ(px(33, 75), black) << "the parent itself is invisible";
    Rgb h = px(123, 60);
    EXPECT_TRUE(near(h, {static_cast<uint8_t>(cc.r / 2), static_cast<uint8_t>(cc.g / 2), static_cast<uint8_t>(cc.b / 2)}, 4))
        << str(h) << " vs " << str(cc);
}

TEST_F(SdlRendererTest, DrawOrderIsZThenOrderOfAddingWithNegativeZUnderTheParent) {
    sprite("b.png", {60, 60});  // x 40..80, y 40..80
    Node* parent = scene->children().back().get();
    sprite("a.png", {0, 20}, parent, -1);                 // under the parent: x 20..60, y 50..70
    sprite("c.png", {40, 20}, parent, 1);                 // over it: x 50..110, y 55..65
    sprite("a.png", {150, 60}, nullptr, 5);               // x 130..170, y 50..70
    sprite("c.png", {150, 60}, nullptr, 5);               // same z, added later: on top; x 120..180, y 55..65
    const Rgb ca = SdlRenderer::placeholderColour("a.png"), cb = SdlRenderer::placeholderColour("b.png"),
              cc = SdlRenderer::placeholderColour("c.png");
    EXPECT_TRUE(near(px(42, 62), cb)) << "negative z is hidden by the parent";
    EXPECT_TRUE(near(px(22, 52), ca)) << "and shows beside it";
    EXPECT_TRUE(near(px(52, 75), cb));
    EXPECT_TRUE(near(px(52, 60), cc)) << "positive z covers the parent";
    EXPECT_TRUE(near(px(132, 60), cc)) << "the later of two equal z on top";
    EXPECT_TRUE(near(px(132, 67), ca));
}

TEST_F(SdlRendererTest, PagesAreStretchedToTheContentSizeAndMirrored) {
    // A 32 x 32 page in quarters: red, blue over green, white.
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};
    Image page;
    page.width = page.height = 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Rgb q = y < 16 ? (x < 16 ? red : blue) : (x < 16 ? green : white);
            page.rgba.insert(page.rgba.end(), {q.r, q.g, q.b, 255});
        }
    ASSERT_TRUE(savePng(page, dir.file("page.png")));
    Stage::get().frames().addSheetFromMemory(
        "pics.plist", R"(<sheet image="page.png"><frame name="q.png" x="0" y="0" w="32" h="32"/></sheet>)");
    struct Case { const char* what; float sx, sy, rotation; bool flipX; Rgb topLeft, topRight, bottomLeft, bottomRight; } cases[] = {
        {"plain", 1, 1, 0, false, red, blue, green, white},
        {"negative x scale", -1, 1, 0, false, blue, red, white, green},
        {"negative y scale", 1, -1, 0, false, green, white, red, blue},
        {"half turn", 1, 1, 180, false, white, green, blue, red},
        {"flipped sprite", 1, 1, 0, true, blue, red, white, green},
    };
    for (auto& c : cases) {
        scene->removeAllChildren();
        auto s = sprite("q.png", {100, 60});
        s->setContentSize({80, 40});  // stretched: x 60..140, y 40..80
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipX);
        redraw();
        EXPECT_TRUE(near(px(64, 76), c.topLeft)) << c.what << " " << str(px(64, 76));
        EXPECT_TRUE(near(px(136, 76), c.topRight)) << c.what;
        EXPECT_TRUE(near(px(64, 44), c.bottomLeft)) << c.what;
        EXPECT_TRUE(near(px(136, 44), c.bottomRight)) << c.what;
        EXPECT_EQ(px(56, 60), black) << c.what;
        EXPECT_EQ(px(100, 84), black) << c.what;
    }
}

TEST_F(SdlRendererTest, RotationTurnsClockwise) {
    auto bar = sprite("c.png", {100, 60});  // 60 x 10
    bar->setAnchor({0, 0.5f});              // pivot on its left end
    bar->setRotation(90);                   // clockwise in a y-up space: it now points down
    const Rgb cc = SdlRenderer::placeholderColour("c.png");
    EXPECT_TRUE(near(px(100, 60 - 50), cc));
    EXPECT_EQ(px(100, 60 + 30), black);
    EXPECT_EQ(px(130, 60), black);
}

TEST_F(SdlRendererTest, ArmaturesDrawTheirCurrentFrameOrTheirName) {
    Stage::get().frames().addSheetFromMemory("arm.plist", R"(<sheet><frame name="arm1.png" x="0" y="0" w="10" h="10"/></sheet>)");
    auto& lib = armatures();
    ASSERT_TRUE(lib.addFromMemory("a.xml", R"(<armature name="drawn" width="40" height="40" originX="20" originY="0">
        <movement name="idle" duration="1" loop="1"><frame name="arm1.png"/></movement></armature>)"));
    ASSERT_TRUE(lib.addFromMemory("b.xml", R"(<armature name="bare" width="40" height="40" originX="20" originY="0">
        <movement name="idle" duration="1" loop="1"><frame name="nowhere.png"/></movement></armature>)"));
    auto drawn = Armature::create("drawn");
    drawn->setPosition(50, 20);  // box x 30..70, y 20..60
    drawn->playIndex(0);
    scene->addChild(drawn);
    auto bare = Armature::create("bare");
    bare->setPosition(150, 20);
    bare->playIndex(0);
    scene->addChild(bare);
    // Armature placeholders are see-through: over the black background they show
    // their colour at a little under half strength.
    auto faded = [](Rgb c) {
        auto f = [](uint8_t v) { return static_cast<uint8_t>(v * 0.45f); };
        return Rgb{f(c.r), f(c.g), f(c.b)};
    };
    EXPECT_TRUE(near(px(33, 23), faded(SdlRenderer::placeholderColour("arm1.png")), 4));
    EXPECT_TRUE(near(px(133, 23), faded(SdlRenderer::placeholderColour("bare")), 4));
    EXPECT_EQ(px(50, 63), black);
}

TEST_F(SdlRendererTest, ScreenshotIsThePngOfTheCurrentFrame) {
    sprite("a.png", {50, 30});
    auto l = Label::create("Zendra");
    l->setPosition(120, 80);
    scene->addChild(l);
    Stage::get().setRenderer(renderer.get());
    Stage::get().advanceFrames(2);
    std::string path = dir.file("shot.png");
    ASSERT_TRUE(renderer->saveScreenshot(path));
    Image file = loadPng(path);
    ASSERT_EQ(file.width, kW);
    ASSERT_EQ(file.height, kH);
    Image now = renderer->readPixels();
    EXPECT_EQ(file.rgba, now.rgba);
    EXPECT_FALSE(renderer->saveScreenshot(dir.file("no/such/dir/shot.png")));
    Stage::get().setRenderer(nullptr);
}

TEST_F(SdlRendererTest, DrawersTakeOverANodesOwnContent) {
    auto map = Node::create();
    map->setContentSize({40, 40});
    map->setTag(77);
    map->setPosition(10, 10);
    scene->addChild(map);
    sprite("a.png", {20, 20}, map, 1);  // children are still drawn
    renderer->addDrawer([](Node& n, Canvas& c) {
        if (n.tag() != 77) return false;
        c.fillRect({0, 0, 40, 40}, n.worldTransform(), {0, 200, 0}, 255);
        return true;
    });
    EXPECT_TRUE(near(px(45, 45), {0, 200, 0}));
    EXPECT_TRUE(near(px(12, 22), SdlRenderer::placeholderColour("a.png")));
}
}  // namespace


// A see-through picture kept at one scale is scaled once and then copied:
// the frame shows the same pixels as when it is scaled anew every frame,
// mirrored or not, at whole and fractional places and scales, under a tint
// and an opacity.
TEST_F(SdlRendererTest, PicturesScaledOnceShowTheSamePixels) {
    setOption(*renderer, &SdlRenderer::Options::drawsChangesOnly, false);  // the caches at work: every frame drawn whole
    ASSERT_TRUE(savePng(gradient(33, 21), dir.file("grad.png")));
    Stage::get().frames().addSheetFromMemory(
        "grad.plist", R"(<sheet image="grad.png"><frame name="grad.png" x="0" y="0" w="33" h="21"/></sheet>)");
    auto ground = solid("green.png", {20, 160, 60}, {kW, kH});
    ground->setPosition(kW / 2, kH / 2);
    scene->addChild(ground, -1);
    struct Case {
        Vec2 at;
        float sx, sy;
        bool flip;
    } cases[] = {{{40, 30}, 2, 2, false},     {{101.3f, 60.7f}, 1.37f, 0.81f, false}, {{150.5f, 30.25f}, 0.6f, 1.9f, true},
                 {{60.8f, 90.1f}, 2.5f, 2.5f, true}, {{120, 95}, 0.5f, 0.5f, false},
                 {{170.4f, 80.6f}, -1.3f, 1.3f, false}};
    std::vector<Sprite*> shown;
    for (const Case& c : cases) {
        auto s = Sprite::fromFrame("grad.png");
        s->setPosition(c.at);
        s->setScale(c.sx, c.sy);
        s->setFlipX(c.flip);
        if (c.sx < 1) s->setColor({255, 200, 150});  // the others plain: SDL blends those by another routine
        if (c.sy > 2) s->setOpacity(170);
        scene->addChild(s);
    }
    // Glyphs have pictures of their own pixel format.
    auto text = Label::create("Scaled text");
    text->setPosition(70, 100);
    text->setScale(0.7f);
    scene->addChild(text);
    setOption(*renderer, &SdlRenderer::Options::scaledBudget, 0);
    const Image fresh = renderer->readPixels();
    setOption(*renderer, &SdlRenderer::Options::scaledBudget, SdlRenderer::kScaledBudget);
    for (int i = 0; i < 3; ++i) renderer->redrawFrame(*scene);
    EXPECT_GT(renderer->scaledPictures(), std::size(cases));
    const Image once = renderer->readPixels();
    ASSERT_EQ(once.rgba.size(), fresh.rgba.size());
    EXPECT_EQ(differingBytes(once, fresh), 0);
}

// The frames of an animation kept at one scale are scaled once as each first
// shows, once another part of their page was shown at that scale; a picture
// growing every frame is never scaled once.
TEST_F(SdlRendererTest, AnAnimationsNextFrameAtItsScaleIsScaledOnceAtOnce) {
    setOption(*renderer, &SdlRenderer::Options::drawsChangesOnly, false);  // the caches at work: every frame drawn whole
    ASSERT_TRUE(savePng(gradient(40, 20), dir.file("anim.png")));
    Stage::get().frames().addSheetFromMemory("anim.plist", R"(<sheet image="anim.png">
        <frame name="walk1.png" x="0" y="0" w="20" h="20"/><frame name="walk2.png" x="20" y="0" w="20" h="20"/></sheet>)");
    auto walker = Sprite::fromFrame("walk1.png");
    walker->setPosition(60, 60);
    walker->setScale(1.7f);
    scene->addChild(walker);
    auto grower = Sprite::fromFrame("walk2.png");
    grower->setPosition(150, 60);
    scene->addChild(grower);
    float growth = 1.1f;
    auto frame = [&] {
        growth += 0.05f;
        grower->setScale(growth);
        const size_t before = renderer->scaledPictures();
        renderer->redrawFrame(*scene);
        return renderer->scaledPictures() - before;
    };
    EXPECT_EQ(frame(), 0u);  // first seen: drawn scaled
    EXPECT_EQ(frame(), 1u);  // seen again: scaled once
    EXPECT_EQ(frame(), 0u);
    walker->setFrame("walk2.png");
    EXPECT_EQ(frame(), 1u);  // the next frame, at the scale its page was shown at
    EXPECT_EQ(frame(), 0u);
}

// The software renderer applies a picture clip's masks to pixels it reads
// back; the frame comes out as with the blended copies of the other
// renderers: plain and inverted, at a threshold, scaled and mirrored, cut by
// the window's edge, one clip inside another, over see-through children.
TEST_F(SdlRendererTest, PictureClipsComposedHereShowTheSamePixels) {
    addSoftDiscOverGradient();
    struct Case {
        Vec2 at;
        float scaleX, scaleY, threshold;
        bool inverted;
    } cases[] = {{{40, 40}, 1, 1, 0, false},       {{100, 60}, 1.6f, 0.7f, 0.5f, false}, {{150.3f, 80.6f}, -1, 1, 0.2f, true},
                 {{195, 10}, 1.2f, 1.2f, 0, false}, {{60, 100}, 1, 1, 0.5f, true}};
    for (const Case& c : cases) {
        auto clip = ClipNode::create(Sprite::fromFrame("disc.png"));
        clip->setPosition(c.at);
        clip->setScale(c.scaleX, c.scaleY);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        auto child = Sprite::fromFrame("grad.png");
        child->setOpacity(200);
        clip->addChild(child);
        auto inner = ClipNode::create(Sprite::fromFrame("disc.png"));
        inner->setPosition(8, -5);
        inner->setScale(0.5f);
        inner->addChild(solid("red.png", {255, 0, 0}, {30, 30}));
        clip->addChild(inner);
        scene->addChild(clip);
    }
    setOption(*renderer, &SdlRenderer::Options::composesClipsHere, false);
    const Image blended = renderer->readPixels();
    setOption(*renderer, &SdlRenderer::Options::composesClipsHere, true);
    const long clips = renderer->pictureClipsDrawn();
    const Image here = renderer->readPixels();
    EXPECT_GE(renderer->pictureClipsDrawn() - clips, static_cast<long>(std::size(cases)));
    ASSERT_EQ(here.rgba.size(), blended.rgba.size());
    EXPECT_EQ(differingBytes(here, blended), 0);
}

// A picture clip's mask is read back once for each place it lands in its box
// and used again there: frame after frame, as the stencil slides by parts of
// a pixel, slides inside a box clip that holds its box still, shrinks like a
// gauge, stays put over a changing ground or comes back to a place it held,
// the frame is the one the blended copies give.
TEST_F(SdlRendererTest, APictureClipsMaskIsTheOnePaintedWhereItLands) {
    addSoftDiscOverGradient();
    auto cutStencil = Node::create();
    cutStencil->setContentSize({24, 24});
    cutStencil->setPosition(58, 48);  // x 58..82, y 48..72: inside the disc's box
    auto cut = ClipNode::create(cutStencil);
    scene->addChild(cut);
    auto clip = ClipNode::create(Sprite::fromFrame("disc.png"));
    clip->setPosition(70, 60);
    clip->setAlphaThreshold(0.3f);
    auto child = Sprite::fromFrame("grad.png");
    child->setScale(1.5f);
    clip->addChild(child);
    cut->addChild(clip);
    Node& stencil = *clip->stencil();
    Node& ground = *scene->children().front();
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"as it stands", [] {}},
        {"the stencil a third of a pixel right", [&] { stencil.setPosition(0.33f, 0); }},
        {"two thirds", [&] { stencil.setPosition(0.67f, 0); }},
        {"a pixel and a half down", [&] { stencil.setPosition(0.67f, -1.5f); }},
        {"three pixels left, its box held by the cut", [&] { stencil.setPosition(-3, 0); }},
        {"three more", [&] { stencil.setPosition(-6, 0); }},
        {"shrunk like a gauge", [&] { stencil.setScale(1, 0.6f); }},
        {"shrunk further", [&] { stencil.setScale(1, 0.45f); }},
        {"the ground under it changed", [&] { ground.setPosition(kW / 2 + 3, kH / 2); }},
        {"the whole clip a pixel over", [&] { clip->setPosition(71, 60); }},
        {"back where it started", [&] {
             clip->setPosition(70, 60);
             stencil.setPosition(0, 0);
             stencil.setScale(1);
         }},
    };
    for (const Step& s : steps) {
        s.change();
        setOption(*renderer, &SdlRenderer::Options::composesClipsHere, true);
        const Image here = renderer->readPixels();
        setOption(*renderer, &SdlRenderer::Options::composesClipsHere, false);
        const Image blended = renderer->readPixels();
        ASSERT_EQ(here.rgba.size(), blended.rgba.size()) << s.what;
        EXPECT_EQ(differingBytes(here, blended), 0) << s.what;
    }
}

// A frame drawn in the window's own pixel format shows the same pixels as one
// in the renderer's format: see-through, faded and tinted pictures, scaled and
// at their size, a picture clip composed from read-back pixels, and glyphs.
// Switching it back makes a frame of the renderer's format again.
TEST_F(SdlRendererTest, AFrameInTheWindowsFormatShowsTheSamePixels) {
    addSoftDiscOverGradient();
    struct Case {
        Vec2 at;
        float scale;
        uint8_t opacity;
        Rgb tint;
    } cases[] = {{{30, 30}, 1, 255, {255, 255, 255}},
                 {{80.4f, 50.6f}, 1.7f, 255, {255, 255, 255}},
                 {{140, 30}, 1, 120, {255, 200, 150}},
                 {{170.3f, 90.2f}, 0.6f, 200, {255, 255, 255}}};
    for (const Case& c : cases) {
        auto s = Sprite::fromFrame("grad.png");
        s->setPosition(c.at);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        scene->addChild(s);
    }
    auto clip = ClipNode::create(Sprite::fromFrame("disc.png"));
    clip->setPosition(60, 90);
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(true);
    auto child = Sprite::fromFrame("grad.png");
    child->setOpacity(200);
    clip->addChild(child);
    scene->addChild(clip);
    auto text = Label::create("Same text");
    text->setPosition(120, 100);
    scene->addChild(text);

    // Outside the picture clip every pixel is the same. Inside it, a frame with
    // alpha was left a level short of opaque by the blending, and the composed
    // clip weighs the children by that: there one level apart at most.
    auto countDiffering = [](const Image& a, const Image& b) {
        if (a.rgba.size() != b.rgba.size() || a.width != kW) return -1;
        int differ = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            const int x = static_cast<int>(i / 4) % kW, y = kH - 1 - static_cast<int>(i / 4) / kW;
            const bool inClip = x >= 40 && x < 80 && y >= 70 && y < 110;
            differ += std::abs(a.rgba[i] - b.rgba[i]) > (inClip ? 1 : 0);
        }
        return differ;
    };
    setOption(*renderer, &SdlRenderer::Options::frameInWindowFormat, false);
    const Image own = renderer->readPixels();
    EXPECT_FALSE(renderer->frameIsInWindowFormat());
    setOption(*renderer, &SdlRenderer::Options::frameInWindowFormat, true);
    const long clips = renderer->pictureClipsDrawn();
    const Image windows = renderer->readPixels();
    EXPECT_TRUE(renderer->frameIsInWindowFormat());  // the dummy window's surface has no alpha
    EXPECT_GT(renderer->pictureClipsDrawn(), clips);
    EXPECT_EQ(countDiffering(windows, own), 0);
    setOption(*renderer, &SdlRenderer::Options::frameInWindowFormat, false);
    EXPECT_EQ(countDiffering(renderer->readPixels(), own), 0);
    EXPECT_FALSE(renderer->frameIsInWindowFormat());
}

// Sprites and armatures whose box lies outside the window or the clip are
// not drawn; what reaches in by a pixel is. Children of a culled node still are.
TEST_F(SdlRendererTest, NodesOutsideTheViewAreNotDrawn) {
    auto clip = ClipNode::create(Sprite::fromFrame("b.png"));  // a box clip: x 60..100, y 20..60
    clip->setPosition(80, 40);
    scene->addChild(clip);
    struct Case {
        const char* what;
        Vec2 at;  // a.png is 40 x 20
        bool inClip;
        bool drawn;
    } cases[] = {
        {"inside the window", {100, 60}, false, true},
        {"left of the window", {-30, 60}, false, false},
        {"above the window", {100, 140}, false, false},
        {"reaching in by a few pixels", {-17, 60}, false, true},
        {"inside the clip", {20, 20}, true, true},  // clip space: the stencil's centre is the origin
        {"outside the clip, inside the window", {70, 20}, true, false},
    };
    for (const Case& c : cases) {
        auto s = Sprite::fromFrame("a.png");
        s->setPosition(c.at);
        if (!c.inClip) {
            // In the parent's space, from its lower-left corner: always in the window, x 0..60, y 95..105.
            auto child = Sprite::fromFrame("c.png");
            child->setPosition(-c.at.x + 50, -c.at.y + 110);
            s->addChild(child);
        }
        (c.inClip ? static_cast<Node*>(clip.get()) : scene.get())->addChild(s);
        const long culled = renderer->nodesCulled();
        renderer->redrawFrame(*scene);
        EXPECT_EQ(renderer->nodesCulled() - culled, c.drawn ? 0 : 1) << c.what;
        redraw();
        if (!c.inClip) {
            EXPECT_TRUE(near(px(5, 100), SdlRenderer::placeholderColour("c.png"))) << c.what << ": the child";
        }
        s->removeFromParent();
    }
}

// A z changed after a frame reorders the next one.
TEST_F(SdlRendererTest, AChangedZReordersTheNextFrame) {
    Ptr<Sprite> low = sprite("a.png", {100, 60}, nullptr, 1);
    Ptr<Sprite> high = sprite("c.png", {100, 60}, nullptr, 2);
    EXPECT_TRUE(near(px(100, 60), SdlRenderer::placeholderColour("c.png")));
    low->setLocalZ(3);
    redraw();
    EXPECT_TRUE(near(px(100, 60), SdlRenderer::placeholderColour("a.png")));
}

// However many sizes are shown, the scaled pictures stay within their budget,
// the least recently used going first; a picture whose scale changes every
// frame is not kept at all.
TEST_F(SdlRendererTest, ScaledPicturesStayWithinTheirBudget) {
    setOption(*renderer, &SdlRenderer::Options::drawsChangesOnly, false);  // the caches at work: every frame drawn whole
    ASSERT_TRUE(savePng(gradient(20, 20), dir.file("grad.png")));
    Stage::get().frames().addSheetFromMemory(
        "grad.plist", R"(<sheet image="grad.png"><frame name="grad.png" x="0" y="0" w="20" h="20"/></sheet>)");
    auto s = Sprite::fromFrame("grad.png");
    s->setPosition(100, 60);
    scene->addChild(s);
    for (int i = 0; i < 40; ++i) {
        s->setScale(1.5f + 0.05f * static_cast<float>(i));
        renderer->redrawFrame(*scene);
    }
    EXPECT_EQ(renderer->scaledPictures(), 0u) << "a growing picture";
    constexpr size_t kBudget = 60000;  // a few of the 30..68 px squares below; one takes at most an eighth
    setOption(*renderer, &SdlRenderer::Options::scaledBudget, kBudget);
    for (int i = 0; i < 40; ++i) {
        s->setScale(1.5f + 0.1f * static_cast<float>(i % 20));
        for (int f = 0; f < 3; ++f) renderer->redrawFrame(*scene);
        EXPECT_LE(renderer->scaledBytes(), kBudget);
    }
    EXPECT_GT(renderer->scaledPictures(), 0u);
    const size_t held = renderer->scaledPictures();
    setOption(*renderer, &SdlRenderer::Options::scaledBudget, 0);
    EXPECT_EQ(renderer->scaledPictures(), 0u) << "of " << held;
    EXPECT_EQ(renderer->scaledBytes(), 0u);
}


// After SDL's render-target or device reset the targets (or all textures)
// hold nothing: the next frame is drawn whole, though nothing in the scene
// changed, its kept picture painted anew, and after a device reset the page
// loaded again; the picture is the one of before.
TEST_F(SdlRendererTest, AResetEventDropsTheKeptFrameAndPictures) {
    auto red = solid("red.png", {220, 30, 30}, {20, 20});
    red->setPosition(150, 60);
    scene->addChild(red);
    auto layer = Node::create();
    layer->setTag(77);
    scene->addChild(layer, -1);
    renderer->addDrawer([](Node& n, Canvas& c) {
        if (n.tag() != 77) return false;
        c.drawKept(1, [&] { c.fillRect({0, 0, 100, kH}, n.worldTransform(), {0, 90, 200}, 255); });
        return true;
    });
    for (int i = 0; i < 5; ++i) renderer->redrawFrame(*scene);
    const Image before = renderer->shownPixels();
    EXPECT_TRUE(near(before.at(150, kH - 60), {220, 30, 30}));
    EXPECT_TRUE(near(before.at(50, kH - 60), {0, 90, 200}));
    for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SCOPED_TRACE(type == SDL_RENDER_TARGETS_RESET ? "targets reset" : "device reset");
        for (int i = 0; i < 3; ++i) renderer->drawFrame(*scene);
        const long drawn = renderer->framesDrawn(), copies = renderer->keptCopies();
        renderer->drawFrame(*scene);
        ASSERT_EQ(renderer->framesDrawn(), drawn) << "an unchanged frame is not drawn";
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        const long long redrawn = renderer->pixelsRedrawn();
        renderer->drawFrame(*scene);
        EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
        EXPECT_EQ(renderer->pixelsRedrawn() - redrawn, static_cast<long long>(kW) * kH);
        EXPECT_EQ(renderer->keptCopies(), copies) << "the kept picture was painted, not copied";
        EXPECT_TRUE(before.rgba == renderer->shownPixels().rgba);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}
