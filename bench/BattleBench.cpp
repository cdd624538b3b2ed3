#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/play.h"
#include "engine/FrameAtlas.h"
#include "engine/Stage.h"
#include "frame/control/GameControl.h"
#include "frame/control/ModelTable.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"

namespace {

constexpr uint32_t kNow = 1700000000u;

// A campaign battle reached through the controller, headless, on the shipped
// sheets and a small catalogue: the character, `guards` fed heroes on posts
// 1.. and `foes` prepared foes in `waves` waves.
class BenchBattle {
public:
    BenchBattle() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        eng::Stage& stage = eng::Stage::get();
        stage.reset({800, 480});
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_ASSET_DIR}, dir_ + "/"));
        stage.setRandom(std::make_unique<eng::SeededRandom>(7));
        stage.setClock(std::make_unique<eng::FakeClock>(kNow));
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "component/form2.plist", "player/barass.plist", "player/heroass.plist",
                                  "player/itemass.plist", "player/typeass.plist", "player/hpass.plist",
                                  "player/rankass.plist", "map/mapattack.plist", "map/mapobject.plist"})
            stage.frames().addSheet(sheet);
        scene_ = eng::Scene::create();
        stage.run(scene_);
        ModelTable::setTestRow(models::kLoading, ScreenFactory{});
        ModelTable::setTestRow(models::kResult, ScreenFactory{});  // the fight is the figure, not the result
        installGameParts();
        control_ = GameControl::create();
        scene_->addChild(control_.get());
        fillCatalogue();
    }
    ~BenchBattle() {
        ModelTable::clearTestRows();
        control_.reset();
        scene_.reset();
        eng::Stage::get().shutdown();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    PlayerClass& player() { return *control_->player; }

    void team(int guards, int foes, int waves, int foeHp, int foeAttack) {
        PlayerClass& p = player();
        p.ownedHeroes.clear();
        main_ = own(10, 0);
        main_->lv = 3;
        for (int i = 1; i <= guards; ++i) own(i, i);
        p.enemyTeam.clear();
        for (int i = 0; i < foes; ++i) {
            eng::Ptr<MonterObject> foe = MonterObject::create();
            foe->typeId = 1 + i % 9;
            foe->lv = 2;
            foe->wait = 1 + i * waves / foes;
            foe->upc1 = foeAttack;
            foe->upc3 = foeHp;
            foe->upc6 = 100;
            p.enemyTeam.push(foe.get());
        }
    }
    HeroObject* mainHero() { return main_; }

    // Opens the battle and lets the opening and the first wave's entry pass.
    play* open() {
        control_->removeModel(models::kBattle);
        control_->addModel(models::kBattle, 0);
        eng::Stage::get().advanceTime(0.5 + 1.0 + 1.5 + 0.05);
        return dynamic_cast<play*>(control_->childByTag(models::kBattle));
    }

private:
    HeroObject* own(int id, int status) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->id = id;
        h->hoid = 500 + player().ownedHeroes.count();
        h->lv = 2;
        h->status = status;
        h->timerice = h->timewater = kNow + 3600;
        h->upc1 = 30;
        h->upc3 = 200;
        player().ownedHeroes.push(h.get());
        return h.get();
    }
    void fillCatalogue() {
        PlayerClass& p = player();
        p.language = 1;
        for (int i = 0; i < 200; ++i) p.texts.push_back("t" + std::to_string(i));
        for (int i = 0; i < 20; ++i) p.opponentNames.push_back("rival" + std::to_string(i));
        for (int id = 1; id <= 12; ++id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = id;
            e->name = e->aname = "hero" + std::to_string(id);
            e->type = id % 5 + 1;
            e->km1 = 20 + id;
            e->km2 = 40 + id;
            e->km3 = 60 + id;
            p.heroCatalogue.push(e.get());
        }
        for (int id = 1; id <= 60; ++id) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id;
            e->type = id >= 41 ? 8 : 1;
            p.itemCatalogue.push(e.get());
        }
        for (int id = 1; id <= 80; ++id) {
            eng::Ptr<SkillObject> s = SkillObject::create();
            s->id = id;
            s->type = 1;
            s->mana = 20;
            p.skillCatalogue.push(s.get());
        }
        eng::Ptr<DataObject> c = DataObject::create();
        c->id = 1;
        c->name = "Hana";
        p.characters.push(c.get());
        p.currentData = c.get();
        p.battleMapIndex = 1;
    }

    std::string dir_;
    eng::Ptr<eng::Scene> scene_;
    eng::Ptr<GameControl> control_;
    HeroObject* main_ = nullptr;
};

}  // namespace

// One frame of a campaign battle at the caps: the character on Auto, six
// guard-post heroes, nine foes, 12 shots of the player's side and 10 of the
// foes in flight, the physics stepped. Nobody can fall, so every frame does
// the whole work: targets, walks, attacks, flights and box tests.
static void BM_BattleFrameAtTheCaps(benchmark::State& state) {
    BenchBattle battle;
    battle.team(6, 9, 1, 1000000000, 1);
    // Every hero, the guards too, with a billion HP and a hit of one.
    for (int i = 0; i < battle.player().ownedHeroes.count(); ++i) {
        battle.player().ownedHeroes.atInt(i)->upc3 = 1000000000;
        battle.player().ownedHeroes.atInt(i)->upc1 = 1;
    }
    play* b = battle.open();
    auto atTheCaps = [b] {
        return b && b->battlefield->foeUnits.count() == 9 && b->battlefield->heroUnits.count() == 7;
    };
    if (!atTheCaps()) {
        state.SkipWithError("the battle did not reach the caps");
        return;
    }
    b->battlefield->mainUnit->unitKind = 1;
    eng::Stage& stage = eng::Stage::get();
    for (auto _ : state) {
        // Top the shots up to the caps: standing shots off the map, tested every frame.
        while (b->battleState->playerShots.count() < 12)
            b->addFire(0, 1, 1, {-500, -500}, 0, true, false, 1 << 30, 0, false, true, false);
        while (b->battleState->foeShots.count() < 10)
            b->addFire(0, 1, 1, {-500, -500}, 0, false, false, 1 << 30, 0, false, false, false);
        stage.advance(1.0 / 60.0);
    }
    if (!atTheCaps()) state.SkipWithError("the battle left the caps during the run");
    state.counters["shots"] =
        static_cast<double>(b->battleState->playerShots.count() + b->battleState->foeShots.count());
    state.counters["units"] =
        static_cast<double>(b->battlefield->foeUnits.count() + b->battlefield->heroUnits.count());
}
BENCHMARK(BM_BattleFrameAtTheCaps)->Unit(benchmark::kMicrosecond);

// A whole seeded campaign fight played out headless on Auto: three waves of
// three foes, from the opening to the end of the battle.
static void BM_WholeFightOnAuto(benchmark::State& state) {
    BenchBattle battle;
    long frames = 0;
    bool won = true;
    for (auto _ : state) {
        battle.team(1, 9, 3, 60, 8);
        battle.mainHero()->upc1 = 3000;
        battle.mainHero()->upc3 = 100000;
        play* b = battle.open();
        if (!b) {
            state.SkipWithError("no battle");
            return;
        }
        b->battlefield->mainUnit->unitKind = 1;
        frames = 0;
        while (!b->ended() && frames < 60 * 600) {
            eng::Stage::get().advance(1.0 / 60.0);
            ++frames;
        }
        won = won && b->ended() && battle.player().battleWon;
    }
    if (!won) state.SkipWithError("a fight was not won");
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_WholeFightOnAuto)->Unit(benchmark::kMillisecond);
