#include <gtest/gtest.h>

#include "engine/Armature.h"
#include "engine/Layer.h"
#include "engine/Stage.h"

using namespace eng;

namespace {

// An armature riding on another (wings on a character): it plays its own
// movements on its own clock, follows the carrier's transform and mirror,
// is drawn behind it at a negative z, and stops when the carrier is removed.
TEST(ChildArmature, RidesOnItsCarrierWithItsOwnMovements) {
    Stage::get().reset({800, 480});
    ASSERT_TRUE(armatures().addFromMemory("body.xml", R"(
        <armature name="body" width="60" height="80" originX="30" originY="0">
          <movement name="breath" duration="1"><frame name="b1.png"/></movement>
          <movement name="attack1" duration="0.5" loop="0"><frame name="a1.png"/></movement>
        </armature>)"));
    ASSERT_TRUE(armatures().addFromMemory("wing.xml", R"(
        <armature name="wing" width="40" height="40" originX="20" originY="20">
          <movement name="fold" duration="1"><frame name="w0.png"/></movement>
          <movement name="flap" duration="0.4"><frame name="w1.png"/><frame name="w2.png"/></movement>
        </armature>)"));
    Ptr<Scene> scene = Scene::create();
    Stage::get().run(scene);
    Ptr<Armature> body = Armature::create("body");
    body->setPosition(200, 100);
    scene->addChild(body);
    body->setMovementHandler([](Armature* a, MovementEvent e, const std::string&) {
        if (e == MovementEvent::Complete) a->playIndex(0);
    });
    body->play("attack1");

    Ptr<Armature> wing = Armature::create("wing");
    wing->setScaleX(-1);
    wing->setPosition(0, 40);
    body->addChild(wing, -5);
    wing->playIndex(1);
    EXPECT_EQ(body->sortedChildren().front(), wing.get());
    EXPECT_LT(wing->localZ(), 0);  // drawn before its carrier

    Stage::get().advanceTime(0.25);
    EXPECT_EQ(wing->currentFrame(), "w2.png");
    EXPECT_EQ(body->movementName(), "attack1");
    Stage::get().advanceTime(0.3);
    EXPECT_EQ(body->movementName(), "breath");  // the carrier's replay leaves the wing alone
    EXPECT_EQ(wing->movementName(), "flap");
    EXPECT_TRUE(wing->playing());

    // The wing's origin (20, 20) sits at its position in the carrier's box.
    EXPECT_EQ(wing->toWorld({20, 20}), body->toWorld({0, 40}));
    // Mirroring the carrier mirrors the wing with it.
    const float before = wing->toWorld({40, 20}).x - wing->toWorld({20, 20}).x;
    body->setScaleX(-1);
    const float after = wing->toWorld({40, 20}).x - wing->toWorld({20, 20}).x;
    EXPECT_FLOAT_EQ(after, -before);

    body->removeFromParent(true);
    EXPECT_FALSE(wing->playing());
    const double t = wing->movementTime();
    Stage::get().advanceTime(0.5);
    EXPECT_EQ(wing->movementTime(), t);
    Stage::get().shutdown();
}

}  // namespace
