/*
 * Drives the world list on a fake clock and checks what it shows, when its worlds change and what
 * it answers. The fixture gives the player five world records; a test adjusts them or the
 * character's level, opens the list through one helper and then reads its buttons and rings, or
 * the answers kept by the recording owner. Records, levels and queued draws must be set before
 * opening, because opening already applies the changes that are due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/OpenWorld.h"
#include "engine/Armature.h"
#include "engine/FrameAtlas.h"
#include "engine/Menu.h"
#include "frame/FrameFixture.h"
#include "frame/WidgetFixture.h"
#include "frame/records/DataObject.h"
#include "frame/records/WorldObject.h"
#include "frame/widgets/ControlObject.h"

namespace {

constexpr uint32_t kNow = 1700000000u;
constexpr uint32_t kLater = kNow + 100000;  // a change time still to come

// The world list over a plain screen, on a fake clock: home, two worlds open
// to everyone, one from level 10 and one from level 20.
class OpenWorldTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        eng::Stage& stage = eng::Stage::get();
        stage.files().setAssetRoots({ZENDRA_ASSETS});
        for (const char* sheet : {"component/main.plist", "component/component.plist", "map/mapworld.plist"})
            ASSERT_TRUE(stage.frames().addSheet(sheet)) << sheet;
        ASSERT_TRUE(eng::armatures().addFromMemory("spine/test/guangquan.xml", R"(
            <armature name="guangquan" width="160" height="160">
              <movement name="play" duration="1" loop="1"/>
            </armature>)"));
        auto clock = std::make_unique<eng::FakeClock>(kNow);
        // Kept before the move so that a test can push the time on; the stage owns the clock.
        clock_ = clock.get();
        stage.setClock(std::move(clock));

        eng::Ptr<DataObject> c = DataObject::create();
        c->id = 1;
        c->lv = 9;
        player().characters.push(c.get());
        player().currentData = c.get();
        addWorld(1, 1);
        addWorld(1, 2);
        addWorld(1, 3);
        addWorld(10, 1);
        addWorld(20, 2);
    }

    WorldObject* addWorld(int lvr, int type) {
        eng::Ptr<WorldObject> w = WorldObject::create();
        // The count before the push, so the id equals the record's index. The x below follows from
        // it: 100, 220, 340 and so on.
        w->id = player().worlds.count();
        w->lvr = lvr;
        w->type = type;
        w->timetype = kLater;
        w->__x = 100 + 120 * w->id;
        w->__y = 200;
        player().worlds.push(w.get());
        return w.get();
    }
    WorldObject* world(int i) const { return player().worlds.atInt(i); }

    // Delegate and player are set before openList, which builds the buttons from the player's
    // worlds and level. A test that opens again takes the old list off the scene first.
    OpenWorld* open(int current) {
        list_ = OpenWorld::create();
        list_->setDelegate(&owner_);
        list_->setPlayer(&player());
        list_->openList(current);
        scene->addChild(list_.get(), 1000, OpenWorld::kAnswerCode);
        return list_.get();
    }
    ControlObject* button(int i) const { return list_->worldButtons.at(size_t(i)); }
    // A missing image, or one that is no sprite, gives a text that matches no frame name, so the
    // check fails readably instead of crashing.
    std::string frame(int i) const {
        auto* image = dynamic_cast<eng::Sprite*>(button(i)->normalImage());
        return image ? image->frameName() : "<none>";
    }
    // The rings, one per world in list order.
    std::vector<eng::Armature*> rings() const {
        std::vector<eng::Armature*> out;
        for (const auto& child : list_->children())
            if (auto* a = dynamic_cast<eng::Armature*>(child.get())) out.push_back(a);
        return out;
    }
    static void wait(double s) { eng::Stage::get().advanceTime(s); }

    eng::FakeClock* clock_ = nullptr;
    AnswerRecorder owner_;
    eng::Ptr<OpenWorld> list_;
};

TEST_F(OpenWorldTest, BuildsOneButtonAndRingPerWorldAtItsPlaceWithItsLevelRange) {
    open(0);
    ASSERT_EQ(list_->worldButtons.size(), 5u);
    EXPECT_EQ(static_cast<eng::Sprite*>(list_.get())->frameName(), "mapworld.png");
    EXPECT_FLOAT_EQ(list_->position().x, 400);
    EXPECT_EQ(rings().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(button(i)->tag(), i + 1);
        EXPECT_EQ(button(i)->value2, i);
        EXPECT_EQ(button(i)->value3, world(i)->lvr);
        EXPECT_FLOAT_EQ(button(i)->position().x, float(world(i)->__x));
        // The stored y counts from the top of a 480-high screen, the position from the bottom: 480
        // - 200 = 280, which the ring shares.
        EXPECT_FLOAT_EQ(button(i)->position().y, 480.f - float(world(i)->__y));
        EXPECT_FLOAT_EQ(rings()[size_t(i)]->position().y, 280);
    }
    // Text 5, the entry level and five more.
    ASSERT_TRUE(button(4)->label);
    EXPECT_EQ(button(4)->label->text(), "t5 20-25");
    EXPECT_EQ(list_->childByTag(OpenWorld::kTitlePlateTag)->childCount(), 1);
}

// Reaching the entry level is enough: world 3 asks for 10, so 9 is locked and 10 is open. The lock
// shows in three places that must agree: the button, its frame and the ring.
TEST_F(OpenWorldTest, AWorldAboveTheCharactersLevelIsDimmedAndStill) {
    struct Case {
        int level;
        bool locked;
    };
    for (const Case c : {Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.level);
        player().currentData->lv = c.level;
        open(0);
        EXPECT_EQ(button(3)->enabled(), !c.locked);
        EXPECT_EQ(frame(3), c.locked ? "sun_dis.png" : "sun.png");
        EXPECT_EQ(rings()[3]->playing(), !c.locked);
        // The level-20 world stays locked either way.
        EXPECT_FALSE(button(4)->enabled());
        EXPECT_EQ(frame(4), "moon_dis.png");
        list_->removeFromParent(true);
    }
}

// Home keeps its house even when the player is in world 3, where the marker takes the place of the
// sun. The large ring goes with the current world in both cases, home included.
TEST_F(OpenWorldTest, TheWorldThePlayerIsInIsMarkedAndHomeAlwaysShowsTheHouse) {
    player().currentData->lv = 10;
    struct Case {
        int from;
        std::vector<std::string> frames;
        int largeRing;
    };
    for (const Case& c : {Case{0, {"home.png", "moon.png", "star.png", "sun.png", "moon_dis.png"}, 0},
                          Case{3, {"home.png", "moon.png", "star.png", "self_local.png", "moon_dis.png"}, 3}}) {
        SCOPED_TRACE(c.from);
        open(c.from);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(frame(i), c.frames[size_t(i)]);
            const bool large = i == c.largeRing;
            EXPECT_FLOAT_EQ(rings()[size_t(i)]->scaleX(), large ? 0.7f : 0.45f);
            EXPECT_FLOAT_EQ(rings()[size_t(i)]->scaleY(), large ? 0.4f : 0.27f);
        }
        list_->removeFromParent(true);
    }
}

// A sun becomes a moon and a moon a sun with no draw for the type; a star draws, and 0.2 gives a
// sun, 0.7 a moon.
TEST_F(OpenWorldTest, AWorldWhoseTimeHasComeChangesBeforeItIsDrawn) {
    struct Case {
        int type;
        float typeDraw;  // the draw that picks a star's new type
        int becomes;
        const char* frame;
    };
    for (const Case c : {Case{1, 0, 2, "moon.png"}, Case{2, 0, 1, "sun.png"}, Case{3, 0.2f, 1, "sun.png"},
                         Case{3, 0.7f, 2, "moon.png"}}) {
        SCOPED_TRACE(c.type);
        WorldObject* w = world(1);
        w->type = c.type;
        w->timetype = kNow;  // reached exactly now
        // The time is drawn before the type. Swapped, the star's 0.2 or 0.7 would end up in the
        // new change time.
        random->push(0.5f);
        if (c.type == 3) random->push(c.typeDraw);  // only a star draws its type
        open(0);
        EXPECT_EQ(w->type, c.becomes);
        EXPECT_EQ(frame(1), c.frame);
        // 3000 s and half of 3000 more, summed in single precision.
        EXPECT_EQ(w->timetype, uint32_t(float(kNow + 3000) + 0.5f * 3000));
        // Near 1.7 billion, neighbouring floats lie 128 apart, so in single precision the sum
        // lands on kNow + 4480 rather than kNow + 4500. Hence the margin of 128 at both ends.
        EXPECT_GE(w->timetype, kNow + 3000 - 128);
        EXPECT_LE(w->timetype, kNow + 6000 + 128);
        // The others' times lie ahead: untouched.
        EXPECT_EQ(world(2)->timetype, kLater);
        EXPECT_EQ(world(2)->type, 3);
        list_->removeFromParent(true);
    }
}

TEST_F(OpenWorldTest, WhileOpenAStarTurnsSunAndTheMarkerStaysOnTheCurrentWorld) {
    player().currentData->lv = 10;
    world(2)->timetype = kNow + 5;  // the star
    world(3)->timetype = kNow + 5;  // the current world, a sun
    open(3);
    EXPECT_EQ(frame(2), "star.png");
    // The clock makes the changes due, and the wait lets the open list run long enough to notice
    // them; either alone would leave the worlds as they are.
    clock_->advance(10);
    wait(1.05);
    EXPECT_EQ(world(2)->type, 1);
    EXPECT_EQ(frame(2), "sun.png");
    // The record turns from sun to moon, yet the button keeps the marker: a redraw has to consider
    // the current world before the type.
    EXPECT_EQ(world(3)->type, 2);
    EXPECT_EQ(frame(3), "self_local.png");
    EXPECT_GE(world(3)->timetype, kNow + 10 + 3000 - 128);
    // A world whose time still lies ahead is not touched.
    EXPECT_EQ(world(1)->type, 2);
    EXPECT_EQ(world(1)->timetype, kLater);
}

// Each way out gives code 222 with the world's index or -1. The list stays on the scene after its
// answer, yet a tap on a world, a tap on close and the Back key add nothing more; a second answer
// would reach the owner for a choice already made.
TEST_F(OpenWorldTest, AnswersOnceWithTheWorldOrMinusOneAndThenTakesNoTaps) {
    player().currentData->lv = 10;
    enum How { World, Close, Back };
    struct Case {
        const char* what;
        How how;
        int expected;
    };
    for (const Case& c : {Case{"world 3", World, 3}, Case{"close", Close, -1}, Case{"Back", Back, -1}}) {
        SCOPED_TRACE(c.what);
        owner_.answers.clear();
        open(0);
        eng::Node* close = list_->childByTag(OpenWorld::kCloseMenuTag)->children().front().get();
        if (c.how == Back) eng::Stage::get().keyReleased(6);
        else eng::Stage::get().tapNode(c.how == Close ? close : button(3));
        ASSERT_EQ(owner_.answers.size(), 1u);
        EXPECT_EQ(owner_.answers[0], std::make_pair(222, c.expected));
        eng::Stage::get().tapNode(button(1));
        eng::Stage::get().tapNode(close);
        eng::Stage::get().keyReleased(6);
        EXPECT_EQ(owner_.answers.size(), 1u);
        list_->removeFromParent(true);
    }
    // A locked world cannot be tapped.
    player().currentData->lv = 1;
    owner_.answers.clear();
    open(0);
    // World 4 asks for level 20, so at level 1 the tap brings no answer, not even -1.
    eng::Stage::get().tapNode(button(4));
    EXPECT_TRUE(owner_.answers.empty());
}

// Home is a record like the others, so with no records it is missing too, and opening must not
// count on a first world.
TEST_F(OpenWorldTest, AnEmptyWorldListShowsOnlyThePictureTitleAndClose) {
    player().worlds.clear();
    open(0);
    EXPECT_TRUE(list_->worldButtons.empty());
    EXPECT_TRUE(rings().empty());
    EXPECT_TRUE(list_->childByTag(OpenWorld::kCloseMenuTag));
    EXPECT_TRUE(list_->childByTag(OpenWorld::kTitlePlateTag));
}

}  // namespace
