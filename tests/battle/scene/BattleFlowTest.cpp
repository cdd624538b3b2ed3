/*
 * Plays campaign battles through the controller and checks the scene, the player's record, the
 * host calls and the list of saves along the way: waves, potions, touch input, pause, the quit
 * road and the result screen. FlowTest fills the item catalogue and offers small helpers; a case
 * prepares the team or the hero, opens the battle with runningBattle or openBattle, then moves
 * time on with frames, wait or waitEntry and looks again. The cases share player(), control,
 * mainHero and saves with the fixture, so preparation has to come before the battle is opened, and
 * loops over several battles put back what the turn before has used up. WholeFight swaps the probe
 * for the real result screen, so that a fight can run on to its chests and the campaign's
 * progress.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/result/over.h"
#include "engine/Label.h"
#include "engine/Armature.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/records/LevelObject.h"
#include "frame/records/QuestObject.h"
#include "frame/save/SaveFiles.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/RuneClass.h"

namespace {

// The campaign battle from its waves to its exits, through the controller,
// with potions 101..110 in the catalogue and the result screen at model 31
// replaced by a probe unless a case plays the whole road.
class FlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        PlayerClass& p = player();
        // Ids 61 to 65 are the ones WholeFight names in its level; 101 to 110 are the potions used
        // here.
        for (int id = 61; id <= 110; ++id) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id;
            e->name = "item" + std::to_string(id);
            e->type = 7;
            // The two amounts differ so that a potion reading the wrong field is noticed: in the
            // potion case 30 comes back as hp or pp, 20 as mp.
            e->upc1 = 30;
            e->upc2 = 20;
            p.itemCatalogue.push(e.get());
        }
        // The list is read by position: 108 holds id 109 as long as sixty entries stand before id
        // 61. An entry more or fewer in the base setup would give the 600 seconds to another
        // potion.
        p.itemCatalogue.atInt(108)->upc2 = 600;  // double experience for ten minutes
        probeAt(models::kResult);
    }

    static void frames(int n) { eng::Stage::get().advanceFrames(n); }
    static void tap(eng::Node* n) { eng::Stage::get().tapNode(n); }
    static void back() { eng::Stage::get().keyReleased(6); }
    static eng::Menu* menuOf(play* b, int tag) { return dynamic_cast<eng::Menu*>(b->childByTag(tag)); }
    // Counts from 0 in the menu's child list. A null menu is passed on as null, so menuOf can be
    // nested here directly, but i has to lie within the list.
    static eng::MenuItem* item(eng::Menu* menu, int i) {
        return menu ? dynamic_cast<eng::MenuItem*>(menu->children()[size_t(i)].get()) : nullptr;
    }
    static eng::MenuItem* autoButton(play* b) { return item(menuOf(b, BattleScene::kMenuTag), 0); }
    static eng::MenuItem* pauseButton(play* b) { return item(menuOf(b, BattleScene::kMenuTag), 3); }
    // Counts equal names in the recorded saves, which tells a thing saved twice from one saved
    // once.
    int count(const std::string& what) const { return int(std::count(saves.begin(), saves.end(), what)); }
    // Returns a copy, so a list taken earlier does not grow with later calls. The cast to a
    // reference throws when the stage runs on another kind of host.
    std::vector<std::string> hostCalls() const {
        return dynamic_cast<eng::RecordingHostBridge&>(eng::Stage::get().host()).calls;
    }

    // Replaces the opposing team: foe i enters in wave waits[i], so {1, 3, 3} means one foe in
    // wave 1 and two in wave 3. Call it before the battle is opened, since the waves are drawn
    // from this list.
    void team(const std::vector<int>& waits) {
        player().enemyTeam.clear();
        for (size_t i = 0; i < waits.size(); ++i) {
            eng::Ptr<MonterObject> foe = MonterObject::create();
            // The remainder is taken before the 1 is added, so types run from 1 to kOrdinaryHeroes
            // and then start again at 1, however long the team is.
            foe->typeId = 1 + int(i) % kOrdinaryHeroes;
            foe->lv = 2;
            foe->wait = waits[i];
            foe->upc3 = 60;
            foe->upc6 = 100;
            player().enemyTeam.push(foe.get());
        }
    }
    // One deadly shot, not the character's, on every foe of the field: the
    // next frame clears it without rewards.
    static void clearField(play* b) {
        MapClassPlay& f = *b->battlefield;
        for (MonterObject* foe : f.foeUnits) {
            // A foe still walking could leave the spot before the shot is stepped, and the field
            // would not be clear after the single frame below.
            foe->body->SetLinearVelocity(b2Vec2(0, 0));
            b->addFire(0, 1, 1000000, foe->position(), 0, true, false, 600, 0, false, false, false);
        }
        frames(1);
    }
    static void put(MonterObject* unit, eng::Vec2 at) {
        unit->setPosition(at);
        unit->body->SetTransform(b2Vec2(at.x / 32, at.y / 32), 0);
        unit->body->SetLinearVelocity(b2Vec2(0, 0));
    }
    // Covers both delays of a wave's entry. The extra 0.05 seconds, three frames at sixty a
    // second, keeps the check off the exact moment the fight resumes.
    static void waitEntry() { wait(play::kWaveStepDelay + play::kWaveResumeDelay + 0.05); }
    // Wave 1 has tag 67, wave 2 has 68 and so on. A missing gauge or star gives false just as an
    // unlit star does, so a false answer alone does not prove that the star exists.
    static bool starLit(play* b, int wave) {
        auto* gauge = b->childByTag(BattleScene::kWaveGaugeTag);
        auto* star = gauge ? dynamic_cast<eng::Sprite*>(gauge->childByTag(66 + wave)) : nullptr;
        return star && star->frameName() == "mvstarsmall.png";
    }
};

// ---- waves ---------------------------------------------------------------------------

TEST_F(FlowTest, WavesEnterByWaitSkipEmptyOnesAndTheLastKillWins) {
    struct Case {
        const char* what;
        std::vector<int> waits;
        // The highest wave number in use, not the number of waves with foes: {1, 3, 3} counts 3
        // although only two waves come in.
        int waveCount;
        std::vector<int> entered;  // waves in the order they come in
    };
    const Case cases[] = {
        {"three waves of three", {1, 1, 1, 2, 2, 2, 3, 3, 3}, 3, {1, 2, 3}},
        {"the opponent's team, all in wave 1", {1, 1, 1, 1, 1}, 1, {1}},
        {"wave 2 empty", {1, 3, 3}, 3, {1, 3}},
        {"nobody in wave 1", {2, 2}, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The battle and the probe of the turn before are still attached; without their removal
        // the lookups below could find the old ones.
        control->removeModel(models::kBattle);
        control->removeModel(models::kResult);
        team(c.waits);
        play* b = runningBattle();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->battleState->waveCount, c.waveCount);
        for (size_t i = 0; i < c.entered.size(); ++i) {
            const int wave = c.entered[i];
            EXPECT_EQ(b->battleState->wave, wave);
            EXPECT_FALSE(b->frozen());
            // The whole wave stands on the field at once, and nobody from a later one.
            EXPECT_EQ(b->battlefield->foeUnits.count(),
                      int(std::count(c.waits.begin(), c.waits.end(), wave)));
            EXPECT_TRUE(starLit(b, wave));
            clearField(b);
            // The last kill has no further entry to wait for: the battle ends in the same frame
            // that clears the field.
            if (i + 1 < c.entered.size()) {
                EXPECT_TRUE(b->frozen());  // the next wave's entry holds the fight
                EXPECT_FALSE(b->ended());
                waitEntry();
            }
        }
        EXPECT_TRUE(b->ended());
        EXPECT_TRUE(player().battleWon);
        EXPECT_EQ(player().battleStars, 3);
        // Foes leave the team list as they are placed, so a won battle leaves it empty.
        EXPECT_TRUE(player().enemyTeam.empty());
        // Looks at numbers up to 3, the largest wave in the cases. This takes in both an empty
        // wave, whose star stays unlit, and a number above waveCount, which has no star at all.
        for (int skipped = 1; skipped <= 3; ++skipped) {
            if (std::find(c.entered.begin(), c.entered.end(), skipped) == c.entered.end()) {
                EXPECT_FALSE(starLit(b, skipped)) << skipped;
            }
        }
        // The gauge counts the fight's own waves and is full at the win.
        auto* gauge = dynamic_cast<RuneClass*>(b->childByTag(BattleScene::kWaveGaugeTag));
        ASSERT_TRUE(gauge);
        EXPECT_EQ(gauge->max, c.waveCount);
        // Skipped waves count as passed: with waits {2, 2} the gauge reads 2 of 2 although one
        // wave was fought.
        EXPECT_EQ(gauge->value, gauge->max);
        int stars = 0;
        for (const auto& child : gauge->children()) {
            auto* star = dynamic_cast<eng::Sprite*>(child.get());
            // A match at position 0 is a prefix test, so lit and unlit stars both count, while
            // starLit asks for the exact lit frame. Children that are not sprites add nothing.
            stars += star && star->frameName().rfind("mvstarsmall", 0) == 0;
        }
        EXPECT_EQ(stars, c.waveCount) << "one star per wave";
        auto* last = gauge->childByTag(66 + c.waveCount);
        ASSERT_TRUE(last);
        EXPECT_FLOAT_EQ(last->position().x, 116) << "the last wave's star ends the gauge";
        EXPECT_TRUE(starLit(b, c.waveCount));
        // The result screen opens only after this delay, counted from the frame of the last kill.
        wait(play::kEndDelay);
        EXPECT_NE(probe(models::kResult), nullptr);
    }
}

// A foe that cannot be placed stays in enemyTeam and does not hold up the win. Here wave 1 brings
// one foe instead of two and leaves two in the list, the stray and the foe of wave 2; after wave 2
// the stray is still listed, yet clearing the field wins.
TEST_F(FlowTest, AFoeThatFindsNoPlaceStaysForTheNextEntry) {
    team({1, 1, 2});
    player().enemyTeam.atInt(0)->typeId = 99;  // no catalogue entry: never placed
    MonterObject* stray = player().enemyTeam.atInt(0);
    play* b = runningBattle();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->battlefield->foeUnits.count(), 1);
    EXPECT_EQ(player().enemyTeam.count(), 2);
    EXPECT_TRUE(player().enemyTeam.contains(stray));
    clearField(b);
    waitEntry();
    EXPECT_EQ(b->battleState->wave, 2);
    EXPECT_EQ(b->battlefield->foeUnits.count(), 1);
    EXPECT_TRUE(player().enemyTeam.contains(stray));  // tried again, kept again
    clearField(b);
    EXPECT_TRUE(b->ended());
    EXPECT_TRUE(player().battleWon);
}

// ---- answers of the controls -------------------------------------------------------------

TEST_F(FlowTest, PotionsByTheirCatalogueId) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MonterObject* c = b->battlefield->mainUnit;
    struct Case {
        int id;
        int hp, mp, pp;  // gains from 100 hp below the top, 50 mp, 50 pp
    };
    // Ids 101 and 103 give hp, 104 and 105 mp, 106 and 107 both, and 108 pp; 110 changes none of
    // the three. The potion with id 109 has a case of its own below.
    const Case cases[] = {{101, 30, 0, 0}, {103, 30, 0, 0},  {104, 0, 20, 0}, {105, 0, 20, 0},
                          {106, 30, 20, 0}, {107, 30, 20, 0}, {108, 0, 0, 30}, {110, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // The amounts are set anew for each potion, and low enough that no gain is cut off at the
        // top: potion 106 takes hp from 100 below the top to 70 below, and mp from 50 to 70.
        c->hp = c->upc3 - 100;
        b->battleState->mp = 50;
        b->battleState->pp = 50;
        // The first number names the control that answers: 87 is the skill bar, 88 a potion and 89
        // a talk. The second is what was chosen there.
        b->actionDelegate(88, k.id);
        EXPECT_EQ(c->hp, c->upc3 - 100 + k.hp);
        EXPECT_EQ(b->battleState->mp, 50 + k.mp);
        EXPECT_EQ(b->battleState->pp, 50 + k.pp);
    }
    b->actionDelegate(88, 4242);  // names no entry: nothing
}

TEST_F(FlowTest, DoubleExperiencePotionExtendsARunningBonusAndRestartsAnExpiredOne) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    const uint32_t now = fakeClock->unixSeconds();
    // timerice is the second at which the bonus ends. Five seconds in the past means expired, so
    // the potion counts from now and gives now + 600, not now + 595.
    mainHero->timerice = now - 5;
    b->actionDelegate(88, 109);
    EXPECT_EQ(mainHero->timerice, now + 600);
    EXPECT_EQ(mainHero->timewater, 1u);
    EXPECT_TRUE(b->childByTag(BattleScene::kXexpIconTag));
    // The bonus is running this time, so its 600 seconds are added to the end already set: now +
    // 1200.
    b->actionDelegate(88, 109);
    EXPECT_EQ(mainHero->timerice, now + 1200);
    int icons = 0;
    // A lookup by tag would not reveal a second icon, so the children are counted.
    for (const auto& child : b->children()) icons += child->tag() == BattleScene::kXexpIconTag;
    EXPECT_EQ(icons, 1);
    wait(1.0);
    // 1200 seconds are 20 minutes; comparing two characters leaves the rest of the label open.
    EXPECT_EQ(labelText(b, BattleScene::kXexpLabelTag).substr(0, 2), "20");
    // Gains are doubled while it runs.
    mainHero->exp = 0;
    b->updateExp(10);
    EXPECT_EQ(mainHero->exp, 20);
}

TEST_F(FlowTest, AFrozenBattleSpendsNoPotionAndTakesNoPress) {
    eng::Ptr<ItemObject> potion = ItemObject::create();
    potion->id = 101;
    potion->itid = 8101;
    potion->count = 3;
    player().ownedItems.push(potion.get());
    // The slot names the owned potion by its itid, 8101, not by its catalogue id, 101.
    player().currentData->it1 = 8101;
    // runningBattle returns with the first wave already in and the fight free; openBattle is
    // needed to catch the entry.
    play* b = openBattle();
    ASSERT_TRUE(b);
    wait(BattleScene::kMaskSeconds + 0.05);  // the first wave is entering
    ASSERT_TRUE(b->frozen());
    MonterObject* c = b->battlefield->mainUnit;
    c->hp = 100;
    eng::MenuItem* slot = b->skillBar->button(ControlSkillClass::kFirstSlot);
    tap(slot);
    tap(b->skillBar->button(ControlSkillClass::kAttack));
    // Goes past the bar's own buttons, so the scene has to refuse the press by itself. Had it been
    // taken, the pp checked below would have dropped from 100 to 20.
    b->actionDelegate(87, 1000);  // a press that reaches the scene anyway
    EXPECT_EQ(potion->count, 3);
    EXPECT_EQ(c->hp, 100);
    EXPECT_EQ(b->battleState->playerShots.count(), 0);
    EXPECT_EQ(b->battleState->pp, 100);

    waitEntry();
    ASSERT_FALSE(b->frozen());
    // The same slot works once the entry is over, which shows that the freeze, not a badly filled
    // slot, stopped the first tap.
    tap(slot);
    EXPECT_EQ(potion->count, 2);
    EXPECT_EQ(c->hp, 130);
}

TEST_F(FlowTest, SkillBarPressesFireAttackSkillAndPower) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MonterObject* c = b->battlefield->mainUnit;
    // Starts the count from nothing. No frame runs between the presses below, so each count is the
    // sum of all shots fired so far.
    b->battleState->playerShots.clear();
    b->actionDelegate(87, 0);
    EXPECT_EQ(b->battleState->playerShots.count(), 1);
    // Skill 41 stands at position 40. The price of 25 is set here so that the mp left, 100 - 25 =
    // 75, does not depend on the catalogue's own value.
    player().skillCatalogue.atInt(40)->mana = 25;
    b->actionDelegate(87, 41);  // a shot skill: the fan, and its mana
    // One shot from the plain attack and three from the fan.
    EXPECT_EQ(b->battleState->playerShots.count(), 4);
    EXPECT_EQ(b->battleState->mp, 75);
    b->actionDelegate(87, 1000);
    // Power costs 80 of the 100 pp.
    EXPECT_EQ(b->battleState->pp, 20);
    EXPECT_EQ(c->powerTimer, 1000);
    EXPECT_TRUE(c->childByTag(BattleScene::kPowerAuraTag));
    b->actionDelegate(87, 777);  // names no skill
    EXPECT_EQ(b->battleState->playerShots.count(), 4);
}

TEST_F(FlowTest, TalkAnswerTurnsTheNamedUnitOverAndSaysSo) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MonterObject* guard = b->battlefield->heroUnits.atInt(1);
    guard->nameId = 3;
    // The answer flips the side of the unit with this nameId, so giving it twice brings the guard
    // back. The two answers after that match nobody and must leave him as he is.
    b->actionDelegate(89, 3);
    EXPECT_TRUE(guard->hostile);
    b->actionDelegate(89, 3);
    EXPECT_FALSE(guard->hostile);
    b->actionDelegate(89, 0);
    b->actionDelegate(89, 17);  // nobody of that name left
    EXPECT_FALSE(guard->hostile);
}

// ---- input ---------------------------------------------------------------------------------

TEST_F(FlowTest, ThePadWalksTheCharacterAndATapOpensNoBubbleHere) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MonterObject* c = b->battlefield->mainUnit;
    eng::Stage& stage = eng::Stage::get();
    stage.touchesBegan({{0, {150, 110}}});  // right of the pad's centre
    EXPECT_TRUE(c->moving);
    EXPECT_GT(c->body->GetLinearVelocity().x, 0);
    // The same touch, id 0, slides from one side of the pad to another, and the walk turns with it
    // without a new press.
    stage.touchesMoved({{0, {110, 150}}});
    EXPECT_GT(c->body->GetLinearVelocity().y, 0);
    stage.touchesEnded({{0, {110, 150}}});
    EXPECT_FALSE(c->moving);
    EXPECT_FLOAT_EQ(c->body->GetLinearVelocity().x, 0);
    // A tap on the field: no rival to talk to in a campaign battle.
    stage.tap({500, 300});
    EXPECT_FALSE(b->childByTag(BattleScene::kTalkTag));
    // Shows that the tap did reach the field, so the missing bubble is a decision and not a lost
    // touch.
    EXPECT_EQ(b->battlefield->touchStart, eng::Vec2(500, 300));
}

TEST_F(FlowTest, AutoTwiceGivesTheCharacterBack) {
    play* b = openBattle();
    ASSERT_TRUE(b);
    wait(BattleScene::kMaskSeconds + 0.05);
    tap(autoButton(b));  // the menu is off while the wave enters
    MonterObject* c = b->battlefield->mainUnit;
    // 0 means the player steers the character, 1 that he fights by himself.
    EXPECT_EQ(c->unitKind, 0);
    waitEntry();
    auto* label = dynamic_cast<eng::Label*>(autoButton(b)->childByTag(BattleScene::kAutoLabelTag));
    ASSERT_TRUE(label);
    tap(autoButton(b));
    EXPECT_EQ(c->unitKind, 1);
    EXPECT_EQ(label->text(), "Auto On");
    EXPECT_EQ(label->color(), (eng::Rgb{0, 255, 0}));
    tap(autoButton(b));
    EXPECT_EQ(c->unitKind, 0);
    EXPECT_EQ(label->text(), "Auto Off");
    EXPECT_EQ(label->color(), (eng::Rgb{255, 220, 120}));
}

TEST_F(FlowTest, SoundButtonSwitchesSoundAndStoresIt) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    tap(b->soundItem);
    EXPECT_FALSE(player().soundOn);
    // The fallback is the opposite of the expected value, so an entry that was never stored fails
    // the check. The read after the second tap uses false for the same reason.
    EXPECT_FALSE(eng::settings().getBool(SaveFiles::kSoundKey, true));
    auto* icon = dynamic_cast<eng::Sprite*>(b->soundItem->normalImage());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->frameName(), "sound0.png");
    tap(b->soundItem);
    EXPECT_TRUE(player().soundOn);
    EXPECT_TRUE(eng::settings().getBool(SaveFiles::kSoundKey, false));
    // The image is asked for again, since the button may hold another sprite after the tap.
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(b->soundItem->normalImage())->frameName(), "sound1.png");
}

// ---- pause and the quit road ------------------------------------------------------------------

TEST_F(FlowTest, PauseHoldsTheFightUntilContinue) {
    player().adsOn = true;
    play* b = openBattle();
    ASSERT_TRUE(b);
    wait(BattleScene::kMaskSeconds + 0.05);
    tap(pauseButton(b));  // not while the wave enters
    EXPECT_FALSE(b->childByTag(play::kPauseMenuTag));
    waitEntry();

    tap(pauseButton(b));
    ASSERT_TRUE(b->childByTag(play::kPauseMenuTag));
    EXPECT_TRUE(b->childByTag(play::kPauseMaskTag));
    EXPECT_TRUE(b->frozen());
    const std::vector<std::string> calls = hostCalls();
    // The two lookups from the end of the list need at least two calls.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "showInterstitialAd");
    EXPECT_EQ(calls.back(), "addAds");
    const int pp = b->battleState->pp;
    // Makes room below the top, otherwise a pp that does not refill could not be told from a full
    // one.
    b->updatePp(-50);
    wait(3.0);
    EXPECT_EQ(b->battleState->pp, pp - 50);  // nothing refills while paused
    back();  // the keypad is off
    EXPECT_EQ(control->childByTag(GameControl::kCurtainTag), nullptr);

    // With a rating page the items are 0 continue, 1 more and 2 close. Without one, close moves up
    // to 1, as the next case shows.
    eng::Menu* pause = menuOf(b, play::kPauseMenuTag);
    tap(item(pause, 1));  // more: saves and the rating page, the menu stays
    EXPECT_EQ(saves, (std::vector<std::string>{"data", "hero", "item"}));
    EXPECT_EQ(hostCalls().back(), "postRa");
    EXPECT_TRUE(b->childByTag(play::kPauseMenuTag));

    tap(item(pause, 0));  // continue
    EXPECT_FALSE(b->childByTag(play::kPauseMenuTag));
    EXPECT_FALSE(b->childByTag(play::kPauseMaskTag));
    EXPECT_FALSE(b->frozen());
    EXPECT_TRUE(b->skillBar->enabled());
    EXPECT_EQ(hostCalls().back(), "removeAds");
    wait(1.05);
    // One point comes back per second of fighting: 50 taken and 1 returned make 49. The three
    // paused seconds add nothing.
    EXPECT_EQ(b->battleState->pp, pp - 49);
}

// A host without a rating page (the desktop) gets a pause menu of Continue
// and Close only: no More that would save and then do nothing.
TEST_F(FlowTest, PauseWithoutARatingPageOffersNoMore) {
    // Has to be set before the pause button is tapped, as the menu's items depend on it.
    dynamic_cast<eng::RecordingHostBridge&>(eng::host()).ratingPage = false;
    play* b = runningBattle();
    ASSERT_TRUE(b);
    tap(pauseButton(b));
    eng::Menu* pause = menuOf(b, play::kPauseMenuTag);
    ASSERT_TRUE(pause);
    std::vector<std::string> shown;
    // Gathers the first label found in each item, in menu order, so the comparison checks the
    // number of items, their texts and their order together.
    for (const auto& n : pause->children())
        if (auto* l = n->find([](eng::Node* c) { return dynamic_cast<eng::Label*>(c) != nullptr; }))
            shown.push_back(static_cast<eng::Label*>(l)->text());
    EXPECT_EQ(shown, (std::vector<std::string>{control->getText(37), control->getText(39)}));
    EXPECT_EQ(item(pause, 0)->position().y, -item(pause, 1)->position().y) << "the two stand about the middle";
    saves.clear();
    tap(item(pause, 1));  // close: the way out, with its saves
    EXPECT_NE(control->childByTag(GameControl::kCurtainTag), nullptr);
    for (const std::string& call : hostCalls()) EXPECT_NE(call, "postRa");
}

TEST_F(FlowTest, PauseDuringTheOpeningFadeHoldsEverythingAndTheFightStartsOnContinue) {
    play* b = openBattle();
    ASSERT_TRUE(b);
    b->battleState->mp = 40;  // so that a refill would show
    b->battleState->pp = 40;
    // Short enough that the mask is still there. Pause is accepted during the fade, unlike during
    // a wave's entry.
    wait(0.2);
    ASSERT_TRUE(b->childByTag(BattleScene::kMaskTag)) << "still fading";
    tap(pauseButton(b));
    ASSERT_TRUE(b->childByTag(play::kPauseMenuTag));
    MapClassPlay& f = *b->battlefield;
    MonterObject* c = f.mainUnit;
    c->hp = 123;
    std::vector<eng::Vec2> places;
    for (MonterObject* u : f.heroUnits) places.push_back(u->position());
    const int waiting = player().enemyTeam.count();

    // Long enough for the fade to run out under the pause. Its end would normally bring in the
    // first wave; here that step has to wait for Continue.
    wait(3.0);
    EXPECT_TRUE(b->frozen());
    EXPECT_FALSE(b->enabled);
    EXPECT_FALSE(b->childByTag(BattleScene::kMaskTag)) << "the fade itself ends";
    EXPECT_EQ(c->hp, 123);
    EXPECT_EQ(b->battleState->mp, 40);
    EXPECT_EQ(b->battleState->pp, 40);
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(f.heroUnits.atInt(int(i))->position(), places[i]) << i;
    EXPECT_EQ(f.foeUnits.count(), 0) << "no wave entered";
    EXPECT_EQ(player().enemyTeam.count(), waiting);
    // Neither count can be negative, so a sum of 0 means no shot on either side.
    EXPECT_EQ(b->battleState->playerShots.count() + b->battleState->foeShots.count(), 0);

    tap(item(menuOf(b, play::kPauseMenuTag), 0));  // continue: the first wave enters now
    EXPECT_FALSE(b->childByTag(play::kPauseMenuTag));
    EXPECT_TRUE(b->frozen()) << "the entry holds the fight";
    waitEntry();
    EXPECT_FALSE(b->frozen());
    EXPECT_EQ(b->battleState->wave, 1);
    EXPECT_EQ(f.foeUnits.count(), 3);
    wait(1.05);
    // The refill starts with the fight and not with Continue: after the whole entry and one second
    // more, mp has gone from 40 to 41.
    EXPECT_EQ(b->battleState->mp, 41);
}

TEST_F(FlowTest, CloseLeavesThroughTheCurtainWithEverythingSaved) {
    // Each battle mode with the model its exit leads to: modes 0 and 1 go to the hunting map, 4,
    // and mode 2 to the city, 3.
    struct Case {
        int mode;
        int next;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{2, 3}}) {
        SCOPED_TRACE(c.mode);
        control->removeModel(models::kBattle);
        // The battle before has taken foes out of the team, so it is filled again before the next
        // one opens.
        fillTeam();
        player().battleMode = c.mode;
        player().battleStars = 0;
        play* b = runningBattle();
        ASSERT_TRUE(b);
        tap(pauseButton(b));
        eng::Menu* pause = menuOf(b, play::kPauseMenuTag);
        tap(item(pause, 2));
        ASSERT_NE(control->childByTag(GameControl::kCurtainTag), nullptr);
        tap(item(pause, 2));  // once only
        tap(item(pause, 0));  // and no way back into the fight
        EXPECT_TRUE(b->frozen());
        wait(3.5);
        EXPECT_EQ(control->childByTag(models::kBattle), nullptr);
        EXPECT_EQ(probe(models::kResult), nullptr);
        EXPECT_EQ(control->currentModel, c.next);
        // The hunting map is not built yet, so only the city appears.
        if (c.next == 3) {
            EXPECT_NE(control->childByTag(models::kCity), nullptr);
        }
        // Exactly one set of saves also proves that the second press on Close did nothing.
        EXPECT_EQ(saves, (std::vector<std::string>{"data", "hero", "item"}));
        EXPECT_EQ(player().battleStars, 0);  // no result counted
        control->removeModel(models::kCity);
    }
}

TEST_F(FlowTest, BackFreezesTheFightSoItCannotEndUnderTheCurtain) {
    eng::Ptr<play> b(runningBattle());  // held: the quit road removes it
    ASSERT_TRUE(b);
    // Held as well, because its hp is read after the quit road has taken the battle away.
    eng::Ptr<MonterObject> c(b->battlefield->mainUnit);
    // A foe's shot that would kill the character next frame.
    b->addFire(2, 1, 1000000, c->position(), 0, false, false, 600, 0, false, false, false);
    back();
    // A second Back while the curtain is falling must not start the exit again; the counts of 1
    // below would become 2.
    back();
    EXPECT_TRUE(b->frozen());
    wait(3.5);
    EXPECT_FALSE(b->ended());
    EXPECT_GT(c->hp, 0);
    EXPECT_EQ(probe(models::kResult), nullptr);
    EXPECT_EQ(control->childByTag(models::kBattle), nullptr);
    EXPECT_EQ(control->currentModel, models::kHuntingMap);
    EXPECT_EQ(count("data"), 1);
    EXPECT_EQ(count("item"), 1);
}

// ---- whole fights -------------------------------------------------------------------------------

// The real result screen on top: the campaign's level, quests, stars.
class WholeFight : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Drops the probe that FlowTest::SetUp has just put over the result screen, so it has to
        // follow that call. The loading row is set afterwards, or it would be cleared too.
        ModelTable::clearTestRows();
        ModelTable::setTestRow(models::kLoading, ScreenFactory{});
        for (const char* name : {"ui_star", "ui_xuanzhong"}) {
            const std::string base = std::string("spine/ui/") + name + "/" + name;
            // For "ui_star" the base is spine/ui/ui_star/ui_star, which gives ui_star0.png,
            // ui_star0.plist and ui_star.ExportJson.
            eng::armatures().addFiles(base + "0.png", base + "0.plist", base + ".ExportJson");
        }
        PlayerClass& p = player();
        eng::Ptr<LevelObject> level = LevelObject::create();
        level->id = 1;
        level->mid = 4;
        level->it1 = 61;
        level->it2 = 62;
        level->it3 = 63;
        level->it4 = 64;
        level->it5 = 65;
        p.levels.push(level.get());
        for (int i = 0; i < 6; ++i) p.quests.push(QuestObject::create().get());
        // The battle is fought at the campaign's current place: the target equals lvplay, and
        // battleStep equals the level's mid. A win moves these to lvplay 4, mid 5 and step 5; a
        // loss leaves lvplay at 3.
        p.currentData->lvplay = 3;
        p.battleTargetId = 3;
        p.battleLevelIndex = 0;
        p.battleStep = 4;
        // Leaves two owned heroes, few enough that a kill can still recruit one, which the popup
        // case relies on.
        p.ownedHeroes.removeAt(2);  // the character's hero and the fed guard
    }

    // Frames until the battle ends; false when it never does.
    static bool fightOut(play* b, int maxSeconds) {
        // Goes frame by frame and stops on the one that ends the battle, so a following wait for
        // kEndDelay starts from there. With 600 seconds the limit is 36000 frames.
        for (int i = 0; i < maxSeconds * 60 && !b->ended(); ++i) frames(1);
        return b->ended();
    }
    // Null until the result is open, and also when something other than the real screen stands at
    // its model.
    over* result() const { return dynamic_cast<over*>(control->childByTag(models::kResult)); }
    void openChests(over* r) {
        wait(1.0);
        // Makes one pass and stops once the earned openings are used up: after a loss that is one
        // chest.
        for (int i = 0; i < over::kChests && r->chestsRemaining() > 0; ++i)
            if (r->chest(i)->enabled()) tap(r->chest(i));
    }
};

TEST_F(WholeFight, OnAutoThreeWavesAreClearedAndTheCampaignMovesOn) {
    // upc1 is the strength of the hero's hits and upc3 his full hp; both are raised before the
    // battle opens so that the fight on auto is surely won.
    mainHero->upc1 = 3000;
    mainHero->upc3 = 100000;
    play* b = runningBattle();
    ASSERT_TRUE(b);
    tap(autoButton(b));
    ASSERT_EQ(b->battlefield->mainUnit->unitKind, 1);
    ASSERT_TRUE(fightOut(b, 600));
    EXPECT_TRUE(player().battleWon);
    EXPECT_EQ(player().battleStars, 3);
    // One past the third wave: the number moves on once more when no wave is left.
    EXPECT_EQ(b->battleState->wave, 4);
    EXPECT_TRUE(player().enemyTeam.empty());
    // Adds exp and level, so that the gain shows whichever of the two it went to.
    EXPECT_GT(mainHero->exp + mainHero->lv, 3);  // the character's kills earned

    saves.clear();  // a recruit of the fight saved the whole set
    wait(play::kEndDelay);
    over* r = result();
    ASSERT_TRUE(r);
    if (r->rewardButton()) tap(r->rewardButton());  // the stage hero, when one is given
    EXPECT_EQ(player().currentData->lvplay, 4);
    EXPECT_EQ(player().levels.front()->mid, 5);
    EXPECT_EQ(player().battleStep, 5);
    EXPECT_EQ(player().currentData->win, 1);
    EXPECT_EQ(count("level"), 1);
    openChests(r);
    EXPECT_EQ(r->chestsRemaining(), 0);
    ASSERT_TRUE(r->againButton());
    // Only the saves made by leaving are to be compared at the end.
    saves.clear();
    tap(r->againButton());
    wait(3.5);
    EXPECT_EQ(control->childByTag(models::kBattle), nullptr);
    EXPECT_EQ(control->childByTag(models::kResult), nullptr);
    EXPECT_EQ(control->currentModel, models::kHuntingMap);
    EXPECT_EQ(saves, (std::vector<std::string>{"data", "hero", "item"}));
}

TEST_F(WholeFight, ATeamWithNoPlaceableFoeIsLeftDrawnWithoutAnyReward) {
    struct Case {
        const char* what;
        std::vector<int> waits;  // foes of a type the catalogue lacks: never placed
        int mode;
        int next;  // where the battle came from
    };
    const Case cases[] = {
        {"three waves of strays, from the hunting map", {1, 2, 3}, 0, 4},
        {"an empty team, from the hunting map", {}, 0, 4},
        {"an opponent's strays, from the ranking", {1, 1}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->removeModel(models::kCity);
        team(c.waits);
        // Type 99 has no catalogue entry, so the field stays without foes in every wave. The empty
        // team passes through this loop untouched.
        for (MonterObject* foe : player().enemyTeam) foe->typeId = 99;
        player().battleMode = c.mode;
        player().battleStars = 0;
        player().battleWon = false;
        // Taken before the battle, since the turns share one player and nothing may have changed
        // by the end.
        const int exp = mainHero->exp, lv = mainHero->lv, gold = player().currentData->gold;
        const int items = player().ownedItems.count(), heroes = player().ownedHeroes.count();
        eng::Ptr<play> b(runningBattle());  // held: the quit road removes it
        ASSERT_TRUE(b);
        // Time for three entries, the end delay and four seconds for the curtain to close and open
        // again.
        wait(3 * (play::kWaveStepDelay + play::kWaveResumeDelay) + play::kEndDelay + 4.0);
        // The scene leaves by the quit road instead of ending, so neither a win nor a loss is
        // counted.
        EXPECT_FALSE(b->ended());
        EXPECT_EQ(result(), nullptr) << "no result screen";
        EXPECT_EQ(control->childByTag(models::kBattle), nullptr);
        EXPECT_EQ(control->currentModel, c.next);
        EXPECT_EQ(control->childByTag(GameControl::kCurtainTag), nullptr);
        EXPECT_FALSE(player().battleWon);
        EXPECT_EQ(player().battleStars, 0);
        EXPECT_EQ(player().currentData->win + player().currentData->lost, 0);
        EXPECT_EQ(player().currentData->lvplay, 3);
        EXPECT_EQ(player().levels.front()->mid, 4);
        EXPECT_EQ(player().battleStep, 4);
        EXPECT_EQ(count("level"), 0);
        EXPECT_EQ(mainHero->exp, exp);
        EXPECT_EQ(mainHero->lv, lv);
        EXPECT_EQ(player().currentData->gold, gold);
        EXPECT_EQ(player().ownedItems.count(), items);
        EXPECT_EQ(player().ownedHeroes.count(), heroes);
    }
}

TEST_F(WholeFight, ANewHeroPopupStillOpenWhenTheBattleEndsIsGoneUnderTheResult) {
    mainHero->upc1 = 3000;
    mainHero->upc3 = 100000;
    play* b = runningBattle();
    ASSERT_TRUE(b);
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = 4;
    // Hands in a foe that never stood on the field, as if it had been killed, which opens the
    // popup at once instead of waiting for a lucky kill.
    b->updateItem(foe.get());  // two owned heroes: the kill recruits
    ASSERT_TRUE(b->childByTag(BattleScene::kPopupMenuTag));
    tap(autoButton(b));
    ASSERT_TRUE(fightOut(b, 600));
    wait(play::kEndDelay);
    ASSERT_TRUE(result());
    // The popup's parts carry consecutive tags from mask to menu, so the loop covers the whole
    // popup.
    for (int tag = BattleScene::kPopupMaskTag; tag <= BattleScene::kPopupMenuTag; ++tag)
        EXPECT_FALSE(b->childByTag(tag)) << tag;
    EXPECT_EQ(b->infoList, nullptr);
    EXPECT_FALSE(b->enabled) << "the battle under the result stays frozen";
}

TEST_F(WholeFight, ALostFightGivesOneStarAndOneChest) {
    // With 1 hp the first hit decides the fight. Hero and foes are changed before runningBattle,
    // while the foes are still in the team list.
    mainHero->upc3 = 1;
    for (MonterObject* foe : player().enemyTeam) foe->upc1 = 1000;
    play* b = runningBattle();
    ASSERT_TRUE(b);
    ASSERT_TRUE(fightOut(b, 600));
    EXPECT_FALSE(player().battleWon);
    EXPECT_EQ(player().battleStars, 1);
    wait(play::kEndDelay);
    over* r = result();
    ASSERT_TRUE(r);
    wait(1.0);
    // One star earns one chest.
    EXPECT_EQ(r->chestsRemaining(), 1);
    EXPECT_EQ(player().currentData->lost, 1);
    EXPECT_EQ(player().currentData->lvplay, 3);
    // The level record is saved when the campaign moves on, and a loss does not move it.
    EXPECT_EQ(count("level"), 0);
}

}  // namespace
