// The game itself in a window on SDL's dummy video driver with the software
// renderer: what the title menu shows, and the way from it through SDL's own
// event queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "app/AppDelegate.h"
#include "frame/control/GameControl.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"
#include "platform/PlatformTestSupport.h"
#include "proj.linux/DesktopApp.h"
#include "proj.linux/DesktopHost.h"

using namespace eng;

namespace {

// The start button of the title menu: frame "btplaygo.png" (200 x 80 in the
// shipped sheet, which has no page, so it is drawn as a placeholder) centred
// at (500, 180) of the 800 x 480 layout.
constexpr const char* kStartFrame = "btplaygo.png";
constexpr float kStartX = 500, kStartY = 180, kStartW = 200, kStartH = 80;

struct WindowSize {
    int w, h;
};
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }
std::string sizeName(const testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

class GameWindowTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        Stage& stage = Stage::get();
        stage.reset({static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)});
        stage.setFiles(std::make_unique<Files>(std::vector<std::string>{ZENDRA_ASSETS "/"}, dir.path() + "/"));
        stage.setHost(std::make_unique<DesktopHost>());
        // A language is stored: loading goes straight to the title menu.
        stage.settings().setInt(SaveFiles::kLanguageKey, 1);
        std::string error;
        window = SdlWindow::open({GetParam().w, GetParam().h, "zendra", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<SdlRenderer>(*window);
        stage.setRenderer(renderer.get());
        SdlInput::Hooks hooks;
        hooks.enterBackground = [this] { app.applicationDidEnterBackground(); };
        hooks.enterForeground = [this] { app.applicationWillEnterForeground(); };
        input = std::make_unique<SdlInput>(hooks);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    void TearDown() override {
        Stage& stage = Stage::get();
        stage.setRenderer(nullptr);
        renderer.reset();
        window.reset();
        stage.shutdown();
    }

    // One frame as the desktop runs it: the window's events, then the game.
    void frame() {
        window->pumpEvents(*input);
        Stage::get().advance(Stage::get().frameInterval());
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) frame();
        return done();
    }
    bool reachModel(int model, int maxFrames = 60 * 10) {
        return runUntil([model] { return DesktopApp::currentModel() == model; }, maxFrames);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The title menu with its start button grown to full size (0.4 s).
    void openTitleMenu() {
        ASSERT_TRUE(reachModel(1)) << "loading did not end; model " << DesktopApp::currentModel();
        frames(40);
    }

    // Design point -> SDL window pixel (y down).
    int px(float designX) const { return static_cast<int>(designX * static_cast<float>(GetParam().w) / 800.0f); }
    int py(float designY) const {
        return static_cast<int>((480.0f - designY) * static_cast<float>(GetParam().h) / 480.0f);
    }
    void click(float designX, float designY) {
        sdlevents::pushMouseButton(px(designX), py(designY), true);
        frame();
        sdlevents::pushMouseButton(px(designX), py(designY), false);
        frame();
    }

    platformtest::TempDir dir;
    AppDelegate app;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlInput> input;
};

TEST_P(GameWindowTest, TitleMenuShowsTheStartButtonWhereTheLayoutPutsIt) {
    openTitleMenu();
    Image shot = renderer->readPixels();
    ASSERT_EQ(shot.width, GetParam().w);
    ASSERT_EQ(shot.height, GetParam().h);

    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            Rgb c = shot.at(x, y);
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    EXPECT_GE(colours.size(), 6u) << "the title menu is (nearly) one colour";

    // Inside the button its own picture (from its page, scaled like the
    // layout); just outside each edge something else.
    const eng::Frame* f = Stage::get().frames().find(kStartFrame);
    ASSERT_TRUE(f && !f->image.empty()) << kStartFrame << " has no page";
    const Image page = loadPng(Stage::get().files().fullPath(f->image));
    ASSERT_FALSE(page.empty()) << f->image;
    auto pictureAt = [&](float x, float y) {  // the page's pixel under a design point of the button
        const float l = kStartX - kStartW / 2, t = kStartY + kStartH / 2;
        return page.at(static_cast<int>(f->rect.x + (x - l) * f->rect.w / kStartW),
                       static_cast<int>(f->rect.y + (t - y) * f->rect.h / kStartH));
    };
    const float l = kStartX - kStartW / 2, r = kStartX + kStartW / 2, b = kStartY - kStartH / 2, t = kStartY + kStartH / 2;
    struct Probe {
        float x, y;
        bool inside;
    } probes[] = {
        {l + 24, b + 16, true},   {r - 24, b + 16, true},   {l + 24, t - 16, true}, {r - 24, t - 16, true},
        {l - 6, kStartY, false},  {r + 6, kStartY, false},  {kStartX - 60, b - 6, false},
        {kStartX + 60, t + 6, false},
    };
    auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30; };
    for (const Probe& p : probes) {
        Rgb c = shot.at(px(p.x), py(p.y));
        const Rgb button = pictureAt(std::clamp(p.x, l + 24, r - 24), std::clamp(p.y, b + 16, t - 16));
        EXPECT_EQ(near(c, button), p.inside) << "design point (" << p.x << ", " << p.y << "): (" << int(c.r) << ","
                                         << int(c.g) << "," << int(c.b) << ")";
    }
}

