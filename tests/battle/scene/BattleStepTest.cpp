/*
 * Checks how a running campaign battle resolves hits, kills, deaths, shot limits and frame timers,
 * by setting up one exact situation and comparing the state some frames later. A case calls
 * quietBattle first, which builds a fresh battle and moves the guard, the foes and the shots out
 * of the way; it then places units with put, adds a shot or readies a unit, and advances frames.
 * The battle is shared through b_, while hero, player and control come from the fixture and
 * outlive a single battle. Loops over cases therefore reset what the previous round left behind,
 * and unit pointers have to be fetched again after each quietBattle.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/field/MapClassPlay.h"
#include "frame/records/FireObject.h"
#include "frame/save/ValueRanges.h"
#include "frame/records/GameClass.h"
#include "frame/widgets/RuneClass.h"

namespace {

// The running campaign battle driven frame by frame at 1/60 s with the seeded
// random source: units are put where a case needs them (node and body), shots
// are fired by hand where the case is about the shots.
class StepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The cases about the end of a fight read probe(models::kResult): null right after the
        // fight, set once play::kEndDelay has passed.
        probeAt(models::kResult);
    }

    // Puts a new source with the fixed seed 7 in place, so a battle built in a later round does
    // not depend on the rolls of the one before. The raw pointer is taken before the move, because
    // scripted is null afterwards; the stage owns the source, and random is only a way to push
    // rolls into it.
    void freshRandom() {
        auto scripted = std::make_unique<eng::ScriptedRandom>(7);
        random = scripted.get();
        eng::Stage::get().setRandom(std::move(scripted));
    }
    static void frames(int n) { eng::Stage::get().advanceFrames(n); }

    // Moves node and physics body together, since moving one alone would leave the two in
    // different places. The body counts in units of 32 points, so (64, 320) becomes (2, 10). Its
    // velocity is cleared so that the unit does not drift off the spot where the case needs it.
    static void put(MonterObject* unit, eng::Vec2 at) {
        unit->setPosition(at);
        if (unit->body) {
            unit->body->SetTransform(b2Vec2(at.x / 32, at.y / 32), 0);
            unit->body->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    eng::Vec2 centre() const {
        const eng::Size s = b_->battlefield->container->contentSize();
        return {s.w / 2, s.h / 2};
    }
    // Keeps the first `keep` foes on the field and sends the rest away.
    void keepFoes(int keep) {
        // Foes are taken from the back, so foe(0) up to foe(keep - 1) stay the same units. The
        // loop ends because each removal shortens the list.
        MapClassPlay& f = *b_->battlefield;
        while (f.foeUnits.count() > keep) f.removeMonterEp(f.foeUnits.back());
    }
    MonterObject* character() const { return b_->battlefield->mainUnit; }
    // Finds the guard by its unitKind of 10, so a case that changes the kind has to hold on to the
    // pointer: a later call would no longer find that unit. Null when no such unit is on the
    // field.
    MonterObject* guard() const {
        MapClassPlay& f = *b_->battlefield;
        for (MonterObject* u : f.heroUnits)
            if (u->unitKind == 10) return u;
        return nullptr;
    }
    MonterObject* foe(int i) const { return b_->battlefield->foeUnits.atInt(i); }
    // A shot that stands still at `at` (no speed), a box of (size + 1) * 20.
    FireObject* standingShot(int size, int damage, eng::Vec2 at, bool playerSide, bool byPlayer, bool hitsHero,
                             int life = 600) {
        return b_->addFire(size, 1, damage, at, 0, playerSide, false, life, 0, false, byPlayer, hitsHero);
    }
    // Lists the effects since the recording was last cleared, not just those of the last frame.
    // The cast to a reference throws if the stage's audio is not the recording one.
    std::vector<std::string> effects() const {
        return dynamic_cast<eng::RecordingAudio&>(eng::Stage::get().audio()).effectsPlayed();
    }
    int count(const std::vector<std::string>& list, const std::string& what) const {
        return int(std::count(list.begin(), list.end(), what));
    }
    // Nothing on the field fires by itself: the character stands, the guard
    // and the foes are far apart and without shots.
    play* quietBattle() {
        // The old battle goes first and the team is filled again, because a case may have emptied
        // it. The random source is replaced before the battle is built, so that the rolls made
        // while it starts come from the fixed seed too. Shots are cleared last, which also catches
        // those fired during the start. Null when no battle came up, so callers assert on the
        // result.
        control->removeModel(models::kBattle);
        fillTeam();
        freshRandom();
        b_ = runningBattle();
        if (!b_) return nullptr;
        if (MonterObject* g = guard()) put(g, {-4000, -4000});
        for (int i = 0; i < b_->battlefield->foeUnits.count(); ++i) put(foe(i), {-3000 - 200.f * i, 3000});
        b_->battleState->playerShots.clear();
        b_->battleState->foeShots.clear();
        return b_;
    }

    // Not owned, and replaced by every quietBattle; null until the first one.
    play* b_ = nullptr;
};

// ---- hits ----------------------------------------------------------------------------

TEST_F(StepTest, OneShotHitsEveryUnitInItsBoxThatItDoesNotKill) {
    // Both sides follow the same rule: a hit that leaves its unit alive does not use up the shot
    // for the other units in the box during that pass.
    struct Case {
        const char* what;
        bool playerSide;
    };
    for (const Case& c : {Case{"character's shot on two foes", true}, Case{"foe's shot on the hero side", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(quietBattle());
        const eng::Vec2 at = centre();
        MonterObject* first = c.playerSide ? foe(0) : character();
        MonterObject* second = c.playerSide ? foe(1) : guard();
        MonterObject* outside = c.playerSide ? foe(2) : nullptr;
        // Size 3 makes a box of (3 + 1) * 20 = 80, so it reaches 40 to each side of its centre. An
        // offset of (20, 10) lies inside it, one of 200 far outside.
        put(first, at);
        put(second, at + eng::Vec2{20, 10});
        if (outside) put(outside, at + eng::Vec2{200, 0});
        const int hp1 = first->hp, hp2 = second->hp, hp3 = outside ? outside->hp : 0;
        standingShot(3, 7, at, c.playerSide, true, false);
        frames(1);
        EXPECT_EQ(first->hp, hp1 - 7);
        EXPECT_EQ(second->hp, hp2 - 7);
        if (outside) {
            EXPECT_EQ(outside->hp, hp3);
        }
        // Spent and taken off after the pass.
        EXPECT_EQ((c.playerSide ? b_->battleState->playerShots : b_->battleState->foeShots).count(), 0);
        // The list of shots to take off is emptied within the same frame, so nothing is left over
        // for the next pass.
        EXPECT_EQ(b_->battleState->removals.count(), 0);
    }
}

TEST_F(StepTest, AKillStopsTheShot) {
    ASSERT_TRUE(quietBattle());
    const eng::Vec2 at = centre();
    MonterObject* weak = foe(0);
    MonterObject* next = foe(1);
    // Both foes lie in the box, and the weak one comes first in the list. Its 5 hp do not survive
    // the 50 damage, and the kill ends the shot before it gets to the second foe.
    put(weak, at);
    put(next, at + eng::Vec2{10, 0});
    weak->hp = 5;
    const int nextHp = next->hp;
    const int exp = mainHero->exp;
    // Holds the unit past its removal from the field, as its level is still read below.
    eng::Ptr<MonterObject> keep(weak);
    standingShot(3, 50, at, true, true, false);
    frames(1);
    EXPECT_FALSE(b_->battlefield->foeUnits.contains(weak));
    EXPECT_EQ(next->hp, nextHp);
    EXPECT_EQ(b_->battlefield->foeUnits.count(), 2);
    EXPECT_GE(mainHero->exp, exp + weak->lv * 5);  // the character's shot earns
    EXPECT_EQ(count(effects(), "sound/die.ogg"), 1);
    EXPECT_EQ(b_->battleState->playerShots.count(), 0);
}

TEST_F(StepTest, AShotSpentOnAHostileHeroHitsNothingElseAndThePanelForgetsIt) {
    ASSERT_TRUE(quietBattle());
    const eng::Vec2 at = centre();
    MonterObject* rival = guard();
    ASSERT_TRUE(rival);
    // The hostile flag makes a unit of the hero list a target for shots of the player's side. It
    // shares its spot with foe(0), so only the order of the checks and the kill keep that foe
    // unhurt.
    rival->hostile = true;
    rival->hp = 3;
    put(rival, at);
    put(foe(0), at);
    const int foeHp = foe(0)->hp;
    // The panel points at the rival before it dies; without being cleared it would go on showing a
    // unit that has left the field.
    b_->targetPanel->setMonter(rival, true);
    eng::Ptr<MonterObject> keep(rival);
    standingShot(3, 10, at, true, true, false);
    frames(1);
    EXPECT_FALSE(b_->battlefield->heroUnits.contains(rival));
    EXPECT_EQ(b_->targetPanel->current, nullptr);
    EXPECT_EQ(foe(0)->hp, foeHp);
}

// ---- the end of the fight -------------------------------------------------------------

// The last foe of the battle, next to the unit that fights it; nothing else
// is left to come.
class LastFoe : public StepTest {
protected:
    // Emptying enemyTeam keeps further waves away, so the death of the one foe left decides the
    // battle. Call it after quietBattle, which fills the team again.
    MonterObject* lastFoeNear(MonterObject* fighter) {
        player().enemyTeam.clear();
        keepFoes(1);
        MonterObject* last = foe(0);
        last->hp = 20;
        last->upc1 = last->upc2 = 0;  // it cannot hurt
        put(fighter, centre());
        put(last, centre() + eng::Vec2{50, 0});
        return last;
    }
    // Frames until the battle ends; false when it never does.
    bool fightOut(int maxFrames) {
        // Advances one frame at a time, so that the caller looks at the state of the very frame in
        // which the battle ended. The callers' limit of 60 * 30 frames is 30 seconds of play.
        for (int i = 0; i < maxFrames && !b_->ended(); ++i) frames(1);
        return b_->ended();
    }
};

TEST_F(LastFoe, AGuardPostHerosFinalKillWinsWithoutExperienceOrReward) {
    ASSERT_TRUE(quietBattle());
    // The character stands far away, so the kill has to be the guard's. The values to compare are
    // read after the setup and before the fight, and the win with three stars must leave every one
    // of them as it was.
    put(character(), {-2000, -2000});
    guard()->upc1 = 1000;
    lastFoeNear(guard());
    const int exp = mainHero->exp, lv = mainHero->lv, gold = player().currentData->gold;
    const int items = player().ownedItems.count(), heroes = player().ownedHeroes.count();
    ASSERT_TRUE(fightOut(60 * 30));
    EXPECT_TRUE(player().battleWon);
    EXPECT_EQ(player().battleStars, 3);
    EXPECT_EQ(mainHero->exp, exp);
    EXPECT_EQ(mainHero->lv, lv);
    EXPECT_EQ(player().currentData->gold, gold);
    EXPECT_EQ(player().battleGold, 0);
    EXPECT_EQ(player().ownedItems.count(), items);
    EXPECT_EQ(player().ownedHeroes.count(), heroes);
    EXPECT_TRUE(b_->frozen());
    EXPECT_EQ(count(effects(), "sound/end.ogg"), 1);
    // The result comes on top 1.5 s later; the battle stays under it.
    EXPECT_EQ(probe(models::kResult), nullptr);
    wait(play::kEndDelay);
    EXPECT_NE(probe(models::kResult), nullptr);
    EXPECT_EQ(battle(), b_);
}

TEST_F(LastFoe, AnAutoCharactersKillEarnsExperienceAndAReward) {
    ASSERT_TRUE(quietBattle());
    // Without the guard only the character can make the kill. Kind 1 lets it fight on its own.
    b_->battlefield->removeHeroEp(guard());
    character()->unitKind = 1;
    character()->upc1 = 1000;
    MonterObject* last = lastFoeNear(character());
    const int lv = mainHero->lv;
    const int minGain = last->lv * 5;
    mainHero->exp = 0;
    const int gold = player().currentData->gold;
    const int items = player().ownedItems.count(), heroes = player().ownedHeroes.count();
    ASSERT_TRUE(fightOut(60 * 30));
    EXPECT_TRUE(player().battleWon);
    // A level-up takes the requirement off the experience, which may then be lower than the gain;
    // either sign proves that experience was earned.
    EXPECT_TRUE(mainHero->lv > lv || mainHero->exp >= minGain);
    // The reward may be gold, an item or a hero, depending on the roll, so an increase in one of
    // them is enough.
    const bool rewarded = player().currentData->gold > gold || player().ownedItems.count() > items ||
                          player().ownedHeroes.count() > heroes;
    EXPECT_TRUE(rewarded);
}

TEST_F(StepTest, DeathOfTheCharacterCostsExperienceAndEndsTheBattleLost) {
    struct Case {
        const char* what;
        bool hostileHeroShot;  // else a foe's shot
        int percent;
        int dieSounds;
        int level;  // 0: as it is
    };
    // The highest level a save may hold: its experience times the percentage
    // is past the int range.
    for (const Case& c : {Case{"hostile hero", true, 10, 1, 0}, Case{"foe", false, 5, 0, 0},
                          Case{"hostile hero at the highest level", true, 10, 1, valueranges::kLevel}}) {
        SCOPED_TRACE(c.what);
        // Dialog and recorded sounds of the previous round would otherwise satisfy or spoil the
        // checks of this one.
        control->removeChildByTag(GameControl::kDialogTag);
        auto& audio = dynamic_cast<eng::RecordingAudio&>(eng::Stage::get().audio());
        audio.events.clear();
        if (c.level) mainHero->lv = c.level;
        ASSERT_TRUE(quietBattle());
        const int need = control->getExp(mainHero->lv);
        // One point short of the next level leaves enough experience for the whole loss to show.
        // With a requirement of 270 and 5 percent, 13.5 is cut to 13, and 269 becomes 256.
        mainHero->exp = need - 1;
        put(character(), centre());
        // A hostile hero's shot travels among the player side's shots and reaches the character
        // only through hitsHero, whereas a foe's shot is on the other side and needs no such flag.
        standingShot(2, 1000000, centre(), c.hostileHeroShot, false, c.hostileHeroShot);
        frames(1);
        EXPECT_EQ(character()->hp, 0);
        EXPECT_EQ(mainHero->exp, need - 1 - static_cast<int>(static_cast<long long>(need) * c.percent / 100));
        EXPECT_NE(control->childByTag(GameControl::kDialogTag), nullptr);
        EXPECT_TRUE(b_->ended());
        EXPECT_FALSE(player().battleWon);
        EXPECT_EQ(player().battleStars, 1);
        EXPECT_EQ(count(effects(), "sound/die.ogg"), c.dieSounds);
        // Frozen: nothing runs any more, the result follows.
        const int exp = mainHero->exp;
        wait(play::kEndDelay);
        EXPECT_EQ(mainHero->exp, exp);
        EXPECT_NE(probe(models::kResult), nullptr);
    }
}

// ---- caps and flight -------------------------------------------------------------------

TEST_F(StepTest, AReadyUnitFiresOnlyUnderItsSidesCap) {
    struct Case {
        bool playerSide;
        int inFlight;
        int fired;
    };
    // A guard's single (rolls: wait, no critical, single); a foe's fan.
    const Case cases[] = {{true, 12, 1}, {true, 13, 0}, {false, 10, 3}, {false, 11, 0}};
    // The cap is compared with the shots already in flight, not with the total after firing. A foe
    // with 10 in the air still gets its whole fan of three out and ends at 13, while 11 hold it
    // back entirely.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playerSide) + " " + std::to_string(c.inFlight));
        ASSERT_TRUE(quietBattle());
        keepFoes(1);
        MonterObject* shooter = c.playerSide ? guard() : foe(0);
        MonterObject* aim = c.playerSide ? foe(0) : character();
        if (!c.playerSide) b_->battlefield->removeHeroEp(guard());
        put(aim, centre());
        put(shooter, centre() + eng::Vec2{60, 0});
        // Unmarked and with no wait left, the unit is ready to fire in the next frame. Firing
        // marks it; a unit held back by the cap stays unmarked.
        shooter->marked = false;
        shooter->wait = 0;
        // These shots only fill the count: they stand still, far from every unit, and live longer
        // than the case runs.
        for (int i = 0; i < c.inFlight; ++i) standingShot(0, 1, {-9000, -9000}, c.playerSide, false, false);
        // Rolls that a capped unit does not draw cannot reach the next round, as quietBattle
        // installs a new source.
        random->push({0.5f, 0.99f, 0.1f});
        frames(1);
        const auto& shots = c.playerSide ? b_->battleState->playerShots : b_->battleState->foeShots;
        EXPECT_EQ(shots.count(), c.inFlight + c.fired);
        EXPECT_EQ(shooter->marked, c.fired > 0);
    }
}

TEST_F(StepTest, AReturningShotFliesBackFortyFramesOnce) {
    ASSERT_TRUE(quietBattle());
    const eng::Vec2 start{-6000, -6000};
    FireObject* shot = b_->addFire(0, 1, 1, start, 90, true, true, 3, 5.0f, false, true, false);
    // The shot is still read after the battle has let go of it.
    eng::Ptr<FireObject> keep(shot);
    const float turn = shot->rotation();
    frames(3);
    EXPECT_NEAR(shot->position().x, start.x + 15, 1e-3);
    frames(1);  // out of life: it turns and flies back
    EXPECT_FALSE(shot->returns);
    EXPECT_EQ(shot->life, 40);
    EXPECT_NEAR(shot->position().x, start.x + 10, 1e-3);
    EXPECT_FLOAT_EQ(shot->rotation(), turn + 180);
    // The turning frame already moved it back from +15 to +10. Forty more frames at 5 each take
    // off 200, which gives -190; the shot is still listed then, and goes in the frame after its
    // life has run out.
    frames(40);
    ASSERT_TRUE(b_->battleState->playerShots.contains(shot));
    EXPECT_NEAR(shot->position().x, start.x - 190, 1e-3);
    frames(1);
    EXPECT_FALSE(b_->battleState->playerShots.contains(shot));
    EXPECT_EQ(shot->parent(), nullptr);
}

// ---- timers -------------------------------------------------------------------------------

TEST_F(StepTest, AutoPowerUpReplacesARunningBonusAndEndsClean) {
    ASSERT_TRUE(quietBattle());
    MonterObject* c = character();
    // Read before the first bonus. If the second were stacked on it, subtracting powerBonus once
    // would not give these values back.
    const int attack = c->upc1, magic = c->upc2;
    b_->addBuff(c, nullptr, false);  // a bonus runs already (a PP potion on Auto)
    c->unitKind = 1;
    b_->updatePp(100);
    frames(1);
    EXPECT_EQ(b_->battleState->pp, 20);
    EXPECT_EQ(c->powerTimer, 1000);
    EXPECT_EQ(c->upc1 - c->powerBonus, attack);
    EXPECT_EQ(c->upc2 - c->powerBonus, magic);
    c->unitKind = 0;  // stand still until the bonus ends
    frames(1000);
    EXPECT_EQ(c->upc1, attack);
    EXPECT_EQ(c->upc2, magic);
    EXPECT_FALSE(c->childByTag(BattleScene::kPowerAuraTag));
    // Once the bonus has ended, powerBonus holds a negative number from -3999 to -1000 and no
    // longer an amount that was added to the stats. Read it as a bonus only while powerTimer runs.
    EXPECT_LE(c->powerBonus, -1000);
    EXPECT_GT(c->powerBonus, -4000);
}

TEST_F(StepTest, DoubleExperienceCountdownAndTheSecondsRefill) {
    mainHero->timerice = kNow + 10;
    ASSERT_TRUE(quietBattle());
    struct Case {
        uint32_t left;
        const char* text;
    };
    // Minutes are not carried into hours: 3700 seconds are 61 * 60 + 40. Zero seconds left still
    // shows the label; only a time in the past, as set below, removes it.
    for (const Case& c : {Case{59, "00:59"}, Case{3700, "61:40"}, Case{0, "00:00"}}) {
        mainHero->timerice = kNow + c.left;
        b_->updateSecond(1);
        EXPECT_EQ(labelText(b_, BattleScene::kXexpLabelTag), c.text);
    }
    // Makes room for the refill to show: down to 50 each, then one second brings both to 51.
    b_->updateMp(-50);
    b_->updatePp(-50);
    mainHero->timerice = kNow - 1;
    b_->updateSecond(1);
    EXPECT_EQ(mainHero->timewater, 0u);
    EXPECT_FALSE(b_->childByTag(BattleScene::kXexpLabelTag));
    EXPECT_FALSE(b_->childByTag(BattleScene::kXexpIconTag));
    EXPECT_EQ(b_->battleState->mp, 51);
    EXPECT_EQ(b_->battleState->pp, 51);
    // Scheduled: a second of frames gives one more of each.
    frames(60);
    EXPECT_EQ(b_->battleState->mp, 52);
}

TEST_F(StepTest, AHealingBuffTicksEveryFiftyFramesThenEndsWithItsAura) {
    ASSERT_TRUE(quietBattle());
    MonterObject* c = character();
    eng::Ptr<SkillObject> heal = SkillObject::create();
    heal->id = 40;
    heal->type = 2;
    heal->upc1 = 6;
    heal->upc2 = 100;  // 100 + 50 + 10 frames
    heal->upc3 = 10;
    // Low enough that no tick is cut off at the maximum.
    c->hp = 100;
    b_->addBuff(c, heal.get(), false);
    const int start = c->hp;  // the first heal comes at once
    EXPECT_EQ(c->buffTimer, 160);
    frames(9);
    EXPECT_EQ(c->hp, start);
    frames(1);  // 150 frames left
    EXPECT_EQ(c->hp, start + 10);
    EXPECT_EQ(b_->hpBar->value, start + 10);
    // Ticks fall where the timer reads 150, 100, 50 and 0, so after all 160 frames four of them
    // have given 40. The buff and its aura last through the tick at 0 and end one frame later.
    frames(150);
    EXPECT_EQ(c->hp, start + 40);
    EXPECT_TRUE(c->childByTag(BattleScene::kBuffAuraTag));
    frames(1);
    EXPECT_EQ(c->buffType, 0);
    EXPECT_FALSE(c->childByTag(BattleScene::kBuffAuraTag));
}

TEST_F(StepTest, ARivalWhoseTimeIsUpLeavesAndTheUnitsAfterItWait) {
    ASSERT_TRUE(quietBattle());
    MapClassPlay& f = *b_->battlefield;
    MonterObject* rival = guard();
    rival->unitKind = 2;
    rival->lifetime = 0;
    rival->nameId = 5;
    // Emptied so that the name id given back by the leaving rival is the only entry.
    f.nameIds.clear();
    // A unit after it in the list would roam this frame.
    eng::Ptr<MonterObject> after(f.addHero(nullptr, nullptr, nullptr, {-5000, -5000}));
    after->unitKind = 10;
    after->moveTimer = 3;
    b_->targetPanel->setMonter(rival, true);
    eng::Ptr<MonterObject> keep(rival);
    frames(1);
    EXPECT_FALSE(f.heroUnits.contains(rival));
    EXPECT_EQ(b_->targetPanel->current, nullptr);
    EXPECT_EQ(f.nameIds, std::vector<int>{5});
    // The removal changes the list being walked, and the pass stops there: the unit behind the
    // rival keeps its timer at 3 for this frame and counts on in the next.
    EXPECT_EQ(after->moveTimer, 3);
    frames(1);
    EXPECT_EQ(after->moveTimer, 2);
}

TEST_F(StepTest, BattlesLeaveTheCitysPositionAlone) {
    player().currentData->__x = 321;
    player().currentData->__y = 123;
    ASSERT_TRUE(quietBattle());
    // The character has to stand somewhere else, or a battle that wrote its position into the save
    // could go unnoticed.
    put(character(), centre() + eng::Vec2{7, 9});
    frames(5);
    EXPECT_EQ(player().currentData->__x, 321);
    EXPECT_EQ(player().currentData->__y, 123);
}

}  // namespace
