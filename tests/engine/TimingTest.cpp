/*
 * Checks when actions, timers and per-frame updates of a Node take effect as Stage steps frame by
 * frame. The fixture starts an empty running scene; a test hangs a node into it, starts something
 * on the node, advances by frames or seconds, and compares values or the frame numbers recorded in
 * call-backs. The figures rest on 60 frames to the second, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Stage.h"

using namespace eng;

namespace {
class TimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage::get().reset();
        scene = Scene::create();
        Stage::get().run(scene);
    }
    void TearDown() override { Stage::get().shutdown(); }
    Ptr<Scene> scene;
};

TEST_F(TimingTest, SequenceLandsOnExactValuesAndCallsBackInTheRightFrame) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<long> calls;
    n->runAction(act::sequence({act::moveTo(0.5f, {100, 50}), act::call([&](Node*) { calls.push_back(Stage::get().frameCount()); }),
                                act::fadeTo(0.25f, 0), act::scaleTo(0.1f, 3.0f),
                                act::call([&](Node*) { calls.push_back(Stage::get().frameCount()); })}));
    // One frame short of the 0.5 s move: the node must not have arrived and the call must not have
    // run.
    Stage::get().advanceFrames(29);
    EXPECT_LT(n->position().x, 100);
    EXPECT_TRUE(calls.empty());
    Stage::get().advanceFrames(1);  // 0.5 s
    EXPECT_EQ(n->position(), Vec2(100, 50));
    ASSERT_EQ(calls.size(), 1u);
    // The call has no duration of its own, so it runs in frame 30, the frame in which the move
    // ends.
    EXPECT_EQ(calls[0], 30);
    Stage::get().advanceFrames(15);  // 0.75 s
    EXPECT_EQ(n->opacity(), 0);
    Stage::get().advanceFrames(6);  // 0.85 s
    EXPECT_FLOAT_EQ(n->scaleX(), 3.0f);
    ASSERT_EQ(calls.size(), 2u);
    // The fade takes 15 frames and the scale 6, so the second call falls in frame 30 + 15 + 6 =
    // 51.
    EXPECT_EQ(calls[1], 51);
    EXPECT_EQ(n->actionCount(), 0);
}

TEST_F(TimingTest, ConcurrentActionsAndRestartInsideACallBack) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(act::scaleTo(0.3f, 2.0f));
    int restarted = 0;
    // The call-back stops the sequence it is running in and then starts a new action on the same
    // node, so the node's actions change while they are being stepped.
    n->runAction(act::sequence({act::delay(0.1f), act::call([&](Node* self) {
                                    self->stopAllActions();
                                    ++restarted;
                                    self->runAction(act::rotateBy(0.5f, 90));
                                })}));
    Stage::get().advanceFrames(6);  // 0.1 s: the call-back stops the scale too
    EXPECT_EQ(restarted, 1);
    float s = n->scaleX();
    // Frames 7 to 36 cover all 30 frames of the rotation. The scale would have ended at frame 18,
    // so an unchanged value shows it was really stopped.
    Stage::get().advanceFrames(30);
    EXPECT_FLOAT_EQ(n->scaleX(), s);
    EXPECT_FLOAT_EQ(n->rotation(), 90);
}

TEST_F(TimingTest, RepeatForeverKeepsGoingUntilStopped) {
    auto n = Node::create();
    scene->addChild(n);
    int laps = 0;
    n->runAction(act::repeatForever(act::sequence({act::delay(0.5f), act::call([&](Node*) { ++laps; })})));
    Stage::get().advanceTime(2.0);
    // The fourth lap falls exactly on 2.0 s and must be counted.
    EXPECT_EQ(laps, 4);
    n->stopAllActions();
    Stage::get().advanceTime(2.0);
    EXPECT_EQ(laps, 4);
}

// The first call comes after one full interval, not at once, and the tenth falls on the last
// frame, 600, so rounding of the frame time must not push it out.
TEST_F(TimingTest, IntervalTimerFiresTenTimesInSixHundredFramesFirstAtOneSecond) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<long> fired;
    n->schedule([&](float) { fired.push_back(Stage::get().frameCount()); }, 1.0f, "tick");
    Stage::get().advanceFrames(600);
    ASSERT_EQ(fired.size(), 10u);
    EXPECT_EQ(fired.front(), 60);
    EXPECT_EQ(fired.back(), 600);
}

TEST_F(TimingTest, UnscheduleInsideATimerAndOnceTimers) {
    auto n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0, once = 0;
    n->schedule([&](float) {
        if (++a == 2) {
            // This also removes the timer that is running now, which is why a stays at 2. The
            // timer scheduled next must survive; its 2.5 s count from here, so it fires at 3.5 s.
            n->unscheduleAll();
            n->scheduleOnce([&](float) { ++once; }, 2.5f, "later");
        }
    }, 0.5f, "a");
    n->schedule([&](float) { ++b; }, 0.25f, "b");
    Stage::get().advanceTime(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);  // 0.25, 0.5, 0.75; cancelled at 1.0 before its turn
    Stage::get().advanceTime(2.5);
    EXPECT_EQ(once, 1);
    Stage::get().advanceTime(5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(a, 2);
}

// The move needs 30 frames, yet 60 frames pass first with the node outside the scene and 60 more
// with the loop stopped. Neither may use up its time, so the last 30 frames carry the whole move.
TEST_F(TimingTest, NothingAdvancesOutsideTheRunningSceneOrWhileStopped) {
    auto n = Node::create();
    n->runAction(act::moveTo(0.5f, {10, 0}));
    Stage::get().advanceFrames(60);
    EXPECT_EQ(n->position().x, 0);
    scene->addChild(n);
    Stage::get().stopLoop();
    Stage::get().advanceFrames(60);
    EXPECT_EQ(n->position().x, 0);
    Stage::get().startLoop();
    Stage::get().advanceFrames(30);
    EXPECT_EQ(n->position().x, 10);
}

class Ticker : public Node {
public:
    int updates = 0;
    void update(float) override { ++updates; }
};

TEST_F(TimingTest, PerFrameUpdate) {
    auto t = createNode<Ticker>();
    scene->addChild(t);
    t->scheduleUpdate();
    Stage::get().advanceFrames(10);
    EXPECT_EQ(t->updates, 10);
    // unscheduleAll ends the per-frame update as well as timers.
    t->unscheduleAll();
    Stage::get().advanceFrames(10);
    EXPECT_EQ(t->updates, 10);
}
}  // namespace
