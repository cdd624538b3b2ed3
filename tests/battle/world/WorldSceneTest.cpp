/*
 * Drives a live world battle through its own callbacks, taps and frames, then reads the field, the
 * saves and the hero's experience back. A test opens a scene through the fixture, reshapes the
 * units and timers in place, lets a known time pass and compares. Most tests that place shots or
 * units call calm first, so that stray fights cannot change the numbers. Scene, hero and save log
 * are shared state of the fixture, so tests that loop over cases clear the old scene or city
 * before the next round.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "battle/controls/ControlSkillClass.h"
#include "battle/world/WorldFixture.h"
#include "engine/Label.h"
#include "engine/TileMap.h"
#include "frame/records/FireObject.h"
#include "frame/records/HeroObject.h"
#include "frame/widgets/ControlObject.h"

namespace {

class WorldSceneTest : public WorldTest {
protected:
    // Steps an exact number of frames, for results that depend on a single pass; wait is used
    // where the time in seconds matters.
    static void frames(int n) { eng::Stage::get().advanceFrames(n); }
    MapClassWorld& field(mapworld* w) const { return *w->field(); }
    // The pointers are borrowed. The vector keeps its contents when a unit leaves the field, so a
    // test that looks at a unit after its removal must hold an eng::Ptr to it beforehand.
    std::vector<MonterObject*> rivals(mapworld* w) const {
        std::vector<MonterObject*> out;
        for (MonterObject* u : field(w).heroUnits)
            if (u->unitKind == 2) out.push_back(u);
        return out;
    }
    // Everyone far apart and unbreakable, no shot in flight.
    void calm(mapworld* w) {
        // One counter runs through both lists, so that no rival gets the same index as a monster.
        int i = 0;
        for (MonterObject* u : field(w).heroUnits) harden(u, i++);
        for (MonterObject* u : field(w).foeUnits) harden(u, i++);
        // The shots go last: one already in flight could still hit a unit that was just hardened
        // and change its hp.
        w->battleState->playerShots.clear();
        w->battleState->foeShots.clear();
    }
    // Tests place the shot on or beside its target, so one frame decides the hit. hitsHero matters
    // for a rival's shot only: the foe shots in the death tests pass false and still wound the
    // character, and the character's own shots go by the rival's hostile flag.
    FireObject* standingShot(mapworld* w, int damage, eng::Vec2 at, bool playerSide, bool byPlayer, bool hitsHero) {
        return w->addFire(3, 1, damage, at, 0, playerSide, false, 600, 0, false, byPlayer, hitsHero);
    }
    // The local m holds its reference only until the return, so tests go on with the pointer that
    // addMonterEp gives back.
    MonterObject* addMonster(mapworld* w) {
        eng::Ptr<MonterObject> m = field(w).getMonterInfo(0, 9, 0, 3, false);
        return field(w).addMonterEp(m.get());
    }
    // Goes through the scene's own callback. The result is null when no list hangs under the tag
    // or the child is of another type, which is why callers assert it before use.
    OpenWorld* openList(mapworld* w) {
        w->menuAtkMapCallback(nullptr);
        return dynamic_cast<OpenWorld*>(w->childByTag(mapworld::kListTag));
    }
};

// ---- the build and the start ----------------------------------------------------------------

TEST_F(WorldSceneTest, BuildsTheWorldsFieldBannerTipsAndMenuWithoutWaves) {
    // openWorld returns while the fade still covers the scene; runningWorld, used by most other
    // tests, gives a scene in which rivals already stand.
    mapworld* w = openWorld(2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->world(), player().worlds.atInt(2));
    EXPECT_EQ(w->field()->currentWorld, player().worlds.atInt(2));
    EXPECT_EQ(w->field()->container->contentSize().w, 2000);
    EXPECT_EQ(w->field()->container->contentSize().h, 1500);
    EXPECT_FALSE(w->field()->places.empty());
    EXPECT_GE(w->field()->foePlaces.count(), 8);
    // Every layer the field reads, all of one size.
    for (const char* name : {"Main", "Unmain", "Object", "Object2"}) {
        const eng::TileLayer* layer = w->field()->tiledMap->layerNamed(name);
        ASSERT_NE(layer, nullptr) << name;
        // 40 columns across a width of 2000 and 30 rows across a height of 1500 both come to 50
        // per tile, so map and container agree.
        EXPECT_EQ(layer->width, 40) << name;
        EXPECT_EQ(layer->height, 30) << name;
    }
    EXPECT_EQ(w->childByTag(BattleScene::kWaveGaugeTag), nullptr);
    // Auto, world list, portrait, sound, close.
    auto* menu = w->childByTag(BattleScene::kMenuTag);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->childCount(), 5);
    // Later tests tap children()[1] for the world list, so the order of the menu entries is part
    // of what they rely on.
    auto* worldButton = menu->children()[1].get();
    EXPECT_EQ(worldButton->position(), (eng::Vec2{760, 360}));
    // Only the character stands before the fade ends.
    EXPECT_EQ(w->field()->heroUnits.count(), 1);
    // The banner line and the greeting name the world.
    EXPECT_TRUE(w->find([](eng::Node* n) {
        auto* l = dynamic_cast<eng::Label*>(n);
        return l && l->text() == "World2";
    }));
    EXPECT_TRUE(w->find([](eng::Node* n) {
        auto* l = dynamic_cast<eng::Label*>(n);
        return l && l->text() == "t158 World2";
    }));
}

TEST_F(WorldSceneTest, StartsWithThreeToFiveRivalsAndNoMonster) {
    // The counts fit 3 plus the whole part of draw times 3: 0.5 gives 1.5, so 3 + 1 = 4, and 0.99
    // gives 2.97, so 3 + 2 = 5.
    for (const auto& [draw, count] : {std::pair{0.0f, 3}, std::pair{0.5f, 4}, std::pair{0.99f, 5}}) {
        SCOPED_TRACE(count);
        control->removeModel(mapworld::kModel);
        mapworld* w = openWorld(1);
        // Stops just short of the end of the fade. The scripted value goes to the next draw made,
        // so pushing it earlier could feed it to some other draw.
        wait(BattleScene::kMaskSeconds - 0.1);
        random->push(draw);  // the first draw after the fade: how many rivals
        wait(0.15);
        ASSERT_EQ(w, scene15());
        EXPECT_TRUE(w->enabled);
        EXPECT_EQ(int(rivals(w).size()), count);
        // The character keeps the front place and the rivals are added behind it.
        EXPECT_EQ(field(w).heroUnits.front(), field(w).mainUnit);
        EXPECT_TRUE(field(w).foeUnits.empty());
        EXPECT_EQ(w->battleState->wave, 0);
        for (MonterObject* r : rivals(w)) {
            EXPECT_FALSE(r->hostile);
            EXPECT_GE(r->position().x, 150);
            EXPECT_LE(r->position().x, 2000 - 150);
            EXPECT_GE(r->position().y, 150);
            EXPECT_LE(r->position().y, 1500 - 150);
        }
    }
}

TEST_F(WorldSceneTest, FirstMonstersComeTwoSecondsInAtTheWorldsLevels) {
    // World 2 has entry level 5: monsters of 5 to 9.
    for (uint32_t seed : {3u, 11u, 19u, 27u}) {
        SCOPED_TRACE(seed);
        control->removeModel(mapworld::kModel);
        auto scripted = std::make_unique<eng::ScriptedRandom>(seed);
        // The raw pointer is taken before the move, since the stage owns the source afterwards.
        // The fixture's random must point at the live source or later pushes would go to a dead
        // one. All this comes before runningWorld, so the scene draws from this seed from its
        // start.
        random = scripted.get();
        eng::Stage::get().setRandom(std::move(scripted));
        mapworld* w = runningWorld(2);
        wait(1.5);
        EXPECT_TRUE(field(w).foeUnits.empty());
        // 1.5 + 0.55 = 2.05 seconds, just past the two seconds at which the first monsters are
        // due.
        wait(0.55);
        const int n = field(w).foeUnits.count();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 2);
        for (MonterObject* m : field(w).foeUnits) {
            EXPECT_GE(m->lv, 5);
            EXPECT_LE(m->lv, 9);
            EXPECT_GE(m->typeId, 1);
            EXPECT_LE(m->typeId, 9);
        }
    }
}

TEST_F(WorldSceneTest, SpawnersStandStillAtTheirCaps) {
    mapworld* w = runningWorld(1);
    MapClassWorld& f = field(w);
    while (f.heroUnits.count() < 7) f.addHeroEp(1, {500, 500});
    while (f.foeUnits.count() < 7) addMonster(w);
    // Comes after the filling, so that the new units are hardened too and no death frees a place
    // during the wait.
    calm(w);
    w->battleState->spawnTimer = -1;  // both would spawn on the next tick
    w->battleState->monsterTimer = -1;
    // Long enough for three one-second ticks. Timers that still read -1 afterwards show that a
    // full side skips its spawner entirely, instead of counting on or restarting.
    wait(3.05);
    EXPECT_EQ(f.heroUnits.count(), 7);
    EXPECT_EQ(f.foeUnits.count(), 7);
    EXPECT_EQ(w->battleState->spawnTimer, -1);
    EXPECT_EQ(w->battleState->monsterTimer, -1);

    // One below each cap: both spawn at once, the timers start again.
    field(w).removeHeroEp(f.heroUnits.back());
    // Both sides now stand at 6, one place below the cap that held them.
    field(w).removeMonterEp(f.foeUnits.back());
    random->push({0.0f, 0.5f});  // the rival's timer: (6 + 5) + 0
    wait(1.0);
    EXPECT_EQ(f.heroUnits.count(), 7);
    // A monster spawn may bring one or two, so 6 becomes 7 or 8; rivals come singly and land on 7
    // exactly.
    EXPECT_GE(f.foeUnits.count(), 7);
    EXPECT_EQ(w->battleState->spawnTimer, 11);
    EXPECT_EQ(w->battleState->monsterTimer, 1);
    calm(w);
    // At 8 monsters the timer stands still as well.
    while (f.foeUnits.count() < 8) addMonster(w);
    calm(w);
    w->battleState->monsterTimer = -1;
    wait(2.0);
    EXPECT_EQ(f.foeUnits.count(), 8);
    EXPECT_EQ(w->battleState->monsterTimer, -1);
}

// Three simulated minutes of a world on Auto with a character that cannot
// fall: rivals and monsters come and go, and the caps always hold.
TEST_F(WorldSceneTest, MinutesOfAWorldKeepWithinTheCaps) {
    mapworld* w = runningWorld(3);
    MonterObject* character = field(w).mainUnit;
    // upc3 is the full value of hp, so the two are set together here and in the later tests.
    character->upc3 = character->hp = 100000000;
    w->menuAutoCallback(nullptr);
    ASSERT_EQ(character->unitKind, 1);
    int mostRivals = 0, mostMonsters = 0, monstersSeen = 0;
    for (int second = 0; second < 180; ++second) {
        wait(1.0);
        // Must stop the test at once: w is a bare pointer, and the lines below would read a scene
        // that has left.
        ASSERT_EQ(scene15(), w);
        const int heroSide = field(w).heroUnits.count();
        const int monsters = field(w).foeUnits.count();
        EXPECT_LE(heroSide, 7);
        EXPECT_LE(monsters, 8);
        for (MonterObject* m : field(w).foeUnits) {
            EXPECT_GE(m->lv, 10);
            EXPECT_LE(m->lv, 14);
        }
        // The character is counted on the hero side, so the cap of 7 leaves room for 6 rivals.
        mostRivals = std::max(mostRivals, heroSide - 1);
        mostMonsters = std::max(mostMonsters, monsters);
        // Sums the count of every second, so one monster that stands for ten seconds adds 10. Only
        // being above zero has a meaning.
        monstersSeen += monsters;
    }
    EXPECT_GE(mostRivals, 3);
    EXPECT_GE(mostMonsters, 1);
    EXPECT_GT(monstersSeen, 0);
    EXPECT_EQ(field(w).mainUnit, character);
}

TEST_F(WorldSceneTest, ARivalWhoseLifetimeRunsOutLeavesAndTheNextOneWaitsAFrame) {
    mapworld* w = runningWorld(1);
    calm(w);
    std::vector<MonterObject*> r = rivals(w);
    ASSERT_GE(r.size(), 2u);
    r[0]->lifetime = 0;
    r[1]->lifetime = 100;
    const int nameId = r[0]->nameId;
    // Keeps the rival alive past its removal, so that its parent can still be read.
    const eng::Ptr<MonterObject> gone(r[0]);
    // A removal ends the pass over the units. The rival behind the leaving one therefore misses
    // one countdown: it still reads 100 after this frame and 99 after the next.
    frames(1);
    EXPECT_EQ(field(w).heroUnits.indexOf(gone.get()), -1);
    EXPECT_EQ(gone->parent(), nullptr);
    // The name goes back to the pool exactly once. With none the pool would shrink with each rival
    // that leaves, and with two the same name could be given out twice.
    EXPECT_EQ(std::count(field(w).nameIds.begin(), field(w).nameIds.end(), nameId), 1);
    EXPECT_EQ(r[1]->lifetime, 100) << "the pass ended with the leaving rival";
    frames(1);
    EXPECT_EQ(r[1]->lifetime, 99);
}

// ---- who hits whom --------------------------------------------------------------------------------

TEST_F(WorldSceneTest, TheCharactersShotsHitOnlyHostileRivalsAndTheirKillsEarnNothing) {
    for (const bool hostile : {false, true}) {
        SCOPED_TRACE(hostile ? "hostile" : "peaceful");
        control->removeModel(mapworld::kModel);
        mapworld* w = runningWorld(1);
        calm(w);
        MonterObject* rival = rivals(w).front();
        rival->hostile = hostile;
        // 50 hp against a shot of 80, so a single hit kills and an unchanged 50 proves that the
        // shot passed through.
        rival->upc3 = rival->hp = 50;
        put(rival, {1000, 700});
        const int exp = mainHero->exp;
        const eng::Ptr<MonterObject> keep(rival);
        standingShot(w, 80, {1000, 700}, true, true, false);
        frames(1);
        if (hostile) {
            EXPECT_EQ(field(w).heroUnits.indexOf(rival), -1) << "killed";
            EXPECT_EQ(mainHero->exp, exp);
        } else {
            EXPECT_EQ(rival->hp, 50);
        }
    }
}

TEST_F(WorldSceneTest, ARivalsShotHitsTheCharacterWhenHostileAndMonstersWhenNot) {
    for (const bool hostile : {false, true}) {
        SCOPED_TRACE(hostile ? "hostile" : "peaceful");
        control->removeModel(mapworld::kModel);
        mapworld* w = runningWorld(1);
        MonterObject* monster = addMonster(w);
        calm(w);
        MonterObject* character = field(w).mainUnit;
        character->upc3 = character->hp = 1000;
        put(character, {1000, 700});
        // Character at 1000, shot at 1005, monster at 1010: the shot reaches both alike, so only
        // its hostility decides which one loses the 30.
        put(monster, {1010, 700});
        monster->upc6 = 1;  // out of its reach: it walks instead of firing
        // A rival's shot carries the hostility the rival had when it fired.
        standingShot(w, 30, {1005, 700}, true, false, hostile);
        frames(1);
        EXPECT_EQ(character->hp, hostile ? 970 : 1000);
        // A hardened unit has 100000000 hp, so the loss shows exactly and cannot kill it.
        EXPECT_EQ(monster->hp, hostile ? 100000000 : 100000000 - 30);
    }
}

// ---- leaving ---------------------------------------------------------------------------------------

TEST_F(WorldSceneTest, CloseAndBackSaveTheCharacterHeroesAndItemsButNotTheWorlds) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back" : "close");
        // The city opened by the round before must go, or probe would find it even if this round
        // opened none.
        control->removeModel(models::kCity);
        mapworld* w = runningWorld(1);
        if (back) w->onKeyReleased(static_cast<int>(eng::Key::Back));
        else w->menuCloseCallback(nullptr);
        EXPECT_EQ(saves, (std::vector<std::string>{"data", "hero", "item"}));
        // The city already stands while the world scene is still there; the scene itself goes with
        // the next frame.
        EXPECT_TRUE(probe(models::kCity));
        frames(1);
        EXPECT_EQ(scene15(), nullptr);
    }
}

TEST_F(WorldSceneTest, TheWorldListAnswersInFourWays) {
    struct Case {
        const char* what;
        int answer;  // -1 close, else the tapped world
        std::vector<std::string> saved;
        bool stays;
        bool city;
    };
    const Case cases[] = {
        {"closed", -1, {}, true, false},
        {"home", 0, {"world"}, false, true},
        {"the current world", 1, {"world"}, true, false},
        {"another world", 2, {"world"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->removeModel(models::kCity);
        while (scene15()) control->removeModel(mapworld::kModel);
        frames(1);
        mapworld* w = runningWorld(1);
        calm(w);
        OpenWorld* list = openList(w);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->localZ(), 1000);
        EXPECT_FALSE(w->enabled);
        EXPECT_FALSE(w->skillBar->enabled()) << "no potion is spent under the list";
        // The fight goes on underneath.
        const int pp = w->battleState->pp = 50;
        wait(1.05);
        EXPECT_EQ(w->battleState->pp, pp + 1);
        // Cleared after the wait, so that the log holds only what the answer itself saves.
        saves.clear();
        // The close button is the first child of its own menu, while worldButtons is indexed by
        // world id, with 0 for home.
        eng::Node* target = c.answer < 0 ? list->childByTag(OpenWorld::kCloseMenuTag)->children().front().get()
                                         : static_cast<eng::Node*>(list->worldButtons.at(size_t(c.answer)));
        // Holds the old scene for the comparisons below. Without it a new scene could be built at
        // the same address and pass for the old one.
        const eng::Ptr<mapworld> keep(w);
        eng::Stage::get().tapNode(target);
        frames(1);
        EXPECT_EQ(saves, c.saved);
        EXPECT_EQ(w->childByTag(mapworld::kListTag), nullptr);
        EXPECT_EQ(probe(models::kCity) != nullptr, c.city);
        if (c.stays) {
            EXPECT_EQ(scene15(), w);
            EXPECT_TRUE(w->enabled);
            EXPECT_TRUE(w->skillBar->enabled());
        } else if (!c.city) {
            // Exactly one scene: the new world replaces the old one and is not stacked on it.
            ASSERT_EQ(tag15Count(), 1);
            ASSERT_NE(scene15(), w);
            EXPECT_EQ(scene15()->world(), player().worlds.atInt(2));
        } else {
            EXPECT_EQ(tag15Count(), 0);
        }
    }
}

TEST_F(WorldSceneTest, TheWorldListButtonAnswersUnderTheNewHeroPopupAndTheListReplacesIt) {
    mapworld* w = runningWorld(1);
    calm(w);
    player().ownedHeroes.removeAt(2);  // two owned heroes: the kill recruits
    eng::Ptr<MonterObject> foe = MonterObject::create();
    // The typeId of the fallen foe becomes the id of the recruited hero, checked at the end as 4.
    foe->typeId = 4;
    w->updateItem(foe.get());
    ASSERT_TRUE(w->childByTag(BattleScene::kPopupMenuTag));
    wait(0.6);
    // The world-list button, beside the popup's stat list.
    eng::Stage::get().tap({740, 360});
    EXPECT_TRUE(w->childByTag(mapworld::kListTag));
    // Walks every tag number from the mask to the menu, so the tags of the popup have to stay
    // consecutive.
    for (int tag = BattleScene::kPopupMaskTag; tag <= BattleScene::kPopupMenuTag; ++tag)
        EXPECT_FALSE(w->childByTag(tag)) << tag;
    EXPECT_EQ(player().ownedHeroes.back()->id, 4) << "the recruit stays";
}

TEST_F(WorldSceneTest, TheSceneStaysDisabledUnderTheListWhenTheNewHeroPopupCloses) {
    mapworld* w = runningWorld(1);
    calm(w);
    OpenWorld* list = openList(w);
    ASSERT_TRUE(list);
    // Closing the popup must not enable the scene while the list still lies over it.
    w->menuGetHeroCallback(nullptr);
    EXPECT_FALSE(w->enabled);
    // So the list's answer still reaches the scene.
    w->actionDelegate(OpenWorld::kAnswerCode, -1);
    EXPECT_EQ(w->childByTag(mapworld::kListTag), nullptr);
    EXPECT_TRUE(w->enabled);
}

TEST_F(WorldSceneTest, ALevelGainedInTheWorldOpensThatLevelsWorldsInTheList) {
    // A slot saved at level 4: world 2 (from level 5) is still closed.
    player().currentData->lv = mainHero->lv = 4;
    // One point short of the next level, so the experience of a single kill is enough.
    mainHero->exp = control->getExp(4) - 1;
    mapworld* w = runningWorld(1);
    calm(w);
    MonterObject* monster = addMonster(w);
    harden(monster, 50);
    // Has to follow harden, which would otherwise overwrite the 10 with its own large hp.
    monster->upc3 = monster->hp = 10;
    put(monster, {1000, 700});
    standingShot(w, 100, {1000, 700}, true, true, false);  // the character's shot kills it
    frames(1);
    ASSERT_EQ(mainHero->lv, 5);
    // The slot still says 4 while the live hero says 5, so an open world 2 proves that the list
    // goes by the live hero.
    ASSERT_EQ(player().currentData->lv, 4) << "nothing was saved yet";

    auto* menu = w->childByTag(BattleScene::kMenuTag);
    ASSERT_TRUE(menu);
    eng::Stage::get().tapNode(menu->children()[1].get());  // the world-list button
    OpenWorld* list = dynamic_cast<OpenWorld*>(w->childByTag(mapworld::kListTag));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->worldButtons.at(2)->enabled()) << "world 2 opens at level 5";
    EXPECT_FALSE(list->worldButtons.at(3)->enabled()) << "world 3 still needs level 10";
    // The list's own refresh keeps it open.
    player().worlds.atInt(2)->timetype = kNow;
    wait(1.05);
    EXPECT_TRUE(list->worldButtons.at(2)->enabled());
}

// ---- death ------------------------------------------------------------------------------------------

TEST_F(WorldSceneTest, DeathByAMonsterCostsFivePercentAndLeavesForTheCity) {
    mapworld* w = runningWorld(1);
    calm(w);
    MonterObject* character = field(w).mainUnit;
    character->upc3 = character->hp = 40;
    put(character, {1000, 700});
    // Multiplies before dividing, as whole numbers: 250 gives 1250 / 100 = 12, whereas 5 / 100
    // first would make every penalty 0.
    const int penalty = control->getExp(mainHero->lv) * 5 / 100;
    standingShot(w, 60, {1000, 700}, false, false, false);
    frames(1);
    EXPECT_EQ(mainHero->exp, 1000 - penalty);
    EXPECT_TRUE(control->childByTag(100)) << "the dialog";
    EXPECT_EQ(saves, (std::vector<std::string>{"data", "hero", "item"}));
    EXPECT_TRUE(probe(models::kCity));
    frames(1);
    EXPECT_EQ(scene15(), nullptr);
}

TEST_F(WorldSceneTest, ADeathUnderTheWorldListIsPaidOnceAndLeavesWhenTheListAnswers) {
    struct Case {
        const char* what;
        int answer;
        bool city;
    };
    for (const Case& c : {Case{"closed", -1, true}, Case{"the current world", 1, true},
                          Case{"another world", 2, false}}) {
        SCOPED_TRACE(c.what);
        control->removeModel(models::kCity);
        while (scene15()) control->removeModel(mapworld::kModel);
        frames(1);
        // The round before has paid a penalty, so the experience is set back for this one.
        mainHero->exp = 1000;
        mapworld* w = runningWorld(1);
        calm(w);
        OpenWorld* list = openList(w);
        MonterObject* character = field(w).mainUnit;
        character->upc3 = character->hp = 40;
        put(character, {1000, 700});
        const int penalty = control->getExp(mainHero->lv) * 5 / 100;
        saves.clear();
        // Each of the three shots would kill by itself, so a scene that charged every hit would
        // show here as three penalties.
        for (int i = 0; i < 3; ++i) {
            standingShot(w, 60, {1000, 700}, false, false, false);
            frames(1);
        }
        EXPECT_EQ(mainHero->exp, 1000 - penalty) << "one penalty";
        EXPECT_TRUE(w->dead());
        EXPECT_EQ(scene15(), w) << "the scene waits for the list";
        EXPECT_TRUE(saves.empty());
        eng::Node* target = c.answer < 0 ? list->childByTag(OpenWorld::kCloseMenuTag)->children().front().get()
                                         : static_cast<eng::Node*>(list->worldButtons.at(size_t(c.answer)));
        const eng::Ptr<mapworld> keep(w);
        eng::Stage::get().tapNode(target);
        frames(1);
        EXPECT_EQ(probe(models::kCity) != nullptr, c.city);
        if (c.city) {
            EXPECT_EQ(tag15Count(), 0);
            // Only looks for "data" among the saves, because the list's answer may save the worlds
            // as well.
            EXPECT_NE(std::find(saves.begin(), saves.end(), "data"), saves.end());
        } else {
            ASSERT_EQ(tag15Count(), 1);
            EXPECT_NE(scene15(), w);
            EXPECT_EQ(scene15()->field()->mainUnit->hp, scene15()->field()->mainUnit->upc3) << "a fresh character";
        }
        // The answer must not charge the death a second time.
        EXPECT_EQ(mainHero->exp, 1000 - penalty);
    }
}

TEST_F(WorldSceneTest, AfterADeathUnderTheListTheShotsFlyOnAndTheFallenCharacterEarnsNothing) {
    mapworld* w = runningWorld(1);
    calm(w);
    MonterObject* character = field(w).mainUnit;
    w->menuAutoCallback(nullptr);  // the character fights by itself
    ASSERT_EQ(character->unitKind, 1);
    OpenWorld* list = openList(w);
    ASSERT_TRUE(list);
    character->upc3 = character->hp = 40;
    put(character, {1000, 700});
    // A weak monster within the character's reach.
    MonterObject* monster = addMonster(w);
    harden(monster, 50);
    monster->upc3 = monster->hp = 10;
    put(monster, {1060, 700});

    FireObject* killer = standingShot(w, 60, {1000, 700}, false, false, false);
    // Added behind the killing shot, so it moves only if the pass over the foe shots goes on after
    // the character has fallen.
    FireObject* flying = w->addFire(0, 1, 5, {400, 400}, 0, false, false, 600, 4, false, false, false);
    // Without this reference the shot could be gone before its parent is read.
    const eng::Ptr<FireObject> keepKiller(killer);
    frames(1);
    ASSERT_TRUE(w->dead());
    EXPECT_FALSE(w->battleState->foeShots.contains(killer)) << "the killing shot leaves the list";
    EXPECT_EQ(killer->parent(), nullptr);
    // Read after the death, with the penalty already taken, so any later change would be an
    // earning.
    const int exp = mainHero->exp;
    const eng::Vec2 from = flying->position();
    frames(1);
    EXPECT_NE(flying->position(), from) << "a later foe shot still moves";

    // A shot the character fired before it fell kills the monster: no experience.
    const int level = mainHero->lv;
    standingShot(w, 100, {1060, 700}, true, true, false);
    frames(1);
    EXPECT_EQ(field(w).foeUnits.indexOf(monster), -1) << "killed";
    for (int i = 0; i < 120; ++i) frames(1);
    EXPECT_EQ(mainHero->exp, exp);
    EXPECT_EQ(mainHero->lv, level);
    for (FireObject* shot : w->battleState->playerShots) EXPECT_FALSE(shot->byPlayer) << "the fallen character fires no more";
    // 40 - 60 would be -20; hp stops at 0, also through the frames that follow.
    EXPECT_EQ(character->hp, 0);
    EXPECT_EQ(scene15(), w) << "still waiting for the list";
}

}  // namespace
