/*
 * Runs two GameLayer movement handlers on armatures in a live scene, stepping the stage clock by
 * hand so that each movement ends at a known time. The fixture registers the armature before each
 * test, since the tests create it by name.
 */
#include <gtest/gtest.h>

#include "engine/Armature.h"
#include "engine/Stage.h"
#include "frame/GameLayer.h"

namespace {
class GameLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Stage::get().reset();
        scene = eng::Scene::create();
        eng::Stage::get().run(scene);
        ASSERT_TRUE(eng::armatures().addFromMemory("spine/test/unit.xml", R"(
            <armature name="unit" width="80" height="80">
              <movement name="breath" duration="1" loop="1"/>
              <movement name="attack1" duration="0.5" loop="0"/>
            </armature>)"));
    }
    void TearDown() override { eng::Stage::get().shutdown(); }
    eng::Ptr<eng::Scene> scene;
};

TEST_F(GameLayerTest, ACompletedMovementGoesBackToTheFirst) {
    auto a = eng::Armature::create("unit");
    scene->addChild(a);
    a->setMovementHandler(&GameLayer::onMovementEvent);
    a->play("attack1");
    eng::Stage::get().advanceTime(0.5);
    // The step equals the 0.5 s of attack1, so it has just ended; index 0 is breath, which loops
    // and keeps playing.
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
    // At 0.4 s the 0.5 s movement still runs; the next step reaches 0.6 s, past its end.
    eng::Stage::get().advanceTime(0.4);
    EXPECT_EQ(holder->childCount(), 1);
    eng::Stage::get().advanceTime(0.2);
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_TRUE(eng::Stage::get().log().contains("remove eff"));
}
}  // namespace
