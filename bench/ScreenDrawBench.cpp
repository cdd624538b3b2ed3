#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/play.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/control/GameControl.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"
#include "proj.linux/DesktopApp.h"
#include "proj.linux/DesktopHost.h"
#include "proj.linux/FrameClock.h"
#include "proj.linux/ScriptRunner.h"

// The real screens of a first launch, reached by the input road the
// screenshots take, drawn every frame in SDL's software renderer on the dummy
// video driver (offscreen): the city with its map and walkers, the hunting
// map, the hero roster and a campaign battle at the caps, each in a window of
// 800 x 480, 1280 x 720 and 1600 x 960 (the game's 800 x 480 points scaled).
// Each iteration is one game frame and its drawing, even where the window
// would keep an unchanged picture. The screen is drawn once before the count
// starts (its first frame loads the art pages, once), and every run counts
// the same kFrames frames, so runs of faster and slower code draw the same
// moments. "budget%" is the share of a 60 Hz frame (16.7 ms), in %. The runs
// with gpu:1 draw with SDL's accelerated renderer on the offscreen driver's GL
// (Mesa's software rasteriser where there is no GPU: its times are not a
// GPU's, its counts of render target switches and read-backs a frame are).
// The longest frames: the first-launch road and the campaign road played as
// the window plays them (a frame drawn only when it changed), the longest
// game frame and its drawing in real time.
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFrames = 240;  // four seconds of play

