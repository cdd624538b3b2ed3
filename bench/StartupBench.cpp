#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "app/AppDelegate.h"
#include "frame/control/GameControl.h"
#include "frame/save/SaveFiles.h"

// Launch to the title menu, headless, on the shipped assets with a stored
// language: the twelve loading steps and their fixed bar and fade delays run
// on the manual clock, so the figure is the CPU work of start-up alone.
static void BM_LaunchToTitleMenu(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dir = tmpl + "/";
    long frames = 0;
    for (auto _ : state) {
        eng::Stage& stage = eng::Stage::get();
        stage.reset({800, 480});
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_ASSET_DIR}, dir));
        stage.settings().setInt(SaveFiles::kLanguageKey, 1);
        stage.settings().setBool(SaveFiles::kSoundKey, true);
        AppDelegate app;
        app.applicationDidFinishLaunching();
        auto* control = dynamic_cast<GameControl*>(stage.runningScene()->children().front().get());
        frames = 0;
        while (control && !control->childByTag(models::kMenu) && frames < 1000) {
            stage.advanceFrames(1);
            ++frames;
        }
        stage.shutdown();
    }
    state.counters["frames"] = static_cast<double>(frames);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LaunchToTitleMenu)->Unit(benchmark::kMillisecond);
