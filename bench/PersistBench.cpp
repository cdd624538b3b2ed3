/*
 * Times writing one character's files and starting a slot that already has them. Both benchmarks
 * build a StartedGame, which runs the whole start once in a scratch directory before the timed
 * loop, and skip themselves if that start failed. The loops then work on the same player and
 * control, so an iteration begins with the state the one before it left.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "engine/Stage.h"
#include "frame/control/GameControl.h"
#include "frame/save/GameStart.h"
#include "frame/records/PlayerClass.h"
#include "frame/control/RankDelegate.h"
#include "frame/save/SaveFiles.h"

namespace {

// Lets GameStart ask the control for its numbers through the RankDelegate interface. It does not
// own the control and must not be called once that is gone.
class Forward : public RankDelegate {
public:
    explicit Forward(GameControl* c) : c_(c) {}
    int getExp(int level) override { return c_->getExp(level); }
    int getCountHero() override { return c_->getCountHero(); }

private:
    GameControl* c_;
};

// A game with slot 1 started once in a fresh writable directory.
struct StartedGame {
    StartedGame() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-bench-XXXXXX").string();
        // mkdtemp writes the final name into tmpl itself. If it fails, dir stays empty, which the
        // destructor checks before deleting.
        if (mkdtemp(tmpl.data())) dir = tmpl + "/";
        eng::Stage& stage = eng::Stage::get();
        stage.reset();
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_ASSET_DIR}, dir));
        scene = eng::Scene::create();
        stage.run(scene);
        installGameParts();
        control = GameControl::create();
        scene->addChild(control.get());
        forward = std::make_unique<Forward>(control.get());
        PlayerClass& p = *control->player;
        for (int i = 1; i <= 100; ++i) p.opponentNames.push_back("Opponent" + std::to_string(i));
        // The slots are read before one is chosen, because currentData points at the first element
        // of characters.
        SaveFiles::readSlots(p);
        p.currentData = p.characters.front();
        ok = GameStart::start(p, *control, *forward) == GameStart::Result::Started;
    }
    // The control and scene references are dropped before the stage shuts down. The error_code
    // form of remove_all reports a failed deletion without throwing from the destructor.
    ~StartedGame() {
        control.reset();
        scene.reset();
        eng::Stage::get().shutdown();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<GameControl> control;
    std::unique_ptr<Forward> forward;
    bool ok = false;
};

// Everything one character writes: data, heroes, items, levels, quests, worlds.
void BM_SaveCharacter(benchmark::State& state) {
    StartedGame game;
    if (!game.ok) {
        state.SkipWithError("the slot did not start");
        return;
    }
    PlayerClass& p = *game.control->player;
    for (auto _ : state) {
        // The loop changes none of the six lists between iterations, so the cost measured is that
        // of the save calls alone.
        game.control->saveData(p.characters);
        game.control->saveHero(p.ownedHeroes);
        game.control->saveItem(p.ownedItems);
        game.control->saveLevel(p.levels);
        game.control->saveQuest(p.quests);
        game.control->saveWorld(p.worlds);
    }
}
BENCHMARK(BM_SaveCharacter)->Unit(benchmark::kMillisecond);

// The start button on a character whose files exist: catalogues, the five
// files and the ranking (read, grown and written).
void BM_StartExistingSlot(benchmark::State& state) {
    // This first start, outside the timing, is what makes the files exist for the timed ones.
    StartedGame game;
    if (!game.ok) {
        state.SkipWithError("the slot did not start");
        return;
    }
    PlayerClass& p = *game.control->player;
    for (auto _ : state) {
        if (GameStart::start(p, *game.control, *game.forward) != GameStart::Result::Started) {
            // A failed start ends the loop at once, so its time is not reported as a result.
            state.SkipWithError("the slot did not start");
            break;
        }
    }
    p.gameLoaded = false;
}
BENCHMARK(BM_StartExistingSlot)->Unit(benchmark::kMillisecond);

}  // namespace