// Processor time of this thread: the budget is what a frame costs a core,
// whatever else the machine runs meanwhile.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A first launch to a named character in the city.
const std::string kToTheCity = [] {
    std::ifstream in(std::string(ZENDRA_SOURCE_DIR) + "/scripts/roads/first-launch.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}();
const char* kToTheHuntingMap = R"(drag 110 110 110 50 170
frames 10
tap-frame mvtalk.png
frames 10
expect-model 4
seconds 1
)";

class RealGame {
public:
    // The window's size and renderer from the run's arguments (width, height, gpu).
    bool open(benchmark::State& state, uint32_t seed = 3) {
        width_ = static_cast<int>(state.range(0));
        height_ = static_cast<int>(state.range(1));
        const bool gpu = state.range(2) != 0;
        setenv("SDL_VIDEODRIVER", gpu ? "offscreen" : "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-draw-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            state.SkipWithError("no scratch directory");
            return false;
        }
        dir_ = tmpl + "/";
        eng::Stage& stage = eng::Stage::get();
        stage.reset({static_cast<float>(width_), static_cast<float>(height_)});
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_ASSET_DIR}, dir_));
        stage.setRandom(std::make_unique<eng::SeededRandom>(seed));
        stage.setClock(std::make_unique<FrameClock>(1700000000u));
        stage.setHost(std::make_unique<DesktopHost>());
        std::string error;
        eng::WindowOptions options{width_, height_, "bench", !gpu};
        options.acceleratedOnCpu = gpu;
        window_ = eng::SdlWindow::open(options, error);
        if (!window_) {
            state.SkipWithError(error.c_str());
            return false;
        }
        if (window_->softwareRenderer() == gpu) {
            state.SkipWithError(gpu ? "no accelerated renderer (the Mesa GL drivers?)" : "no software renderer");
            return false;
        }
        renderer_ = std::make_unique<eng::SdlRenderer>(*window_);
        if (!app_.applicationDidFinishLaunching()) {
            state.SkipWithError("the game did not start");
            return false;
        }
        return true;
    }
    ~RealGame() {
        renderer_.reset();
        window_.reset();
        eng::Stage::get().shutdown();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    // Plays the road headless; false (and the reason) when a step fails.
    bool road(benchmark::State& state, const std::string& text) {
        ScriptRunner runner({[] { return DesktopApp::currentModel(); }, {},
                             [] { eng::Stage::get().advance(kFrameSeconds); }, {}});
        std::istringstream in(text);
        std::ostringstream err;
        if (runner.run(in, "road", err) == 0) return true;
        state.SkipWithError(err.str().c_str());
        return false;
    }
    GameControl* control() {
        return dynamic_cast<GameControl*>(
            eng::Stage::get().find([](eng::Node* n) { return dynamic_cast<GameControl*>(n) != nullptr; }));
    }
    void frames(benchmark::State& state, const std::function<void()>& before = {}) {
        eng::Stage& stage = eng::Stage::get();
        eng::Scene& scene = *stage.runningScene();
        renderer_->redrawFrame(scene);  // the first frame, which loads the pages
        const long quads = renderer_->quadsDrawn(), culled = renderer_->nodesCulled();
        const long clips = renderer_->pictureClipsDrawn(), kept = renderer_->keptCopies();
        const long long redrawn = renderer_->pixelsRedrawn();
        const eng::SdlRenderer::Counts counts = renderer_->counts();
        const double start = threadSeconds();
        for (auto _ : state) {
            if (before) before();
            stage.advance(kFrameSeconds);
            renderer_->redrawFrame(scene);
        }
        const double n = static_cast<double>(state.iterations());
        const double seconds = threadSeconds() - start;
        state.counters["budget%"] = seconds / n / kFrameSeconds * 100.0;
        state.counters["quads"] = static_cast<double>(renderer_->quadsDrawn() - quads) / n;
        state.counters["culled"] = static_cast<double>(renderer_->nodesCulled() - culled) / n;
        state.counters["kept"] = static_cast<double>(renderer_->keptCopies() - kept) / n;
        state.counters["maskclips"] = static_cast<double>(renderer_->pictureClipsDrawn() - clips) / n;
        // The share of the frame's pixels drawn again, in %.
        state.counters["redrawn%"] = static_cast<double>(renderer_->pixelsRedrawn() - redrawn) / n /
                                     (static_cast<double>(width_) * static_cast<double>(height_)) * 100.0;
        state.counters["switches"] =
            static_cast<double>(renderer_->counts().targetSwitches - counts.targetSwitches) / n;
        state.counters["readbacks"] = static_cast<double>(renderer_->counts().readBacks - counts.readBacks) / n;
        if (renderer_->placeholdersDrawn() != 0) state.SkipWithError("placeholder boxes were drawn");
    }

    // Plays the road as the window does (each frame drawn when it changed)
    // and tells the longest frame in real time, and where it was.
    bool longestFrame(benchmark::State& state, const std::string& text) {
        eng::Stage& stage = eng::Stage::get();
        stage.setRenderer(renderer_.get());
        double longest = 0;
        long frames = 0, at = 0;
        int model = 0;
        ScriptRunner runner({[] { return DesktopApp::currentModel(); }, {},
                             [&] {
                                 const auto start = std::chrono::steady_clock::now();
                                 stage.advance(kFrameSeconds);
                                 const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                                 ++frames;
                                 if (took.count() <= longest) return;
                                 longest = took.count();
                                 at = frames;
                                 model = DesktopApp::currentModel();
                             },
                             {}});
        std::istringstream in(text);
        std::ostringstream err;
        const int rc = runner.run(in, "road", err);
        stage.setRenderer(nullptr);
        if (rc != 0) {
            state.SkipWithError(err.str().c_str());
            return false;
        }
        state.counters["longest_ms"] = longest * 1000;
        state.counters["frames"] = static_cast<double>(frames);
        state.SetLabel("at frame " + std::to_string(at) + ", screen " + std::to_string(model));
        return true;
    }

private:
    int width_ = 800, height_ = 480;
    std::string dir_;
    std::unique_ptr<eng::SdlWindow> window_;
    std::unique_ptr<eng::SdlRenderer> renderer_;
    AppDelegate app_;
};

// The three window sizes in the software renderer, and the accelerated
// renderer at the design size; or only the size ZENDRA_BENCH_WINDOW names (WxH).
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "gpu"});
    int w = 0, h = 0;
    if (const char* size = std::getenv("ZENDRA_BENCH_WINDOW"); size && std::sscanf(size, "%dx%d", &w, &h) == 2) {
        b->Args({w, h, 0});
        return;
    }
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1280, 720}, std::pair{1600, 960}}) b->Args({w, h, 0});
    b->Args({800, 480, 1});
}

const std::string kCampaign = [] {
    std::ifstream in(std::string(ZENDRA_SOURCE_DIR) + "/scripts/roads/campaign-loop.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}();

}  // namespace

static void BM_DrawRealCity(benchmark::State& state) {
    RealGame game;
    if (!game.open(state) || !game.road(state, kToTheCity)) return;
    game.frames(state);
}
BENCHMARK(BM_DrawRealCity)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_DrawRealHuntingMap(benchmark::State& state) {
    RealGame game;
    if (!game.open(state) || !game.road(state, kToTheCity + kToTheHuntingMap)) return;
    game.frames(state);
}
BENCHMARK(BM_DrawRealHuntingMap)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_DrawRealRoster(benchmark::State& state) {
    RealGame game;
    if (!game.open(state) ||
        !game.road(state, kToTheCity + "tap-frame btoption3.png\nframes 10\nexpect-model 5\nseconds 1\n"))
        return;
    game.frames(state);
}
BENCHMARK(BM_DrawRealRoster)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);

