#include <gtest/gtest.h>

#include "engine/Stage.h"

using namespace eng;

namespace {
struct Case {
    Size window;
    Vec2 screenOffset;  // where a full screen is placed under the scaled root
};

class TransformTest : public ::testing::TestWithParam<Case> {};

// A root layer scaled by window/design with a screen placed at
// (sx*400-400, sy*240-240) maps design points to window points by a pure scale.
TEST_P(TransformTest, DesignSpaceIsAPureScale) {
    const Case c = GetParam();
    Stage::get().reset(c.window);
    const float sx = c.window.w / 800, sy = c.window.h / 480;
    auto scene = Scene::create();
    auto root = Layer::create();
    root->setScale(sx, sy);
    scene->addChild(root);
    auto screen = Layer::create();
    screen->setPosition(sx * 400 - 400, sy * 240 - 240);
    EXPECT_FLOAT_EQ(screen->position().x, c.screenOffset.x);
    EXPECT_FLOAT_EQ(screen->position().y, c.screenOffset.y);
    root->addChild(screen);
    Stage::get().run(scene);

    const Vec2 points[] = {{0, 0}, {800, 480}, {400, 240}, {123, 45}, {760, 30}};
    for (Vec2 d : points) {
        Vec2 w = screen->toWorld(d);
        EXPECT_NEAR(w.x, d.x * sx, 1e-3) << d.x << "," << d.y;
        EXPECT_NEAR(w.y, d.y * sy, 1e-3) << d.x << "," << d.y;
        Vec2 back = screen->toLocal(w);
        EXPECT_NEAR(back.x, d.x, 1e-3);
        EXPECT_NEAR(back.y, d.y, 1e-3);
    }

    // A sprite-like child pivots on its anchor: a 100x50 box centred at (200, 100),
    // scaled 2, covers (100..300, 50..150) in design space.
    auto box = Node::create();
    box->setAnchor({0.5f, 0.5f});
    box->setContentSize({100, 50});
    box->setPosition(200, 100);
    box->setScale(2);
    screen->addChild(box);
    Rect bb = box->boundingBox();
    EXPECT_FLOAT_EQ(bb.x, 100);
    EXPECT_FLOAT_EQ(bb.y, 50);
    EXPECT_FLOAT_EQ(bb.w, 200);
    EXPECT_FLOAT_EQ(bb.h, 100);
    Rect wb = box->worldBoundingBox();
    EXPECT_NEAR(wb.x, 100 * sx, 1e-3);
    EXPECT_NEAR(wb.h, 100 * sy, 1e-3);
    Stage::get().shutdown();
}

INSTANTIATE_TEST_SUITE_P(Windows, TransformTest,
                         ::testing::Values(Case{{800, 480}, {0, 0}}, Case{{1280, 720}, {240, 120}},
                                           Case{{1600, 960}, {400, 240}}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::to_string(static_cast<int>(i.param.window.w)) + "x" +
                                    std::to_string(static_cast<int>(i.param.window.h));
                         });

TEST(Transform, RotationIsClockwiseAndNegativeScaleMirrors) {
    Stage::get().reset();
    auto n = Node::create();
    n->setContentSize({10, 10});
    n->setRotation(90);
    // Rotating (10, 0) clockwise by 90 degrees gives (0, -10).
    Vec2 p = n->localTransform().apply({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
    auto m = Node::create();
    m->setContentSize({10, 10});
    m->setAnchor({0.5f, 0.5f});
    m->setPosition(50, 50);
    m->setScaleX(-1);
    Vec2 q = m->localTransform().apply({10, 5});  // right edge goes left
    EXPECT_NEAR(q.x, 45, 1e-4);
    EXPECT_NEAR(q.y, 50, 1e-4);
}
}  // namespace
