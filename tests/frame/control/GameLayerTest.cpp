/*
 * Checks sprites, frame animations and movement handlers on a stage whose clock moves only when a
 * test advances it, so a result belongs to an exact frame count. The fixture starts a new scene
 * and registers one small armature before each test. The tests then put nodes under that scene,
 * start an action or a movement, step the time and look at the frame name, the callback count or
 * the parent.
 */
#include <gtest/gtest.h>

#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Stage.h"
#include "frame/control/GameLayer.h"

namespace {
class GameLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Stage::get().reset();
        scene = eng::Scene::create();
        eng::Stage::get().run(scene);
        // The order of the movements matters: breath gets index 0 and attack1 index 1, and the
        // tests below count on attack1 ending after 0.5 s without looping. A fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(eng::armatures().addFromMemory("spine/test/unit.xml", R"(
            <armature name="unit" width="80" height="80">
              <movement name="breath" duration="1" loop="1"/>
              <movement name="attack1" duration="0.5" loop="0"/>
            </armature>)"));
    }
    void TearDown() override { eng::Stage::get().shutdown(); }
    eng::Ptr<eng::Scene> scene;
};

TEST_F(GameLayerTest, SpriteOfANamedFrameIsReturnedNotAdded) {
    auto layer = eng::createNode<GameLayer>();
    scene->addChild(layer);
    eng::Ptr<eng::Sprite> s = layer->getSprite(7, "bgmask.png", 400, 240);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->tag(), 7);
    EXPECT_EQ(s->frameName(), "bgmask.png");
    EXPECT_FLOAT_EQ(s->position().x, 400);
    EXPECT_FLOAT_EQ(s->position().y, 240);
    // The caller decides where the sprite goes, so the tests that animate one call addChild
    // themselves.
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(layer->childCount(), 0);
}

// 60 frames a second: 12 frames are one 0.2 s animation frame.
TEST_F(GameLayerTest, FrameAnimationRunsOnceThenCallsBackWithItsTarget) {
    auto layer = eng::createNode<GameLayer>();
    scene->addChild(layer);
    eng::Ptr<eng::Sprite> s = layer->getSprite(1, "walk0.png", 10, 20);
    layer->addChild(s);
    s->runAction(eng::act::moveBy(5, {100, 0}));  // stopped by the animation
    eng::Node* calledWith = nullptr;
    int calls = 0;
    layer->playerRun("walk", 3, s, false, [&](eng::Node* n) {
        calledWith = n;
        ++calls;
    });
    eng::Stage& stage = eng::Stage::get();
    // The checks fall in the middle of each picture, at frames 6, 18 and 30, so rounding at a
    // change of picture cannot upset them. The loop ends at frame 36, just as the third picture's
    // time is up.
    for (const char* shown : {"walk1.png", "walk2.png", "walk3.png"}) {
        stage.advanceFrames(6);
        EXPECT_EQ(s->frameName(), shown);
        EXPECT_EQ(calls, 0);
        stage.advanceFrames(6);
    }
    stage.advanceFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, s.get());
    // Had the move gone on, 37 of its 300 frames would have brought x to about 22.
    EXPECT_FLOAT_EQ(s->position().x, 10);
    stage.advanceFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s->frameName(), "walk3.png");
}

TEST_F(GameLayerTest, LoopedFrameAnimationRepeatsUntilStopped) {
    auto layer = eng::createNode<GameLayer>();
    scene->addChild(layer);
    eng::Ptr<eng::Sprite> s = layer->getSprite(1, "fly0.png", 0, 0);
    layer->addChild(s);
    int calls = 0;
    layer->playerRun("fly", 2, s, true, [&](eng::Node*) { ++calls; });
    eng::Stage& stage = eng::Stage::get();
    stage.advanceFrames(6);
    EXPECT_EQ(s->frameName(), "fly1.png");
    stage.advanceFrames(12);
    EXPECT_EQ(s->frameName(), "fly2.png");
    stage.advanceFrames(12);  // second round
    EXPECT_EQ(s->frameName(), "fly1.png");
    EXPECT_EQ(calls, 0);
    // Stopped at frame 30. If the loop still ran, the 12 frames that follow would end at frame 42,
    // where fly2.png is shown.
    layer->movefinish(s);
    stage.advanceFrames(12);
    EXPECT_EQ(s->frameName(), "fly1.png");
    EXPECT_EQ(calls, 0);
}

TEST_F(GameLayerTest, ACompletedMovementGoesBackToTheFirst) {
    auto a = eng::Armature::create("unit");
    scene->addChild(a);
    a->setMovementHandler(&GameLayer::onMovementEvent);
    a->play("attack1");
    // Exactly the length of attack1, so its completion event reaches the handler within this step.
    eng::Stage::get().advanceTime(0.5);
    EXPECT_EQ(a->movementIndex(), 0);
    EXPECT_TRUE(a->playing());
}

TEST_F(GameLayerTest, AOneShotEffectLeavesItsParentWhenDone) {
    auto holder = eng::Node::create();
    scene->addChild(holder);
    auto fx = eng::Armature::create("unit");
    holder->addChild(fx);
    fx->setMovementHandler(&GameLayer::onMovementEvent33);
    fx->play("attack1");
    // 0.4 s is still inside the 0.5 s movement; the next step reaches 0.6 s, past its end, and the
    // handler takes the effect out of its parent.
    eng::Stage::get().advanceTime(0.4);
    EXPECT_EQ(holder->childCount(), 1);
    eng::Stage::get().advanceTime(0.2);
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_TRUE(eng::Stage::get().log().contains("remove eff"));
}
}  // namespace
