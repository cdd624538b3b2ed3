#include "frame/WidgetFixture.h"
#include "frame/widgets/RuneCircleClass.h"
#include "frame/widgets/RuneClass.h"

namespace {

using GaugeTest = WidgetTest;

eng::Ptr<RuneClass> makeBar(eng::Node* parent, int type) {
    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, type);
    parent->addChild(bar);
    return bar;
}

TEST_F(GaugeTest, BarMovesItsStencilToTheShareOfTheValueInHalfASecond) {
    struct Case { int type, max, value; float sx, sy; int stored; };
    const Case cases[] = {
        {1, 100, 50, 0.5f, 1, 50},   {1, 100, 150, 1, 1, 100}, {1, 100, -5, 0, 1, 0},
        {0, 100, 50, 1, 0.5f, 50},   {2, 4, 1, 0.25f, 1, 1},   {0, 3, 3, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        auto bar = makeBar(root, c.type);
        bar->setMax(c.max);
        bar->setEmpty();
        bar->setValue(c.value);
        EXPECT_EQ(bar->value, c.stored);
        wait(0.25);
        // Half-way there from empty, on the bar's axis only.
        const float axis = c.type == 0 ? bar->stencil->scaleY() : bar->stencil->scaleX();
        EXPECT_NEAR(axis, (c.type == 0 ? c.sy : c.sx) / 2, 0.02f);
        EXPECT_FLOAT_EQ(c.type == 0 ? bar->stencil->scaleX() : bar->stencil->scaleY(), 1);
        wait(0.25);
        EXPECT_FLOAT_EQ(bar->stencil->scaleX(), c.sx);
        EXPECT_FLOAT_EQ(bar->stencil->scaleY(), c.sy);
        EXPECT_EQ(bar->stencil->actionCount(), 0);
        bar->removeFromParent();
    }
}

TEST_F(GaugeTest, BarWithoutMaximumOnlyStoresTheValue) {
    auto bar = makeBar(root, 1);
    bar->setValue(30);
    EXPECT_EQ(bar->value, 30);
    wait(1);
    EXPECT_FLOAT_EQ(bar->stencil->scaleX(), 1);  // shows full until a maximum is set
    bar->setMax(60);
    bar->setValue(30);
    wait(0.5);
    EXPECT_FLOAT_EQ(bar->stencil->scaleX(), 0.5f);
}

TEST_F(GaugeTest, EmptyingIsImmediateAndAValueDuringAMoveReplacesIt) {
    auto up = makeBar(root, 0);
    up->setMax(10);
    up->setValue(10);
    wait(0.1);
    up->setEmpty();
    EXPECT_FLOAT_EQ(up->stencil->scaleY(), 0);
    EXPECT_FLOAT_EQ(up->stencil->scaleX(), 1);
    EXPECT_EQ(up->value, 10);
    wait(0.5);
    EXPECT_FLOAT_EQ(up->stencil->scaleY(), 0);  // the stopped move does not come back

    auto right = makeBar(root, 1);
    right->setMax(100);
    right->setEmpty();
    right->setValue(100);
    wait(0.25);
    const float from = right->stencil->scaleX();
    right->setValue(0);  // from where it is, in a new 0.5 s
    wait(0.25);
    EXPECT_NEAR(right->stencil->scaleX(), from / 2, 0.02f);
    wait(0.25);
    EXPECT_FLOAT_EQ(right->stencil->scaleX(), 0);
    right->setEmpty();
    EXPECT_FLOAT_EQ(right->stencil->scaleX(), 0);
}

TEST_F(GaugeTest, StencilGrowsFromTheEdgeOfItsType) {
    // The stencil frame is 81 x 21: whole-number halves 40 and 10.
    struct Case { int type; eng::Vec2 anchor, position; };
    const Case cases[] = {
        {0, {0.5f, 0}, {0, -10}},
        {1, {0, 0.5f}, {-40, 0}},
        {2, {1, 0.5f}, {40, 0}},
        {7, {0.5f, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        eng::Ptr<RuneClass> bar = RuneClass::create();
        bar->setPro(3, "mvnamechar.png", "odd81.png", "odd81.png", 81, 21, 40, 145, c.type);
        root->addChild(bar);
        EXPECT_EQ(bar->id, 3);
        EXPECT_EQ(bar->contentSize(), eng::Size(81, 21));
        EXPECT_EQ(bar->position(), eng::Vec2(40, 145));
        EXPECT_EQ(bar->stencil->anchor(), c.anchor);
        EXPECT_EQ(bar->stencil->position(), c.position);
        EXPECT_EQ(bar->clip->position(), eng::Vec2(40, 10));
        EXPECT_EQ(bar->clip->localZ(), 10);
        EXPECT_EQ(bar->fill->parent(), bar->clip.get());
        bar->removeFromParent();
    }

    // What the clip lets through: the left half of a type-1 bar at 50 %.
    auto bar = makeBar(root, 1);
    bar->setMax(100);
    bar->setValue(50);
    wait(0.5);
    eng::Rect shown, fill = bar->fill->worldBoundingBox();
    ASSERT_TRUE(bar->clip->clipRectWorld(shown));
    EXPECT_NEAR(shown.minX(), fill.minX(), 1e-3);
    EXPECT_NEAR(shown.w, fill.w / 2, 0.6f);
    EXPECT_NEAR(shown.h, fill.h, 1e-3);
}

TEST(GaugeSteps, ValuesGiveTheStepsOfTheirType) {
    struct Case { int type, max, value, step; };
    const Case cases[] = {
        {1, 5, 0, 0},     {1, 5, 1, 1},    {1, 5, 2, 2},     {1, 5, 3, 3},   {1, 5, 4, 4},  {1, 5, 5, 5},
        {2, 7, 1, 3},     {2, 7, 7, 16},   {2, 7, 0, 0},     {0, 1000, 1, 1}, {9, 1000, 1, 1},
        {2, 7, 9, 16},    {2, 7, -4, 0},   {0, 16, 15, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gauge::step(c.type, c.value, c.max), c.step) << c.type << " " << c.value << "/" << c.max;
    EXPECT_EQ(gauge::step(1, 3, 0), -1);
    EXPECT_EQ(gauge::stepFrame(1, 5), "mvteambar5.png");
    EXPECT_EQ(gauge::stepFrame(2, 3), "mvmpbar3.png");
    EXPECT_EQ(gauge::stepFrame(0, 16), "mvhpbar16.png");
    EXPECT_EQ(gauge::stepFrame(4, 1), "mvhpbar1.png");
}

TEST_F(GaugeTest, SteppedGaugeShowsTheFrameOfTheStep) {
    auto ring = RuneCircleClass::create();
    ring->setPro(2, "mvhpbarct.png", 80, 80, 40, 40);
    root->addChild(ring);
    EXPECT_EQ(ring->contentSize(), eng::Size(80, 80));
    EXPECT_EQ(ring->stepSprite->position(), eng::Vec2(40, 40));
    EXPECT_EQ(ring->stepSprite->frameName(), "mvmpbar16.png");  // full on set-up
    ring->setValue(1);                                          // no maximum yet
    EXPECT_EQ(ring->stepSprite->frameName(), "mvmpbar16.png");
    ring->setMax(7);
    ring->setValue(1);
    EXPECT_EQ(ring->frameName, "mvmpbar3.png");
    EXPECT_EQ(ring->stepSprite->frameName(), "mvmpbar3.png");
    ring->setValue(70);
    EXPECT_EQ(ring->value, 7);
    EXPECT_EQ(ring->stepSprite->frameName(), "mvmpbar16.png");

    auto team = RuneCircleClass::create();
    team->setPro(1, "mvhpbarct.png", 80, 80, 40, 40);
    EXPECT_EQ(team->stepSprite->frameName(), "mvteambar5.png");
    team->setMax(5);
    team->setValue(0);
    EXPECT_EQ(team->stepSprite->frameName(), "mvteambar0.png");
}

}  // namespace