// The campaign battle of the first point at the caps: the character on Auto,
// six guard-post heroes and nine foes on the field at once, shots of both
// sides topped up to their caps. Nobody can fall (every unit has a billion HP
// and hits for one), so the field holds its 16 units for the whole run.
static void BM_DrawRealBattleAtTheCaps(benchmark::State& state) {
    RealGame game;
    if (!game.open(state) ||
        !game.road(state, kToTheCity + kToTheHuntingMap + "tap-frame mvattack.png\nframes 10\nexpect-model 12\n"))
        return;
    GameControl* control = game.control();
    PlayerClass& p = *control->player;
    constexpr int kGuards = 6, kFoes = 9, kUnbreakable = 1000000000;
    for (int post = 1; post <= kGuards; ++post) {
        HeroObjectOpen* entry = p.heroCatalogue.atInt(post % p.heroCatalogue.count());
        eng::Ptr<HeroObject> h = entry ? control->getHero(entry) : nullptr;
        if (!h) {
            state.SkipWithError("no catalogue hero for a guard post");
            return;
        }
        h->status = post;
        h->timerice = h->timewater = 1700000000u + 3600 * 24;
        p.ownedHeroes.push(h.get());
    }
    for (int i = 0; i < p.ownedHeroes.count(); ++i) {
        p.ownedHeroes.atInt(i)->upc3 = kUnbreakable;
        p.ownedHeroes.atInt(i)->upc1 = 1;
    }
    if (p.enemyTeam.count() != kFoes) {
        state.SkipWithError("the attack point did not give nine foes");
        return;
    }
    for (int i = 0; i < p.enemyTeam.count(); ++i) {
        MonterObject* foe = p.enemyTeam.atInt(i);
        foe->wait = 1;
        foe->upc1 = 1;
        foe->upc3 = kUnbreakable;
    }
    if (!game.road(state, "tap-frame btnormal.png\nseconds 5\nexpect-model 30\nseconds 3\ntap 760 280\nframes 2\n"))
        return;
    auto* b = dynamic_cast<play*>(control->childByTag(models::kBattle));
    auto atTheCaps = [b] {
        return b && b->battlefield->foeUnits.count() == kFoes && b->battlefield->heroUnits.count() == kGuards + 1;
    };
    if (!atTheCaps()) {
        state.SkipWithError("the battle did not reach the caps");
        return;
    }
    game.frames(state, [b] {
        while (b->battleState->playerShots.count() < 12)
            b->addFire(0, 1, 1, {400, 240}, 0, true, false, 1 << 30, 0, false, true, false);
        while (b->battleState->foeShots.count() < 10)
            b->addFire(0, 1, 1, {400, 240}, 0, false, false, 1 << 30, 0, false, false, false);
    });
    if (!atTheCaps()) state.SkipWithError("the battle left the caps during the run");
    state.counters["units"] = static_cast<double>(b->battlefield->foeUnits.count() + b->battlefield->heroUnits.count());
}
BENCHMARK(BM_DrawRealBattleAtTheCaps)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);

// The longest frame of the first-launch road (loading, the city) and of the
// campaign road (a first launch, the hunting map, a fight and its result,
// back), per window size, in the software renderer.
static void BM_LongestFrame(benchmark::State& state) {
    RealGame game;
    // The campaign road on the seed the suite plays it with.
    if (!game.open(state, state.range(3) == 0 ? 3 : 7)) return;
    for (auto _ : state)
        if (!game.longestFrame(state, state.range(3) == 0 ? kToTheCity : kCampaign)) return;
}
BENCHMARK(BM_LongestFrame)
    ->ArgNames({"w", "h", "gpu", "campaign"})
    ->ArgsProduct({{800}, {480}, {0}, {0, 1}})
    ->Args({1280, 720, 0, 0})
    ->Args({1280, 720, 0, 1})
    ->Args({1600, 960, 0, 0})
    ->Args({1600, 960, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