TEST_P(GameWindowTest, MouseClicksLeadFromTheTitleMenuToTheSaveSlotScreenAndEscapeBack) {
    openTitleMenu();
    GameControl* control = dynamic_cast<GameControl*>(Stage::get().find([](Node* n) {
        return dynamic_cast<GameControl*>(n) != nullptr;
    }));
    ASSERT_NE(control, nullptr);
    click(kStartX - 90, kStartY + 30);  // near the button's corner, not its centre
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    EXPECT_NE(control->childByTag(models::kCreateChar), nullptr) << "the save-slot screen is shown";
    EXPECT_EQ(control->childByTag(models::kMenu), nullptr) << "the title menu is gone";
    EXPECT_EQ(input->touchesDown(), 0);

    frames(30);
    sdlevents::pushKeyUp("Escape");
    frame();
    EXPECT_EQ(control->currentModel, models::kMenu) << "the back key closes the save-slot screen";
    EXPECT_NE(control->childByTag(models::kMenu), nullptr);
}

TEST_P(GameWindowTest, ClosingTheWindowLeavesLikeTheCloseButtonAndSavesTheGame) {
    openTitleMenu();
    click(kStartX, kStartY);
    ASSERT_TRUE(reachModel(2, 5));
    frames(30);
    click(400, 100);  // the save-slot screen's start: loads the slot
    frames(5);
    GameControl* control = dynamic_cast<GameControl*>(Stage::get().find([](Node* n) {
        return dynamic_cast<GameControl*>(n) != nullptr;
    }));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->player && control->player->gameLoaded) << "the slot did not start";

    // The heroes and items are written whole on every save: take them away
    // and the end of the run must write them again.
    namespace fs = std::filesystem;
    std::vector<fs::path> removed;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("\\zendrahero_", 0) == 0 || name.rfind("\\zendraitem_", 0) == 0) removed.push_back(e.path());
    }
    ASSERT_EQ(removed.size(), 2u);
    for (const fs::path& p : removed) fs::remove(p);

    sdlevents::pushQuit();
    frame();
    EXPECT_TRUE(Stage::get().quitRequested()) << "closing the window ends the main loop";
    Stage::get().shutdown();  // what the desktop does once the loop has ended
    for (const fs::path& p : removed) EXPECT_TRUE(fs::exists(p)) << p << " was not saved";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameWindowTest, testing::Values(WindowSize{800, 480}, WindowSize{1280, 720}),
                         sizeName);

}  // namespace
