#include <cmath>
#include <numbers>

#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlsFixture.h"

namespace {

class PadTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pad.setDelegate(&owner);
        pad.setPlayer(&player);
        pad.addMove(root);
    }
    ControlMoveClass pad;
};

constexpr float kPi = std::numbers::pi_v<float>;

TEST_F(PadTest, TheArrowTurnsToTheTouchAndTheWalkFollowsItsAngle) {
    struct Case { const char* name; eng::Vec2 at; int dx, dy, degrees; float radians; };
    const Case cases[] = {
        {"up", {110, 150}, 0, -40, 0, -kPi / 2},
        {"down", {110, 70}, 0, 40, 180, kPi / 2},
        {"left", {70, 110}, -40, 0, 270, kPi},
        {"right", {150, 110}, 40, 0, 89, 0},
        {"up and right", {150, 150}, 40, -40, 44, -kPi / 4},
        {"down and left", {70, 70}, -40, 40, 225, 3 * kPi / 4},
        {"centre", {110, 110}, 0, 0, 180, 0},
        {"fractions truncated", {110.9f, 149.7f}, 0, -39, 0, -kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pad.setMove(4, c.at));
        EXPECT_EQ(pad.dx, c.dx);
        EXPECT_EQ(pad.dy, c.dy);
        EXPECT_EQ(pad.degrees, c.degrees);
        EXPECT_NEAR(pad.radians, c.radians, 1e-6f);
        EXPECT_FLOAT_EQ(pad.arrow->rotation(), static_cast<float>(c.degrees));
        EXPECT_EQ(pad.arrow->frameName(), "btmove1.png");
        ASSERT_TRUE(pad.endMove(4));
        EXPECT_EQ(pad.arrow->frameName(), "btmove0.png");
    }
}

TEST_F(PadTest, OnlyATouchThatBeginsOnTheBaseTakesThePadThenItSteersAnywhere) {
    EXPECT_EQ(pad.base->frameName(), "btmovect.png");
    // The base is 160 x 160 round (110, 110).
    EXPECT_FALSE(pad.setMove(1, {190.5f, 110}));
    EXPECT_FALSE(pad.setMove(1, {110, 29}));
    EXPECT_FALSE(pad.taken());
    EXPECT_EQ(pad.arrow->frameName(), "btmove0.png");
    ASSERT_TRUE(pad.setMove(1, {190, 110}));
    EXPECT_TRUE(pad.updateMove(1, {700, 110}));
    EXPECT_EQ(pad.dx, 590);
    EXPECT_EQ(pad.degrees, 90 - 1);
    EXPECT_TRUE(pad.updateMove(1, {110, 460}));
    EXPECT_EQ(pad.degrees, 0);

    ControlMoveClass unbuilt;  // no base on any screen yet
    EXPECT_FALSE(unbuilt.setMove(1, {110, 110}));
}

TEST_F(PadTest, ForeignTouchesNeitherTakeNorSteerNorStopThePad) {
    ASSERT_TRUE(pad.setMove(7, {150, 110}));
    EXPECT_FALSE(pad.setMove(8, {70, 110})) << "a second finger on the base";
    EXPECT_FALSE(pad.updateMove(8, {110, 400}));
    EXPECT_FALSE(pad.endMove(8));
    EXPECT_EQ(pad.touchId, 7);
    EXPECT_EQ(pad.degrees, 89);
    EXPECT_EQ(pad.arrow->frameName(), "btmove1.png");
    EXPECT_TRUE(pad.endMove(7));
    EXPECT_FALSE(pad.endMove(7)) << "already free";
    EXPECT_FALSE(pad.updateMove(7, {110, 150}));
}

// Touch id 0 is the first finger, not "nobody": a first finger that began
// away from the pad (a tap on a unit, a drag on the map) never steers, and
// its release never stops the walk of the finger that owns the pad.
TEST_F(PadTest, TheFirstFingerIdZeroIsAnOrdinaryTouch) {
    EXPECT_FALSE(pad.setMove(0, {400, 300}));
    EXPECT_FALSE(pad.updateMove(0, {150, 110}));
    EXPECT_FALSE(pad.endMove(0));
    EXPECT_EQ(pad.arrow->frameName(), "btmove0.png");

    ASSERT_TRUE(pad.setMove(1, {150, 110}));
    EXPECT_FALSE(pad.updateMove(0, {70, 110}));
    EXPECT_FALSE(pad.endMove(0));
    EXPECT_TRUE(pad.taken());
    EXPECT_EQ(pad.degrees, 89);
    ASSERT_TRUE(pad.endMove(1));

    // Owned by id 0, the pad is taken: another finger on the base is refused.
    ASSERT_TRUE(pad.setMove(0, {110, 150}));
    EXPECT_TRUE(pad.taken());
    EXPECT_FALSE(pad.setMove(3, {110, 70}));
    EXPECT_TRUE(pad.updateMove(0, {70, 110}));
    EXPECT_EQ(pad.degrees, 270);
    EXPECT_TRUE(pad.endMove(0));
    EXPECT_FALSE(pad.taken());
}

}  // namespace
