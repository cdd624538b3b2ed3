// Every screen a player reaches, in English and in Vietnamese, checked for
// what a player can read (tests/frame/LayoutCheck.h): the roads of
// scripts/roads played in a window, each picture they take and each screen
// they arrive on; then the screens no road reaches yet, opened through the
// controller on a started game. Each test prints its table of findings and
// fails on any.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bases/city/MapClass.h"
#include "bases/city/citymain.h"
#include "economy/loren.h"
#include "economy/openquest.h"
#include "economy/openvip.h"
#include "economy/shop.h"
#include "economy/topup/opennapthe.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/LayoutCheck.h"
#include "frame/ScreenWindowFixture.h"
#include "app/AppDelegate.h"
#include "heroes/screens/heroopen.h"
#include "heroes/screens/herolist.h"
#include "platform/PlatformTestSupport.h"
#include "proj.linux/DesktopApp.h"
#include "proj.linux/DesktopHost.h"
#include "proj.linux/FrameClock.h"
#include "proj.linux/ScriptRunner.h"
#include "ranking/openhero.h"
#include "ranking/openrank.h"

namespace {

constexpr uint32_t kClockStart = 1700000000;

// The city's walkers, when the city is up: they walk under the controls in any view.
std::vector<const eng::Node*> walkersOf(eng::Node* city) {
    std::vector<const eng::Node*> walking;
    if (auto* c = dynamic_cast<citymain*>(city); c && c->field())
        for (int i = 0; i < c->field()->walkers.count(); ++i) walking.push_back(c->field()->walkers.atInt(i));
    return walking;
}

bool clean(const std::vector<layout::Report>& reports) {
    for (const layout::Report& r : reports)
        if (!r.problems.empty()) return false;
    return true;
}

// ---- the roads ---------------------------------------------------------------

struct Road {
    const char* file;  // in scripts/roads
    uint32_t seed;     // the seed its cli test plays it with
    bool vietnamese;
};
void PrintTo(const Road& r, std::ostream* os) { *os << r.file << (r.vietnamese ? " (vi)" : " (en)"); }

// A road plays a first launch, whose language chooser it answers in English;
// the Vietnamese tour taps the other button and leaves out the expectations
// of English texts.
std::vector<std::string> roadLines(const Road& road) {
    std::ifstream in(std::string(ZENDRA_SOURCE_DIR) + "/scripts/roads/" + road.file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (road.vietnamese) {
            if (line.rfind("expect-text", 0) == 0) line = "# " + line;
            if (const size_t at = line.find("mven_dis.png"); at != std::string::npos) line.replace(at, 4, "mvvi");
        }
        lines.push_back(line);
    }
    return lines;
}

// The game on a road's seed in a window of the given size (the stage keeps
// its 800 x 480 points; a bigger window scales them).
class RoadWindow {
protected:
    void open(const Road& road, int width, int height) {
        platformtest::useDummyDrivers();
        eng::Stage& stage = eng::Stage::get();
        stage.reset({800, 480});
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_ASSETS "/"}, dir.path() + "/"));
        stage.setRandom(std::make_unique<eng::SeededRandom>(road.seed));
        stage.setClock(std::make_unique<FrameClock>(kClockStart));
        stage.setHost(std::make_unique<DesktopHost>());
        std::string error;
        window = eng::SdlWindow::open({width, height, "zendra", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        stage.setRenderer(renderer.get());
        input = std::make_unique<eng::SdlInput>(eng::SdlInput::Hooks{{}, [] {}, [] {}});
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    void close() {
        eng::Stage& stage = eng::Stage::get();
        stage.setRenderer(nullptr);
        renderer.reset();
        window.reset();
        stage.shutdown();
    }
    // Plays the road, drawing every frame also with `beside`, and hands
    // `compare` what the window and `beside` show, as shown (drawing again
    // would take other roads through the caches); counts the frames in `frames`.
    void playBeside(const Road& road, eng::SdlRenderer& beside,
                    const std::function<void(const eng::Image& shown, const eng::Image& other)>& compare) {
        eng::Stage& stage = eng::Stage::get();
        ScriptRunner runner({[] { return DesktopApp::currentModel(); }, [](const std::string&) { return true; },
                             [&] {
                                 window->pumpEvents(*input);
                                 stage.advance(stage.frameInterval());
                                 beside.drawFrame(*stage.runningScene());
                                 ++frames;
                                 compare(renderer->shownPixels(), beside.shownPixels());
                             },
                             [&] { return renderer->placeholdersDrawn(); }});
        std::string text;
        for (const std::string& line : roadLines(road)) text += line + "\n";
        std::istringstream in(text);
        std::ostringstream err;
        ASSERT_EQ(runner.run(in, road.file, err), 0) << err.str();
        EXPECT_GT(frames, 600) << "the road plays its screens";
    }

    platformtest::TempDir dir;
    AppDelegate app;
    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<eng::SdlInput> input;
    long frames = 0;
};

class RoadLayoutTest : public ::testing::TestWithParam<Road>, protected RoadWindow {
protected:
    void SetUp() override { open(GetParam(), 800, 480); }
    void TearDown() override { close(); }
    void checkHere(const std::string& name, layout::View view = layout::View::Later) {
        eng::Stage& stage = eng::Stage::get();
        eng::Node* city = stage.find([](eng::Node* n) { return dynamic_cast<citymain*>(n) != nullptr; });
        reports.push_back(layout::check(name, *stage.runningScene(), *renderer, view, walkersOf(city)));
    }

    std::vector<layout::Report> reports;
};

// Checks each picture the road takes (instead of writing it) and each screen
// it arrives on (`expect-model`), once the waits that follow the arrival have run.
TEST_P(RoadLayoutTest, EveryScreenOnTheRoadIsReadable) {
    const Road& road = GetParam();
    const std::string prefix = std::string(road.file) + (road.vietnamese ? " vi " : " en ");
    eng::Stage& stage = eng::Stage::get();
    ScriptRunner runner({[] { return DesktopApp::currentModel(); },
                         [&](const std::string& path) {
                             checkHere(prefix + path);
                             return true;
                         },
                         [&] {
                             window->pumpEvents(*input);
                             stage.advance(stage.frameInterval());
                         },
                         [&] { return renderer->placeholdersDrawn(); }});
    // A screen reached, checked once its waits are over; the first is the language chooser.
    std::optional<std::string> arrival = prefix + "start";
    int line = 0;
    for (const std::string& text : roadLines(road)) {
        ++line;
        std::optional<ScriptCommand> cmd;
        std::string error;
        ASSERT_TRUE(ScriptRunner::parseLine(text, cmd, error)) << road.file << ":" << line << ": " << error;
        if (!cmd) continue;
        const bool wait = cmd->kind == ScriptCommand::Kind::Frames || cmd->kind == ScriptCommand::Kind::Seconds;
        if (arrival && !wait) {
            checkHere(*arrival, layout::View::Opening);
            arrival.reset();
        }
        cmd->line = line;
        ASSERT_TRUE(runner.execute(*cmd, error)) << road.file << ":" << line << ": " << error;
        if (cmd->kind == ScriptCommand::Kind::ExpectModel)
            arrival = prefix + "model " + std::to_string(DesktopApp::currentModel()) + " (line " + std::to_string(line) + ")";
    }
    if (arrival) checkHere(*arrival, layout::View::Opening);
    std::cout << layout::table(reports);
    EXPECT_TRUE(clean(reports)) << "see the table above";
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadLayoutTest,
                         ::testing::Values(Road{"city-walk.txt", 1, false}, Road{"city-walk.txt", 1, true},
                                           Road{"base-screens.txt", 3, false}, Road{"base-screens.txt", 3, true},
                                           Road{"campaign-loop.txt", 7, false}, Road{"campaign-loop.txt", 7, true}),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name + (info.param.vietnamese ? "_vi" : "_en");
                         });

