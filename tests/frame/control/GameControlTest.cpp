/*
 * Calls the controller directly, with probe screens in place of the real ones, and checks what
 * reaches the screens, the player's records and the recorders. A test usually registers a probe
 * for a model number, lets `addModel` build the screen and finds it again by that number as its
 * tag. Hooks and enable calls go by the current model, not by which screens happen to be children.
 * Several tests loop over a table and remove the screen or restart the game between cases, so that
 * one case does not leak into the next.
 */
#include <climits>

#include "frame/FrameFixture.h"

namespace {

using ControlTest = FrameTest;

// The four points lie on 60 * (level + 1)^2 + 30: level 2 gives 60 * 9 + 30 = 570 and level 10
// gives 60 * 121 + 30 = 7290. At INT_MAX the result no longer fits an int and has to stop at
// INT_MAX instead of wrapping.
TEST_F(ControlTest, ExperienceCurve) {
    struct Case { int level, exp; };
    for (Case c : {Case{0, 90}, Case{1, 270}, Case{2, 570}, Case{10, 7290}})
        EXPECT_EQ(control->getExp(c.level), c.exp) << "level " << c.level;
    EXPECT_EQ(control->getExp(INT_MAX), INT_MAX);  // no overflow on a corrupt level
}

TEST_F(ControlTest, DesignSpaceScalesToTheWindow) {
    // `placed` is scale * 400 - 400 across and scale * 240 - 240 up: 1.6 gives 240 and 1.5 gives
    // 120. The middle window has another aspect ratio than the design, so swapped axes would show.
    struct Case { eng::Size window; float sx, sy; eng::Vec2 placed; };
    const Case cases[] = {
        {{800, 480}, 1.0f, 1.0f, {0, 0}},
        {{1280, 720}, 1.6f, 1.5f, {240, 120}},
        {{1600, 960}, 2.0f, 2.0f, {400, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.w << "x" << c.window.h);
        start(c.window);
        probeAt(models::kCity);
        control->addModel(models::kCity, 0);
        ProbeScreen* screen = probe(models::kCity);
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(control->designScaleX, c.sx);
        EXPECT_FLOAT_EQ(control->designScaleY, c.sy);
        EXPECT_FLOAT_EQ(control->scaleX(), c.sx);
        EXPECT_FLOAT_EQ(control->scaleY(), c.sy);
        EXPECT_FLOAT_EQ(screen->position().x, c.placed.x);
        EXPECT_FLOAT_EQ(screen->position().y, c.placed.y);
        // The screen's 800 x 480 design space covers the window exactly.
        eng::Vec2 low = screen->toWorld({0, 0});
        eng::Vec2 high = screen->toWorld({800, 480});
        EXPECT_NEAR(low.x, 0, 1e-3);
        EXPECT_NEAR(low.y, 0, 1e-3);
        EXPECT_NEAR(high.x, c.window.w, 1e-3);
        EXPECT_NEAR(high.y, c.window.h, 1e-3);
        // The way back, from window to design: 640 / 1.6 = 400 and 360 / 1.5 = 240.
        eng::Vec2 centre = control->getPointScale({c.window.w / 2, c.window.h / 2});
        EXPECT_FLOAT_EQ(centre.x, 400);
        EXPECT_FLOAT_EQ(centre.y, 240);
    }
}

TEST_F(ControlTest, UnknownModelAddsNothingButBecomesCurrent) {
    probeAt(models::kCity);
    control->addModel(models::kCity, 0);
    ASSERT_EQ(control->childCount(), 1);
    // No screen is built for 20, yet it becomes current. The calls below then have no target; they
    // must neither fail nor fall back on the city, which is still a child.
    control->addModel(20, 0);
    EXPECT_EQ(control->currentModel, 20);
    EXPECT_EQ(control->childCount(), 1);
    control->sendEnable(false);
    control->okDoor();
    control->loadOkDoor(1);
    EXPECT_TRUE(probe(models::kCity)->enableCalls.empty());
    EXPECT_TRUE(probe(models::kCity)->hooks.empty());
}

TEST_F(ControlTest, SendEnableReachesOnlyTheScreensFromTheCreatorToTheTopUp) {
    using namespace models;
    struct Case { int model; bool reached; };
    // Both ends of the range, kCreateChar and kTopUp, are among the cases. A screen outside it
    // must get no call at all, not even the enabling one.
    const Case cases[] = {{kLoading, false},    {kMenu, false},       {kCreateChar, true}, {models::kCity, true},
                          {kForge, true},       {kTopUp, true},       {kWorldBattle, false},
                          {kDragonHome, false}, {kBattle, false},     {kResult, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        probeAt(c.model);
        control->addModel(c.model, 0);
        ProbeScreen* screen = probe(c.model);
        ASSERT_NE(screen, nullptr);
        control->sendEnable(false);
        control->sendEnable(true);
        if (c.reached) {
            EXPECT_EQ(screen->enableCalls, (std::vector<bool>{false, true}));
        } else {
            EXPECT_TRUE(screen->enableCalls.empty());
        }
        control->removeModel(c.model);
        EXPECT_EQ(control->childByTag(c.model), nullptr);
    }
}

// Each entry of the creation log carries the tag the screen had at that call, so "delegate tag 13"
// shows that the tag was set before the delegate. A screen may therefore rely on its tag, delegate
// and player while it builds itself, but not yet on its argument.
TEST_F(ControlTest, ScreenGetsTagDelegatePlayerAndArgument) {
    probeAt(models::kOpponent);
    control->addModel(models::kOpponent, 42);
    ProbeScreen* screen = probe(models::kOpponent);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tag(), models::kOpponent);
    // The screen knows the controller only by its interface, so the pointer to that base is what
    // gets compared.
    EXPECT_EQ(screen->delegate, static_cast<GameplayDelegate*>(control.get()));
    EXPECT_EQ(screen->player, &player());
    EXPECT_EQ(screen->argument, 42);
    EXPECT_EQ(screen->localZ(), 0);
    // Tagged first, built by setPlayer, given its argument last, added after.
    EXPECT_EQ(screen->creation, (std::vector<std::string>{"delegate tag 13", "player tag 13", "argument tag 13"}));
    EXPECT_EQ(screen->parent(), control.get());
}

TEST_F(ControlTest, RemoveModelTakesTheFirstAdded) {
    probeAt(models::kWorldBattle);
    control->addModel(models::kWorldBattle, 1);
    // Both screens share one tag; only the argument tells them apart. Removal has to take the one
    // with 1 and leave the one with 2.
    control->addModel(models::kWorldBattle, 2);
    ASSERT_EQ(control->childCount(), 2);
    control->removeModel(models::kWorldBattle, true, false);
    ASSERT_EQ(control->childCount(), 1);
    EXPECT_EQ(probe(models::kWorldBattle)->argument, 2);
    control->removeModel(models::kWorldBattle);
    control->removeModel(models::kWorldBattle);  // nothing left: no effect
    control->removeModel(99);
    EXPECT_EQ(control->childCount(), 0);
}

TEST_F(ControlTest, CurtainCallsTheHooksOfTheCurrentModel) {
    struct Case { int model; std::vector<std::string> hooks; };
    // The model decides which hook `okDoor` runs: begin, exit or over. The load step is the same
    // for those three, while the last two models get neither call.
    const Case cases[] = {
        {models::kTeam, {"begin", "load3"}},
        {models::kBattle, {"exit", "load3"}},
        {models::kResult, {"over", "load3"}},
        {models::kHuntingMap, {}},
        {models::kWorldBattle, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        probeAt(c.model);
        control->addModel(c.model, 0);
        control->okDoor();
        control->loadOkDoor(3);
        ASSERT_NE(probe(c.model), nullptr);
        EXPECT_EQ(probe(c.model)->hooks, c.hooks);
        control->removeModel(c.model);
    }
    // Read once after the loop, so these lines show that some case logged the text, not which one.
    EXPECT_TRUE(eng::logger().contains("ok door = 15"));
    EXPECT_TRUE(eng::logger().contains("load ok door"));
}

// The last load step of a screen adds the next screen and removes itself
// from inside its own hook.
class LeavingScreen : public GameLayer {
public:
    static eng::Ptr<LeavingScreen> create() { return eng::createNode<LeavingScreen>(); }
    // The battle is added before the team screen goes, so it is already current when the removal
    // happens. The controller must hold a reference of its own during this call: `removeModel`
    // drops the one in the child list, and the write to `lastStep` would otherwise touch a
    // destroyed object.
    void menuPlayLoad(int step) override {
        delegate->addModel(models::kBattle, 0);
        delegate->closeDoor();
        delegate->removeModel(models::kTeam, true, false);
        lastStep = step;  // still alive here
    }
    int lastStep = 0;
};

TEST_F(ControlTest, ScreenMayRemoveItselfInItsCurtainHook) {
    ModelTable::setTestRow(models::kTeam, screenRow<LeavingScreen>);
    probeAt(models::kBattle);
    control->addModel(models::kTeam, 0);
    // Called without a curtain, so the hook runs at once and no wait is needed; its `closeDoor`
    // then finds nothing to close.
    control->loadOkDoor(5);
    EXPECT_EQ(control->childByTag(models::kTeam), nullptr);
    EXPECT_NE(probe(models::kBattle), nullptr);
    // Removing the old screen must not change the current model, which the hook has already moved
    // on to the battle.
    EXPECT_EQ(control->currentModel, models::kBattle);
}

TEST_F(ControlTest, OpenQuestClampsAndAnswersOnce) {
    // Indexes run from 0 to 89, so the write to 89 below stays inside the table.
    player().texts.assign(90, "x");
    player().texts[89] = "Quest done";
    struct Case { int index, marked; };
    // With three quests the index is clamped to 0..2: -3 becomes 0 and 100 becomes 2. The second
    // call for the same index finds its quest already marked and answers false.
    for (Case c : {Case{-3, 0}, Case{1, 1}, Case{100, 2}, Case{INT_MIN, 0}, Case{INT_MAX, 2}}) {
        SCOPED_TRACE(c.index);
        // Fresh quests for every case, since cases share targets: -3 and INT_MIN both mark quest
        // 0, and a mark left over would turn the first answer into false.
        player().quests.clear();
        for (int i = 0; i < 3; ++i) player().quests.push(QuestObject::create());
        EXPECT_TRUE(control->openQuest(c.index));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(player().quests.atInt(i)->isok, i == c.marked) << "quest " << i;
        EXPECT_FALSE(control->openQuest(c.index));
    }
    // Marking a quest changes only the record in memory; saving is not part of this call.
    EXPECT_TRUE(saves.empty());
    player().quests.clear();
    // An empty list has no index to clamp to, so the answer is false.
    EXPECT_FALSE(control->openQuest(0));
}

TEST_F(ControlTest, TextOutsideTheTableIsEmpty) {
    player().texts = {"Zero", "One"};
    EXPECT_EQ(control->getText(1), "One");
    // -1 and 2 lie just outside a table of two; the extremes would expose arithmetic on the id.
    for (int id : {-1, 2, INT_MAX, INT_MIN}) EXPECT_EQ(control->getText(id), "") << id;
}

TEST_F(ControlTest, SoundPlaysOnlyWhileOn) {
    auto& audio = static_cast<eng::RecordingAudio&>(eng::audio());
    control->openSound("sound/click.ogg");
    EXPECT_TRUE(audio.effectsPlayed().empty());
    player().soundOn = true;
    control->openSound("sound/click.ogg");
    // One entry after two calls: the effect asked for while the sound was off is dropped, not kept
    // for later.
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"sound/click.ogg"}));
}

TEST_F(ControlTest, DestructionSavesALoadedCharacter) {
    struct Case { bool loaded; std::vector<std::string> saved; };
    const Case cases[] = {
        {true, {"data", "hero", "item", "level", "quest", "world"}},
        {false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        start({800, 480});
        player().gameLoaded = c.loaded;
        // Both the parent's reference and the test's must go before the destructor runs, and it is
        // the destructor that saves. The second case also relies on `start()` having emptied the
        // list the first one filled.
        control->removeFromParent();
        control.reset();
        EXPECT_EQ(saves, c.saved);
    }
}

}  // namespace
