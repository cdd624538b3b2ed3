/*
 * Checks the battle scene as a player would meet it: build, first wave, attacks, counters, kill
 * rewards, recruit popup and lookups. A test arranges the player's record and owned heroes first,
 * then gets a scene from openBattle, or from runningBattle when it needs the fight under way, and
 * calls the scene's own methods. Results are read back from the field's units, the shot lists, the
 * labels and bars, and the recorded saves. The player's record outlives a battle, so loops that
 * build several scenes remove the battle model before the next build. Scripted random draws form a
 * queue, which makes their order part of each expected result.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battle/BattleFixture.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/field/MapClassPlay.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/save/SaveFiles.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneClass.h"

namespace {

// ---- the build -------------------------------------------------------------------

TEST_F(BattleTest, OnlyTheFedGuardPostHeroJoinsAndEveryoneCarriesTheCard) {
    // Off duty, out of water, or an avatar: out. Fed until this very second: in.
    ownHero(4, 0, kNow + 60, kNow + 60);
    // The last time lies one second in the past. That alone keeps this hero out, although the
    // other time still has a minute left.
    ownHero(5, 5, kNow + 60, kNow - 1);
    // Post and both times would qualify this one; the id beyond kOrdinaryHeroes is what excludes
    // it.
    ownHero(kOrdinaryHeroes + 2, 3, kNow + 60, kNow + 60);
    // Both times equal kNow, so the build has to count equality as still running. A strict
    // comparison would drop this hero and leave two units instead of three.
    HeroObject* justFed = ownHero(8, 6, kNow, kNow);
    play* b = openBattle();
    ASSERT_TRUE(b);
    MapClassPlay& field = *b->battlefield;
    // The character, fedHero and justFed. Their order matters too: the character takes index 0 and
    // the guards follow.
    ASSERT_EQ(field.heroUnits.count(), 3);
    EXPECT_EQ(field.heroUnits.atInt(2)->typeId, justFed->id);
    MonterObject* character = field.mainUnit;
    ASSERT_EQ(field.heroUnits.atInt(0), character);
    MonterObject* guard = field.heroUnits.atInt(1);
    EXPECT_EQ(guard->typeId, fedHero->id);
    // Two owned records can share one id, so the unit has to carry the record's hoid as well as
    // its type.
    EXPECT_EQ(guard->hoid, fedHero->hoid);
    // Stats of the record plus those of the VIP card.
    EXPECT_EQ(character->upc1, mainHero->upc1 + 5);
    EXPECT_EQ(character->upc3, mainHero->upc3 + 50);
    EXPECT_EQ(guard->upc1, fedHero->upc1 + 5);
    EXPECT_EQ(guard->upc3, fedHero->upc3 + 50);
    // Both counters start full: 100 is also the ceiling that updateMp and updatePp keep.
    EXPECT_EQ(b->battleState->mp, 100);
    EXPECT_EQ(b->battleState->pp, 100);
    EXPECT_EQ(b->battleState->waveCount, 3);
}

TEST_F(BattleTest, WithoutAnActiveCardNobodyGetsABonus) {
    for (int vip : {0, 4242}) {  // none, and one that names no owned item
        SCOPED_TRACE(vip);
        // The card is looked at while the battle is built, so it must be set before openBattle;
        // hence a new scene for each value.
        player().currentData->vip = vip;
        control->removeModel(models::kBattle);
        play* b = openBattle();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->battlefield->mainUnit->upc1, mainHero->upc1);
        EXPECT_EQ(b->battlefield->heroUnits.atInt(1)->upc1, fedHero->upc1);
    }
}

TEST_F(BattleTest, DoubleExperienceMarkKeepsAnExpiryOfNow) {
    struct Case {
        uint32_t expiry;
        bool runs;
    };
    // The mark runs while the expiry is not yet past: kNow - 1 is over, kNow itself still counts,
    // and 0 stands for no expiry at all.
    for (const Case& c : {Case{kNow - 1, false}, Case{kNow, true}, Case{kNow + 90, true}, Case{0, false}}) {
        SCOPED_TRACE(c.expiry);
        mainHero->timerice = c.expiry;
        // 7 is neither possible outcome, so the build has to write this field in both cases. One
        // that merely set it to 1 when the bonus runs would leave the 7 behind.
        mainHero->timewater = 7;
        control->removeModel(models::kBattle);
        play* b = openBattle();
        ASSERT_TRUE(b);
        EXPECT_EQ(mainHero->timewater, c.runs ? 1u : 0u);
        EXPECT_EQ(b->childByTag(BattleScene::kXexpIconTag) != nullptr, c.runs);
        EXPECT_EQ(b->childByTag(BattleScene::kXexpLabelTag) != nullptr, c.runs);
    }
}

TEST_F(BattleTest, CameraIsClampedAtBuild) {
    // Whatever post the character draws, the map still covers the screen.
    int clamped = 0;
    // The post is drawn at random, so several builds are needed to meet both central posts and
    // posts near an edge.
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        control->removeModel(models::kBattle);
        play* b = openBattle();
        ASSERT_TRUE(b);
        MapClassPlay& f = *b->battlefield;
        const eng::Size size = f.container->contentSize();
        const eng::Vec2 at = f.mainUnit->position();
        // The container is placed so that the character lands on (400, 240), the middle of the 800
        // x 480 screen. On a 1000 x 500 map a character at (500, 250) gives (400, 240), while one
        // at (100, 250) gives 800 for x, which the clamp may then pull back to maxX.
        const int rawX = int(size.w / 2 - at.x + 400), rawY = int(size.h / 2 - at.y + 240);
        const int wantX = std::clamp(rawX, f.minX, f.maxX);
        const int wantY = std::clamp(rawY, f.minY, f.maxY);
        // The whole condition is evaluated before the addition, so a run adds one at most, even
        // when both axes were clamped.
        clamped += wantX != rawX || wantY != rawY;
        EXPECT_EQ(f.cameraX, wantX);
        EXPECT_EQ(f.cameraY, wantY);
        EXPECT_EQ(f.container->position(), eng::Vec2(float(wantX), float(wantY)));
    }
    EXPECT_GT(clamped, 0);  // some posts lie nearer an edge than half the screen
}

TEST_F(BattleTest, EveryBattleCountsItsGoldFromNothing) {
    play* b = openBattle();
    ASSERT_TRUE(b);
    // The battle's own count restarts at zero, while currentData->gold keeps the running total.
    EXPECT_EQ(player().battleGold, 0);
    EXPECT_EQ(labelText(b, BattleScene::kGoldTag), "+0");
    EXPECT_EQ(labelText(b, BattleScene::kLevelTag), "3");
    // The first gold of this battle shows only itself.
    random->push({0.95f, 0.2f});  // no recruit (five heroes), k 7: no item, gold int(0.2 * 5 + 5)
    // With these two the player owns five heroes, so the recruit check takes no draw and 0.95 goes
    // straight to the item roll: int(0.95 * 8) is 7, which names no item. The 0.2 is then left for
    // the gold.
    ownHero(5, 0, 0, 0);
    ownHero(6, 0, 0, 0);
    b->updateItem(player().enemyTeam.front());
    EXPECT_EQ(player().battleGold, 6);
    EXPECT_EQ(labelText(b, BattleScene::kGoldTag), "+6");
    // The total held 100 before the kill; the same 6 is added here and to battleGold.
    EXPECT_EQ(player().currentData->gold, 106);
}

TEST_F(BattleTest, PortraitNeverReacts) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    auto* menu = dynamic_cast<eng::Menu*>(b->childByTag(BattleScene::kMenuTag));
    ASSERT_TRUE(menu);
    // The entries are picked by position below, so the count is checked before indexing.
    ASSERT_EQ(menu->childCount(), 4);
    auto* portrait = dynamic_cast<eng::MenuItem*>(menu->children()[1].get());
    ASSERT_TRUE(portrait);
    EXPECT_FALSE(portrait->enabled());
    // Switching off and on again is the risky path: a setEnable(true) that woke each menu entry
    // would turn the portrait into a live button.
    b->setEnable(false);
    b->setEnable(true);
    EXPECT_FALSE(portrait->enabled());
    // A neighbouring entry did come back, so the portrait is off by itself and not because the
    // whole menu stayed disabled.
    EXPECT_TRUE(dynamic_cast<eng::MenuItem*>(menu->children()[2].get())->enabled());
}

TEST_F(BattleTest, FirstWaveEntersHalfASecondAfterTheBuild) {
    play* b = openBattle();
    ASSERT_TRUE(b);
    // Under the mask: no input, nothing scheduled.
    EXPECT_TRUE(b->childByTag(BattleScene::kMaskTag));
    EXPECT_FALSE(b->touchEnabled());
    EXPECT_EQ(b->battleState->wave, 0);
    // The two waits bracket the half second: nothing at 0.45 s, the first wave at 0.55 s.
    wait(0.45);
    EXPECT_EQ(b->battleState->wave, 0);
    wait(0.1);
    EXPECT_FALSE(b->childByTag(BattleScene::kMaskTag));
    EXPECT_EQ(b->battleState->wave, 1);
    EXPECT_TRUE(b->frozen());  // the wave's entry holds the fight
    // The wave's three foes come in a second later and the fight goes on 1.5 s after that.
    wait(play::kWaveStepDelay);
    EXPECT_EQ(b->battlefield->foeUnits.count(), 3);
    // Foes leave enemyTeam as they enter the field, so what remains here is the later waves. A
    // test that builds another battle has to refill the team.
    EXPECT_EQ(player().enemyTeam.count(), 6);
    for (int i = 0; i < player().enemyTeam.count(); ++i) EXPECT_GT(player().enemyTeam.atInt(i)->wait, 1);
    auto* gauge = dynamic_cast<RuneClass*>(b->childByTag(BattleScene::kWaveGaugeTag));
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->value, 1);
    auto* star = dynamic_cast<eng::Sprite*>(gauge->childByTag(67));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->frameName(), "mvstarsmall.png");
    // The foes' arrival does not release the fight. The freeze lasts until the second delay has
    // passed as well, so the player cannot act on a wave that is still coming in.
    EXPECT_TRUE(b->frozen());
    wait(play::kWaveResumeDelay);
    EXPECT_FALSE(b->frozen());
    // Touch, keypad and the scene's own flag have to come back together; with one left off, the
    // battle would run but ignore part of the input.
    EXPECT_TRUE(b->touchEnabled());
    EXPECT_TRUE(b->keypadEnabled());
    EXPECT_TRUE(b->enabled);
}

TEST_F(BattleTest, MapWithoutGuardPostsStartsTheCharacterAtItsCentre) {
    // A 20 x 10 tile map whose layers are all empty.
    const std::string mapDir = dir + "/assets/map";
    // An output file stream does not create missing folders, so the directory has to exist before
    // the map is written.
    std::filesystem::create_directories(mapDir);
    std::string empty;
    // 200 cells for 20 x 10 tiles, joined by commas with none in front of the first.
    for (int i = 0; i < 200; ++i) empty += i ? ",0" : "0";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the battle reads the map.
    std::ofstream(mapDir + "/mapplaybg_9.tmx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"20\" height=\"10\" "
           "tilewidth=\"50\" tileheight=\"50\" infinite=\"0\">\n"
           " <tileset firstgid=\"1\" name=\"battletiles\" tilewidth=\"50\" tileheight=\"50\" tilecount=\"64\" "
           "columns=\"8\"><image source=\"battletiles.png\" width=\"400\" height=\"400\"/></tileset>\n"
        << " <layer id=\"1\" name=\"Ground\" width=\"20\" height=\"10\"><data encoding=\"csv\">" << empty
        << "</data></layer>\n"
        << " <layer id=\"2\" name=\"Main\" width=\"20\" height=\"10\"><data encoding=\"csv\">" << empty
        << "</data></layer>\n"
        << " <layer id=\"3\" name=\"Unmain\" width=\"20\" height=\"10\"><data encoding=\"csv\">" << empty
        << "</data></layer>\n"
        << " <layer id=\"4\" name=\"Object\" width=\"20\" height=\"10\"><data encoding=\"csv\">" << empty
        << "</data></layer>\n</map>\n";
    // Both roots are needed: dir holds the map written above, and the other assets of the scene
    // come from ZENDRA_ASSETS. They must be set before openBattle, which loads the map.
    eng::Stage::get().files().setAssetRoots({dir + "/assets", ZENDRA_ASSETS});
    // The index selects the map by the number in its file name, here mapplaybg_9.tmx.
    player().battleMapIndex = 9;
    play* b = openBattle();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->battlefield->mainUnit);
    // Half of the map's pixel size: 20 * 50 / 2 is 500 and 10 * 50 / 2 is 250.
    EXPECT_EQ(b->battlefield->mainUnit->position(), eng::Vec2(500, 250));
    EXPECT_EQ(b->battlefield->heroUnits.count(), 1);  // the fed hero finds no post
}

// ---- combat rules on the field -------------------------------------------------------

TEST_F(BattleTest, ShotSkillWithoutATargetFliesAlongThePad) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MapClassPlay& f = *b->battlefield;
    // With no foe to aim at, the pad's direction decides where the shots go.
    f.foeUnits.clear();
    b->pad->degrees = 90;
    MonterObject* character = f.mainUnit;
    SkillObject* skill = player().skillCatalogue.atInt(40);  // type 1, not the avatar's first skill
    // Shots fired while the battle was starting would otherwise be counted with the fan.
    b->battleState->playerShots.clear();
    b->addSkill(character, skill);
    const eng::RefList<FireObject>& shots = b->battleState->playerShots;
    ASSERT_EQ(shots.count(), 3);  // the fan
    // Without a target the attack sum is halved in whole numbers before the skill's share is
    // added: a sum of 25 gives 12. An aimed shot keeps the full sum, as the nearest-foe test
    // shows.
    const int want = (character->upc1 + character->upc2) / 2 + skill->upc1;
    // The pad's 90 degrees in the middle and 15 degrees to either side.
    const int angles[3] = {75, 90, 105};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FireObject* s = shots.atInt(i);
        EXPECT_EQ(s->damage, want);
        EXPECT_EQ(s->fireType, skill->id);
        EXPECT_EQ(s->life, 75);
        EXPECT_TRUE(s->byPlayer);
        EXPECT_FALSE(s->hitsHero);
        // Angles are measured from straight up, so the sine belongs to x and the cosine to y. At
        // 90 degrees the shot moves by (5.5, 0). The factor converts degrees to radians.
        EXPECT_NEAR(s->vx, std::sin(angles[i] * 0.017453292) * 5.5, 1e-4);
        EXPECT_NEAR(s->vy, std::cos(angles[i] * 0.017453292) * 5.5, 1e-4);
        EXPECT_EQ(s->contentSize(), eng::Size(20, 20));
        // Shots hang in the map container like the units, so they share its coordinates and move
        // along with the camera.
        EXPECT_EQ(s->parent(), f.container);
    }
    EXPECT_EQ(b->battleState->foeShots.count(), 0);
}

// Attack stats at the top of the int range: the shot without a target, plain
// or with a skill, carries the top of the range instead of overflowing.
TEST_F(BattleTest, AnAttackWithoutATargetAtTheTopOfTheRangeStaysThere) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    b->battlefield->foeUnits.clear();
    MonterObject* character = b->battlefield->mainUnit;
    // Adding the two as plain int would overflow, which is undefined in C++. The true sum halved
    // is exactly INT_MAX, and the skill's share then comes on top, so the result has to be capped
    // as well as computed in a wider type.
    character->upc1 = INT_MAX;
    character->upc2 = INT_MAX;
    // The cast gives both entries the same type; a bare nullptr beside a SkillObject pointer would
    // leave the list's element type undeducible. The null entry is the plain attack.
    for (SkillObject* skill : {static_cast<SkillObject*>(nullptr), player().skillCatalogue.atInt(40)}) {
        SCOPED_TRACE(skill ? "fan skill" : "plain attack");
        b->battleState->playerShots.clear();
        b->addSkill(character, skill);
        // An empty list would let the loop below pass without checking a single shot.
        ASSERT_FALSE(b->battleState->playerShots.empty());
        for (FireObject* s : b->battleState->playerShots) EXPECT_EQ(s->damage, INT_MAX);
    }
}

TEST_F(BattleTest, AttackAimsAtTheNearestFoeAndTheAvatarsFirstSkillFiresAPair) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MapClassPlay& f = *b->battlefield;
    // The search below starts from the front unit, so there must be at least one foe.
    ASSERT_GE(f.foeUnits.count(), 1);
    MonterObject* character = f.mainUnit;
    MonterObject* nearest = f.foeUnits.front();
    for (int i = 0; i < f.foeUnits.count(); ++i)
        if ((f.foeUnits.atInt(i)->position() - character->position()).length() <
            (nearest->position() - character->position()).length())
            nearest = f.foeUnits.atInt(i);
    // With both of these at zero the foe takes nothing off the damage, and the expected value is
    // the plain sum of the character's two attack stats.
    nearest->upc4 = 0;
    nearest->upc5 = 0;
    character->upc7 = 0;  // never a critical hit
    b->battleState->playerShots.clear();
    b->addSkill(character, nullptr);
    ASSERT_EQ(b->battleState->playerShots.count(), 1);
    FireObject* shot = b->battleState->playerShots.front();
    EXPECT_EQ(shot->damage, character->upc1 + character->upc2);
    EXPECT_EQ(shot->fireType, character->typeId);
    EXPECT_EQ(shot->life, 60);
    // It flies towards the foe (the aim is whole degrees).
    const eng::Vec2 d = nearest->position() - character->position();
    // Dot product over the product of the lengths, the cosine between flight and target direction.
    // 0.999 allows about 2.5 degrees, enough for an aim rounded to whole degrees but not for a
    // shot at another bearing.
    const double cosine = (shot->vx * d.x + shot->vy * d.y) / (d.length() * std::hypot(shot->vx, shot->vy));
    EXPECT_GT(cosine, 0.999);

    // The avatar's first skill (entry 10's km1) fires the pair.
    b->battleState->playerShots.clear();
    // km1 counts from 1 and the catalogue from 0, hence the subtraction; entry 10 likewise sits at
    // index 9.
    b->addSkill(character, player().skillCatalogue.atInt(player().heroCatalogue.atInt(9)->km1 - 1));
    ASSERT_EQ(b->battleState->playerShots.count(), 2);
    EXPECT_EQ(b->battleState->playerShots.front()->life, 70);
    // With a target in reach the sum is not halved; the skill adds its 7 to the full value.
    EXPECT_EQ(b->battleState->playerShots.front()->damage, character->upc1 + character->upc2 + 7);
}

TEST_F(BattleTest, SkillBuffAndPowerUpShowTheirAuras) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MonterObject* character = b->battlefield->mainUnit;
    const int attack = character->upc1;
    // A null skill means the power-up, which has its own aura and timer and can stand beside a
    // skill buff.
    b->addBuff(character, nullptr, false);
    EXPECT_TRUE(character->childByTag(BattleScene::kPowerAuraTag));
    EXPECT_EQ(character->powerTimer, 1000);
    EXPECT_GT(character->upc1, attack);

    eng::Ptr<SkillObject> guard = SkillObject::create();
    guard->id = 30;
    guard->type = 2;
    guard->upc1 = 4;  // defence
    guard->upc2 = 100;
    guard->upc3 = 50;
    // Read before the first buff, so that the check below sees whether the bonus was applied once
    // or twice.
    const int defence = character->upc4;
    b->addBuff(character, guard.get(), false);
    b->addBuff(character, guard.get(), false);  // replaces: the old one ends first
    // If the second call did not take the first bonus back, this would be defence + 100.
    EXPECT_EQ(character->upc4, defence + 50);
    EXPECT_EQ(character->buffTimer, 100 + 50 + 10);
    auto* aura = dynamic_cast<eng::Armature*>(character->childByTag(BattleScene::kBuffAuraTag));
    ASSERT_TRUE(aura);
    EXPECT_EQ(aura->name(), "buff_10");
    // childByTag hands back a single node, so a leftover aura would go unnoticed there; counting
    // the children reveals it.
    int auras = 0;
    for (const auto& c : character->children()) auras += c->tag() == BattleScene::kBuffAuraTag;
    EXPECT_EQ(auras, 1);
}

// ---- counters ----------------------------------------------------------------------

TEST_F(BattleTest, CountersStayInTheirRangesAndShowOnTheBars) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    MonterObject* character = b->battlefield->mainUnit;
    struct Case {
        int delta, hp;
    };
    const int max = character->upc3;
    // The cases build on each other, so their order matters. From full health, -100 leaves max -
    // 100, +1000 stops at max, twice the maximum off stops at 0 instead of going negative, and +5
    // counts up from that 0.
    for (const Case& c : {Case{-100, max - 100}, Case{1000, max}, Case{-2 * max, 0}, Case{5, 5}}) {
        SCOPED_TRACE(c.delta);
        b->updateHp(c.delta);
        EXPECT_EQ(character->hp, c.hp);
        EXPECT_EQ(b->hpBar->value, c.hp);
        // The same value is shown twice, on the scene's bar and on the gauge attached to the unit;
        // both have to follow.
        auto* bar = dynamic_cast<RuneClass*>(character->childByTag(BattleScene::kUnitGaugeTag));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->value, c.hp);
    }
    // Again a running sequence: 100 - 30 is 70, 70 + 50 is cut to 100, -500 stops at 0, and +1
    // gives 1. Clamping happens at each step, so the surplus of one change is not owed to the
    // next.
    for (auto [delta, want] : std::vector<std::pair<int, int>>{{-30, 70}, {50, 100}, {-500, 0}, {1, 1}}) {
        b->updateMp(delta);
        b->updatePp(delta);
        EXPECT_EQ(b->battleState->mp, want);
        EXPECT_EQ(b->battleState->pp, want);
        EXPECT_EQ(b->mpBar->value, want);
        EXPECT_EQ(b->ppBar->value, want);
    }
}

TEST_F(BattleTest, ExperienceGivesOneLevelPerGainAndNeverDoublesALoss) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    const int need3 = control->getExp(3), need4 = control->getExp(4);
    mainHero->exp = 0;
    // Starting from 0, this pays need3 for level 4 and leaves need4 + 10. That would cover another
    // level, but one call raises the level once at most.
    b->updateExp(need3 + need4 + 10);  // enough for two levels
    EXPECT_EQ(mainHero->lv, 4);
    EXPECT_EQ(mainHero->exp, need4 + 10);
    EXPECT_EQ(b->expBar->max, need4);
    EXPECT_EQ(b->expBar->value, need4);  // the bar stops at its end
    EXPECT_EQ(labelText(b, BattleScene::kLevelTag), "4");
    // need4 + 10 + 1 less need4 leaves 11.
    b->updateExp(1);  // the rest finishes level 4 with the next gain
    EXPECT_EQ(mainHero->lv, 5);
    EXPECT_EQ(mainHero->exp, 11);

    // This has to be set after the build, which overwrites the field from the expiry time.
    mainHero->timewater = 1;  // double experience runs
    mainHero->exp = 100;
    // A loss is taken at face value: 100 - 30 is 70, where doubling would give 40.
    b->updateExp(-30);
    EXPECT_EQ(mainHero->exp, 70);
    // Experience stops at 0 and the level already reached is kept.
    b->updateExp(-1000);
    EXPECT_EQ(mainHero->exp, 0);
    EXPECT_EQ(mainHero->lv, 5);
    // A gain is doubled: 2 * 5 is 10.
    b->updateExp(5);
    EXPECT_EQ(mainHero->exp, 10);
}

// ---- kill rewards ------------------------------------------------------------------

TEST_F(BattleTest, RecruitGrantsTheFoesHeroSavesAtOnceAndShowsThePopup) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    player().ownedHeroes.removeAt(2);  // two owned heroes: every kill recruits
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = 2;  // already owned: a second record
    b->updateItem(foe.get());
    ASSERT_EQ(player().ownedHeroes.count(), 3);
    EXPECT_EQ(player().ownedHeroes.back()->id, 2);
    EXPECT_EQ(saveSets.back(), RecordingSaves::whole()) << "the character's whole set, as one";
    for (int tag = BattleScene::kPopupMaskTag; tag <= BattleScene::kPopupMenuTag; ++tag)
        EXPECT_TRUE(b->childByTag(tag)) << tag;
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(b->childByTag(BattleScene::kPopupBannerTag))->frameName(), "mvnewone.png");
    EXPECT_EQ(labelText(b, BattleScene::kPopupNameTag), "hero2");
    ASSERT_TRUE(b->infoList);
    HeroObject* recruit = player().ownedHeroes.back();
    int nonZero = 0;
    for (int v : {recruit->upc1, recruit->upc2, recruit->upc3, recruit->upc4, recruit->upc5, recruit->upc6,
                  recruit->upc7, recruit->upc8})
        nonZero += v != 0;
    EXPECT_EQ(b->infoList->items.count(), nonZero);  // a row for every stat but the zero ones
    // At least one stat is zero here, so the rule that leaves out zero rows is really exercised.
    EXPECT_LT(nonZero, 8);
    EXPECT_EQ(player().battleGold, 0);  // no gold with a recruit

    // Receive closes the popup; the running battle takes input again.
    b->setEnable(false);
    auto* menu = b->childByTag(BattleScene::kPopupMenuTag);
    // A tap on the node goes through the button itself, so its wiring to the callback is covered
    // too.
    eng::Stage::get().tapNode(menu->children()[0].get());
    for (int tag = BattleScene::kPopupMaskTag; tag <= BattleScene::kPopupMenuTag; ++tag)
        EXPECT_FALSE(b->childByTag(tag)) << tag;
    EXPECT_TRUE(b->enabled);
}

// What a kill right after a recruit leaves on disk: the recruit with the drop
// and the gold won before it, the files agreeing with the game.
TEST_F(BattleTest, ARecruitIsSavedWithWhatTheBattleWonBeforeIt) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    // Real files replace the recorder from here on. This must precede the first kill, since the
    // test reads what reaches the disk.
    control->setSaveFiles(std::make_unique<SaveFiles>());
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = 5;
    // 0.5 is not below 0.1, so nobody joins. int(0.13 * 8) is 1, the first item family, and 0.5
    // gives 50, too high to raise the item.
    random->push({0.5f, 0.13f, 0.5f});  // three owned, 0.5: no recruit; an item drops
    b->updateItem(foe.get());
    // Taken after the drop and before the recruit, so the item file must contain the dropped piece
    // to match.
    const int items = player().ownedItems.count();
    random->push(0.05f);  // joins below 0.1
    b->updateItem(foe.get());
    ASSERT_EQ(player().ownedHeroes.count(), 4);
    // Counts the rows of a save file, the "a" elements under its "at" root.
    const auto rows = [&](const std::string& name) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file((dir + "/" + name).c_str())) << name;
        const auto all = doc.child("at").children("a");
        return static_cast<int>(std::distance(all.begin(), all.end()));
    };
    EXPECT_EQ(rows(SaveFiles::heroFile(1)), 4);
    EXPECT_EQ(rows(SaveFiles::itemFile(1)), items) << "the drop before the recruit";
    pugi::xml_document slots;
    ASSERT_TRUE(slots.load_file((dir + "/" + SaveFiles::kSlotFile).c_str()));
    const pugi::xml_node row = slots.child("at").find_child_by_attribute("a", "id", "1");
    EXPECT_EQ(row.attribute("gold").as_int(), player().currentData->gold);
    EXPECT_EQ(row.attribute("lv").as_int(), mainHero->lv);
}

TEST_F(BattleTest, TheNewHeroPopupShowsItsTitleOnScreenClearOfTheBannerAndLeavesAutoTappable) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    player().ownedHeroes.removeAt(2);
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = 4;
    b->updateItem(foe.get());
    wait(0.6);  // the icon and the name have come in
    for (int tag : {BattleScene::kPopupTypeTag, BattleScene::kPopupNameTag}) {
        ASSERT_TRUE(b->childByTag(tag)) << tag;
        const eng::Rect r = b->childByTag(tag)->worldBoundingBox();
        EXPECT_GE(r.x, 0) << tag;
        EXPECT_GE(r.y, 0) << tag;
        EXPECT_LE(r.x + r.w, 800) << tag;
        EXPECT_LE(r.y + r.h, 480) << tag;
    }
    ASSERT_TRUE(b->infoList);
    const eng::Rect list = b->infoList->tableView->worldBoundingBox();
    const eng::Rect banner = b->childByTag(BattleScene::kPopupBannerTag)->worldBoundingBox();
    // y grows upwards, so the list's top edge has to stay at or below the banner's bottom edge.
    EXPECT_LE(list.y + list.h, banner.y) << "the stat list reaches into the NEW banner";

    // The Auto button beside the stat list answers while the popup stands.
    ASSERT_EQ(b->battlefield->mainUnit->unitKind, 0);
    auto* menu = dynamic_cast<eng::Menu*>(b->childByTag(BattleScene::kMenuTag));
    const eng::Rect autoButton = menu->children().front()->worldBoundingBox();
    EXPECT_LE(list.x + list.w, autoButton.x) << "the stat list lies over the Auto button";
    // A tap at screen coordinates goes to whatever lies on top there, so a popup node covering the
    // button would swallow it. Tapping the node directly would not show that.
    eng::Stage::get().tap({740, 280});
    EXPECT_EQ(b->battlefield->mainUnit->unitKind, 1);
    EXPECT_TRUE(b->childByTag(BattleScene::kPopupMenuTag)) << "the popup waits for Receive";

    // Receive stands beside the direction pad and the stat list, not on them.
    auto* popupMenu = dynamic_cast<eng::Menu*>(b->childByTag(BattleScene::kPopupMenuTag));
    ASSERT_TRUE(popupMenu && b->pad && b->pad->base);
    const eng::Rect receive = popupMenu->children().front()->worldBoundingBox();
    EXPECT_FALSE(receive.intersects(b->pad->base->worldBoundingBox())) << "Receive lies over the pad";
    EXPECT_LE(receive.x + receive.w, list.x) << "Receive lies over the stat list";
}

TEST_F(BattleTest, EveryRecruitSavesAndANewPopupReplacesTheOpenOne) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    player().ownedHeroes.removeAt(2);
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = 5;
    b->updateItem(foe.get());  // two owned: joins without a draw
    random->push(0.05f);       // three owned: joins below 0.1
    foe->typeId = 6;
    b->updateItem(foe.get());
    ASSERT_EQ(player().ownedHeroes.count(), 4);
    EXPECT_EQ(player().ownedHeroes.atInt(2)->id, 5);
    EXPECT_EQ(player().ownedHeroes.atInt(3)->id, 6);
    // One hero save for each recruit and one set for each: the second is written at its own kill,
    // not held back because a popup is already open.
    EXPECT_EQ(std::count(saves.begin(), saves.end(), "hero"), 2);
    EXPECT_EQ(saveSets.size(), 2u);
    // One popup, showing the last recruit.
    for (int tag = BattleScene::kPopupMaskTag; tag <= BattleScene::kPopupMenuTag; ++tag) {
        // Looking a tag up would succeed with two popups stacked as well, so the nodes are
        // counted.
        int n = 0;
        for (const auto& c : b->children()) n += c->tag() == tag;
        EXPECT_EQ(n, 1) << tag;
    }
    EXPECT_EQ(labelText(b, BattleScene::kPopupNameTag), "hero6");
    // Four owned: 0.05 is not below 0.05, so an item drops instead.
    random->push({0.05f, 0.13f, 0.5f});
    b->updateItem(foe.get());
    EXPECT_EQ(player().ownedHeroes.count(), 4);
    EXPECT_EQ(player().ownedItems.back()->id, 1);
}

TEST_F(BattleTest, BuildAndBanner) {
    play* b = openBattle();
    ASSERT_TRUE(b);
    // Built whole: the scene menu over everything, the wave gauge, and the
    // opening mask whose fade starts the fight.
    ASSERT_TRUE(b->childByTag(BattleScene::kMenuTag));
    EXPECT_EQ(b->childByTag(BattleScene::kMenuTag)->localZ(), 200);
    EXPECT_TRUE(b->childByTag(BattleScene::kWaveGaugeTag));
    EXPECT_TRUE(b->childByTag(BattleScene::kMaskTag));
    // The cast to a reference throws if the host is not the recording one, so the test fails here
    // rather than on a bad pointer.
    auto& host = dynamic_cast<eng::RecordingHostBridge&>(eng::host());
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "removeAds"), host.calls.end());
    // The title banner shows text 10, then leaves after its 4 s.
    eng::Node* banner = nullptr;
    for (const auto& c : b->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->frameName() == "mvgoworld.png") banner = s;
    ASSERT_TRUE(banner);
    // The banner's own label uses the same tag as the scene's level label, so the lookup has to
    // start at the banner, not at the scene.
    EXPECT_EQ(labelText(banner, BattleScene::kLevelTag), "t10");
    wait(4.1);
    // The banner is searched for again by its frame, because the pointer found earlier may refer
    // to a node that has been released.
    for (const auto& c : b->children()) {
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get())) {
            EXPECT_NE(s->frameName(), "mvgoworld.png");
        }
    }
}

TEST_F(BattleTest, ReceiveInAFrozenBattleLeavesItFrozen) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    player().ownedHeroes.removeAt(2);
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = 4;
    b->updateItem(foe.get());
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(b->childByTag(BattleScene::kPopupBannerTag))->frameName(), "mvnew.png");
    b->freeze();  // the kill ended the wave
    b->menuGetHeroCallback(nullptr);
    EXPECT_FALSE(b->childByTag(BattleScene::kPopupMaskTag));
    // Receive hands input back only if the battle is not frozen. Otherwise closing the popup would
    // let the player act between two waves.
    EXPECT_FALSE(b->enabled);
    EXPECT_FALSE(b->touchEnabled());
    auto* menu = dynamic_cast<eng::Menu*>(b->childByTag(BattleScene::kMenuTag));
    EXPECT_FALSE(menu->enabled());
}

TEST_F(BattleTest, RewardDecision) {
    // Five owned heroes: no recruit whatever the roll.
    ownHero(5, 0, 0, 0);
    // Three owned heroes plus these two make five. From five on the recruit check draws nothing,
    // so the first roll of each case is the item's k.
    ownHero(6, 0, 0, 0);
    struct Case {
        const char* what;
        std::vector<float> rolls;  // k, s, then the gold draw
        int bagItems;              // owned single pieces filling the bag
        int stackedOwned;          // count of an owned item 41 before
        int newItem;               // catalogue id of the new owned item, 0 for none
        int stacked;               // count of item 41 after
        int gold;
    };
    // k is int(roll * 8), and the second number is s when a family was hit, otherwise the gold
    // draw. So 0.26 gives family 2 and 0.005 gives s 0.5, which raises base 16 to 19. For gold,
    // int(0.99 * 5 + 5) is 9. Each list holds exactly the draws its case uses up; a spare one
    // would slip into the next case.
    const Case cases[] = {
        {"family 1, no raise", {0.13f, 0.5f}, 0, 0, 1, 0, 0},
        {"family 2 raised by 3", {0.26f, 0.005f}, 0, 0, 19, 0, 0},
        {"family 6 stacks on the owned one", {0.76f, 0.5f}, 0, 3, 0, 4, 0},
        {"family 6 stacks even with a full bag", {0.76f, 0.5f}, 30, 3, 0, 4, 0},
        {"family 6 new pile", {0.76f, 0.5f}, 0, 0, 41, 0, 0},
        // the two draws of the refused item's instance id come before the gold
        {"full bag turns an item into gold", {0.13f, 0.5f, 0.1f, 0.2f, 0.99f}, 30, 0, 0, 0, 9},
        {"k 7: no item, gold", {0.9f, 0.0f}, 0, 0, 0, 0, 5},
        {"k 0 counts as 8", {0.05f, 0.5f}, 0, 0, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->removeModel(models::kBattle);
        fillTeam();  // the last battle took its foes
        play* b = runningBattle();
        ASSERT_TRUE(b);
        // Saves made while the battle was being set up must not count against the check at the end
        // of the case.
        saves.clear();
        player().ownedItems.clear();
        for (int i = 0; i < c.bagItems; ++i) {
            eng::Ptr<ItemObject> it = ItemObject::create();
            it->id = 2;
            it->itid = 8000 + i;
            // Pieces take the slots from 0 upwards, so 30 of them leave no free place.
            it->indexbag = i;
            player().ownedItems.push(it.get());
        }
        if (c.stackedOwned) {
            eng::Ptr<ItemObject> pile = ItemObject::create();
            pile->id = 41;
            pile->itid = 9999;
            pile->count = c.stackedOwned;
            player().ownedItems.push(pile.get());
        }
        const int before = player().ownedItems.count();
        const int heroes = player().ownedHeroes.count();
        const int gold = player().currentData->gold;
        // Queued after the build, so that draws made while setting up the battle cannot use them
        // up.
        for (float r : c.rolls) random->push(r);
        eng::Ptr<MonterObject> foe = MonterObject::create();
        foe->typeId = 3;
        b->updateItem(foe.get());
        EXPECT_EQ(player().ownedHeroes.count(), heroes);
        EXPECT_EQ(player().ownedItems.count(), before + (c.newItem ? 1 : 0));
        if (c.newItem) {
            EXPECT_EQ(player().ownedItems.back()->id, c.newItem);
        }
        if (c.stacked) {
            EXPECT_EQ(b->getItemById(41)->count, c.stacked);
        }
        // The total carries over from case to case, so the difference is compared; battleGold
        // starts anew with each battle and can be compared directly.
        EXPECT_EQ(player().currentData->gold - gold, c.gold);
        EXPECT_EQ(player().battleGold, c.gold);
        EXPECT_EQ(labelText(b, BattleScene::kGoldTag), "+" + std::to_string(c.gold));
        EXPECT_TRUE(std::find(saves.begin(), saves.end(), "hero") == saves.end());
    }
}

TEST_F(BattleTest, LookupsTakeTheFirstMatch) {
    play* b = openBattle();
    ASSERT_TRUE(b);
    // Appended behind fedHero, which has the same id, so a search from the back would return this
    // one.
    ownHero(2, 0, 0, 0);  // a second record of hero 2
    EXPECT_EQ(b->getHeroById(2), fedHero);
    EXPECT_EQ(b->getHeroById(77), nullptr);
    EXPECT_EQ(b->getItemByItid(kCardItid)->id, kCardId);
    EXPECT_EQ(b->getItemByItid(1), nullptr);
    EXPECT_EQ(b->getItemById(kCardId)->itid, kCardItid);
    EXPECT_EQ(b->getItemOpenById(19)->id, 19);
    // Ids count from 1, so zero and negative ids must give null like those past the end, without
    // an index being formed from them.
    for (int id : {0, -3, 61, 100000}) EXPECT_EQ(b->getItemOpenById(id), nullptr) << id;
}

}  // namespace