// ---- every frame of a road against a renderer without shortcuts -------------

struct RoadAtSize {
    Road road;
    int width, height;
    int redrawnBelow;  // % of the pixels the stateless renderer draws (a scaled window redraws most today)
};
void PrintTo(const RoadAtSize& r, std::ostream* os) { *os << r.road.file << " at " << r.width << "x" << r.height; }

class RoadFramesTest : public ::testing::TestWithParam<RoadAtSize>, protected RoadWindow {
protected:
    void SetUp() override { open(GetParam().road, GetParam().width, GetParam().height); }
    void TearDown() override { close(); }
};

// The window draws again only what changed since the frame before (and
// moves the last frame where a scrolling map took most of it), keeps
// pictures and masks and leaves out clear margins; every frame of the road must
// show what a renderer with every shortcut off shows, which draws each frame
// whole from the scene alone. At the design size and in a scaled window.
TEST_P(RoadFramesTest, EveryFrameOnTheRoadHasTheStatelessRenderersPixels) {
    const RoadAtSize& at = GetParam();
#ifdef __SANITIZE_ADDRESS__
    // Some 7,500 frames drawn twice at 1280 x 720 take the sanitizer build
    // past its time; the same road runs there at 800 x 480, the others at both.
    if (at.width != 800 && std::string(at.road.file) == "campaign-loop.txt")
        GTEST_SKIP() << "too slow under the sanitizer";
#endif
    std::string error;
    auto wholeWindow = eng::SdlWindow::open({at.width, at.height, "whole", true}, error);
    ASSERT_TRUE(wholeWindow) << error;
    eng::SdlRenderer whole(*wholeWindow);
    whole.setOptions(eng::SdlRenderer::Options::stateless());
    // A picture scaled once is a level off from one scaled as it is drawn,
    // at a few edge pixels: with none kept, both draw every picture alike.
    eng::SdlRenderer::Options options = renderer->options();
    options.scaledBudget = 0;
    renderer->setOptions(options);
    long differing = 0;
    std::string first;
    playBeside(at.road, whole, [&](const eng::Image& changed, const eng::Image& full) {
        ASSERT_EQ(changed.rgba.size(), full.rgba.size());
        ASSERT_EQ(full.width, at.width);
        if (changed.rgba == full.rgba) return;
        int n = 0, x0 = full.width, y0 = full.height, x1 = -1, y1 = -1;
        for (size_t i = 0; i < full.rgba.size(); i += 4) {
            if (std::memcmp(&changed.rgba[i], &full.rgba[i], 3) == 0) continue;
            const int x = static_cast<int>(i / 4 % static_cast<size_t>(full.width));
            const int y = static_cast<int>(i / 4 / static_cast<size_t>(full.width));
            ++n;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        if (n == 0) return;
        if (differing++ == 0)
            first = "frame " + std::to_string(frames) + " (model " + std::to_string(DesktopApp::currentModel()) +
                    "): " + std::to_string(n) + " pixels differ in x " + std::to_string(x0) + "-" +
                    std::to_string(x1) + ", y " + std::to_string(y0) + "-" + std::to_string(y1);
    });
    EXPECT_EQ(differing, 0) << "of " << frames << " frames; the first: " << first;
    EXPECT_LT(renderer->pixelsRedrawn() * 100, whole.pixelsRedrawn() * at.redrawnBelow)
        << "the changes alone are drawn again";
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadFramesTest,
                         ::testing::Values(RoadAtSize{{"city-walk.txt", 1, false}, 800, 480, 50},
                                           RoadAtSize{{"city-walk.txt", 1, false}, 1280, 720, 100},
                                           RoadAtSize{{"base-screens.txt", 3, false}, 800, 480, 50},
                                           RoadAtSize{{"base-screens.txt", 3, false}, 1280, 720, 100},
                                           RoadAtSize{{"campaign-loop.txt", 7, false}, 800, 480, 50},
                                           RoadAtSize{{"campaign-loop.txt", 7, false}, 1280, 720, 100}),
                         [](const ::testing::TestParamInfo<RoadAtSize>& info) {
                             std::string name = info.param.road.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ---- the accelerated renderer against the software one ----------------------

// Both windows on SDL's offscreen driver, whose GL is Mesa's software
// rasteriser on a machine without a GPU (the Debian packages of
// scripts/install-deps); the accelerated window is kept even so.
class AcceleratedRoadTest : public ::testing::TestWithParam<Road>, protected RoadWindow {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The GL driver's code is unloaded at exit with memory LeakSanitizer
        // then counts as lost (in no module it can name).
        GTEST_SKIP() << "the GL driver's own allocations read as leaks under the sanitizer";
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        open(GetParam(), 800, 480);
    }
    void TearDown() override {
        if (!window) return;
        close();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
};

// Every frame of the road drawn by the accelerated renderer (its frame a GL
// target, its picture clips composed by blended copies on the GPU) shows
// what the software renderer shows, but for the edges of scaled pictures and
// glyphs, which the two place apart: in no frame more than a small share of
// pixels far off from every pixel of the other picture around them.
TEST_P(AcceleratedRoadTest, EveryFrameOnTheRoadShowsTheSoftwareRenderersPicture) {
    ASSERT_TRUE(window->softwareRenderer());
    std::string error;
    eng::WindowOptions gpu{800, 480, "accelerated", false};
    gpu.acceleratedOnCpu = true;
    auto gpuWindow = eng::SdlWindow::open(gpu, error);
    ASSERT_TRUE(gpuWindow) << error;
    ASSERT_FALSE(gpuWindow->softwareRenderer())
        << "no accelerated renderer (" << gpuWindow->rendererName() << "): the Mesa GL drivers are missing";
    eng::SdlRenderer accelerated(*gpuWindow);
    // Scaled pictures and glyphs land up to half a pixel apart in the two
    // (1-2 % of a city frame: their outlines); a frame left stale, a layer
    // or a screen missing is far more.
    constexpr int kLevels = 24;        // a pixel off by more than this in a channel counts
    constexpr double kShareMax = 3.0;  // % of a frame's pixels that may be off so
    long over = 0;
    double worst = 0;
    std::string worstAt;
    playBeside(GetParam(), accelerated, [&](const eng::Image& soft, const eng::Image& gl) {
        ASSERT_EQ(soft.rgba.size(), gl.rgba.size());
        // A pixel is off when no pixel of the other picture within one of
        // its place comes near it: a picture placed half a pixel apart moves
        // its edges by one.
        auto near = [&](int x, int y, int nx, int ny) {
            if (nx < 0 || ny < 0 || nx >= 800 || ny >= 480) return false;
            const size_t i = (static_cast<size_t>(y) * 800 + static_cast<size_t>(x)) * 4;
            const size_t j = (static_cast<size_t>(ny) * 800 + static_cast<size_t>(nx)) * 4;
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(soft.rgba[i + k] - gl.rgba[j + k]) > kLevels) return false;
            return true;
        };
        long off = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx) matched = near(x, y, x + dx, y + dy);
                if (!matched) ++off;
            }
        const double share = 100.0 * static_cast<double>(off) / (800.0 * 480.0);
        if (share > kShareMax) ++over;
        if (share > worst) {
            worst = share;
            worstAt = "frame " + std::to_string(frames) + " (model " + std::to_string(DesktopApp::currentModel()) + ")";
        }
    });
    EXPECT_EQ(over, 0) << "of " << frames << " frames; the worst, " << worstAt << ", has " << worst
                       << " % of its pixels off";
    std::cout << "worst frame: " << worstAt << ", " << worst << " % of its pixels more than " << kLevels
              << " levels off; target switches " << accelerated.counts().targetSwitches << ", read-backs "
              << accelerated.counts().readBacks << " (" << frames << " of them the frames compared)\n";
}

INSTANTIATE_TEST_SUITE_P(Roads, AcceleratedRoadTest,
                         ::testing::Values(Road{"city-walk.txt", 1, false}, Road{"base-screens.txt", 3, false}),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// ---- the screens no road reaches yet ----------------------------------------

class ScreenLayoutTest : public ScreenWindowTest<ScreenTest>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ScreenWindowTest<ScreenTest>::SetUp();
        ModelTable::clearTestRows();  // the real city
        player().language = GetParam();
        SaveFiles::readTexts(player());
        GameStart::readHeroCatalogue(player());
        GameStart::readItemCatalogue(player());
        GameStart::readSkillCatalogue(player());
        eng::Stage::get().setRenderer(renderer.get());
    }
    void TearDown() override {
        eng::Stage::get().setRenderer(nullptr);
        ScreenWindowTest<ScreenTest>::TearDown();
    }
    std::string language() const { return GetParam() == 2 ? "vi " : "en "; }
    void checkHere(const std::string& name, layout::View view = layout::View::Opening) {
        wait(1.0);
        renderer->drawFrame(*scene);
        reports.push_back(layout::check(language() + name, *scene, *renderer, view, walkersOf(control->childByTag(3))));
    }
    std::vector<layout::Report> reports;
};

TEST_P(ScreenLayoutTest, EveryScreenThroughTheControllerIsReadable) {
    struct Stop {
        int model;
        const char* name;
    } stops[] = {{models::kHeroList, "hero roster"}, {models::kSummon, "summoning"}, {models::kShop, "shop"},
                 {models::kForge, "forge"},          {models::kRanking, "ranking"},  {models::kVip, "vip cards"},
                 {models::kQuests, "quests"},        {models::kTopUp, "card top-up"}};
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.name);
        control->addModel(s.model, 0);
        ASSERT_TRUE(control->childByTag(s.model)) << s.name;
        if (auto* roster = dynamic_cast<herolist*>(control->childByTag(s.model))) {
            checkHere("hero roster, stats");
            roster->menuTab2Callback(nullptr);
            checkHere("hero roster, skills");
            roster->menuTab3Callback(nullptr);
            checkHere("hero roster, upgrade");
            roster->menuBagCallback(nullptr);
            checkHere("hero roster, bag");
        } else {
            checkHere(s.name);
        }
        control->removeChildByTag(s.model, true);
        control->removeChildByTag(GameControl::kNoticeTag, true);
        wait(0.1);
    }
    // The city as a new character first sees it, then its popups: the gold
    // exchange and the world list, each over a fresh city.
    for (auto [name, open] : {std::pair{"city", static_cast<void (citymain::*)(eng::Node*)>(nullptr)},
                              std::pair{"city, gold exchange", &citymain::menuSilverCallback},
                              std::pair{"city, world list", &citymain::menuAtkMapCallback}}) {
        control->addModel(models::kCity, 0);
        auto* city = dynamic_cast<citymain*>(control->childByTag(models::kCity));
        ASSERT_TRUE(city);
        wait(1.0);
        control->removeChildByTag(100, true);  // a first visit's message box
        if (eng::Node* start = control->childByTag(0)) start->setVisible(false);  // the start-up screen under the city
        city->removeChildByTag(citymain::kNameTag, true);  // and the name popup of a nameless character
        if (open) (city->*open)(nullptr);
        checkHere(name);
        control->removeChildByTag(models::kCity, true);
        wait(0.1);
    }

    // The opponent view of the first ranked opponent.
    RankObject* opponent = nullptr;
    for (int i = 0; i < player().rankEntries.count() && !opponent; ++i)
        if (player().rankEntries.atInt(i)->id >= 0) opponent = player().rankEntries.atInt(i);
    ASSERT_TRUE(opponent);
    control->addModel(models::kOpponent, opponent->id);
    ASSERT_TRUE(control->childByTag(models::kOpponent));
    checkHere("opponent view");
    std::cout << layout::table(reports);
    EXPECT_TRUE(clean(reports)) << "see the table above";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 2 ? "vi" : "en"; });

}  // namespace
