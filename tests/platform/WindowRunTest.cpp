/*
 * Checks running the game in a window under dummy drivers: how a size text is parsed, and what
 * runWindowed returns, prints and saves. The fixture puts a scene of one sprite behind the launch
 * hook and counts the calls of launch and finish, so a test fills the options, runs, then compares
 * the exit code, the error text and the PNG. The stage is one object shared by the process, so the
 * fixture resets it before a test and shuts it down after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "platform/PlatformTestSupport.h"
#include "proj.linux/WindowRun.h"

using namespace eng;

namespace {

TEST(WindowSizeTest, ParsesWidthByHeight) {
    struct Case { const char* text; std::optional<std::pair<int, int>> size; } cases[] = {
        {"800x480", std::pair{800, 480}}, {"1280x720", std::pair{1280, 720}}, {"1x1", std::pair{1, 1}},
        {"800", std::nullopt},            {"800x", std::nullopt},             {"x480", std::nullopt},
        {"0x480", std::nullopt},          {"-800x480", std::nullopt},         {"800x480x2", std::nullopt},
        {"99999x480", std::nullopt},      {"800X480", std::nullopt},          {" 800x480", std::nullopt},
    };
    for (auto& c : cases) {
        // The -1 values show that a refused text leaves both outputs untouched.
        int w = -1, h = -1;
        EXPECT_EQ(parseWindowSize(c.text, w, h), c.size.has_value()) << c.text;
        if (c.size) EXPECT_EQ(std::pair(w, h), *c.size) << c.text;
        else EXPECT_EQ(std::pair(w, h), std::pair(-1, -1)) << c.text;
    }
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        Stage::get().reset({800, 480});
        platformtest::useAssetDir(dir.path());
        hooks.launch = [this] {
            ++launched;
            Stage::get().frames().addSheetFromMemory("s.plist", R"(<sheet><frame name="box.png" x="0" y="0" w="100" h="100"/></sheet>)");
            auto scene = Scene::create();
            auto s = Sprite::fromFrame("box.png");
            // Scaled from an 800x480 layout to keep the sprite in the middle: in a 400x240 window
            // 400 * 400 / 800 = 200 and 240 * 240 / 480 = 120.
            s->setPosition(400 * Stage::get().windowSize().w / 800, 240 * Stage::get().windowSize().h / 480);
            scene->addChild(s);
            Stage::get().run(scene);
            return true;
        };
        hooks.currentModel = [] { return 4; };
        hooks.finish = [this] {
            ++finished;
            Stage::get().shutdown();
        };
        opts.mute = true;
    }
    void TearDown() override { Stage::get().shutdown(); }
    platformtest::TempDir dir;
    WindowRunHooks hooks;
    WindowRunOptions opts;
    int launched = 0, finished = 0;
};

TEST_F(WindowRunTest, CountedFramesEndWithAScreenshotOfTheLastFrame) {
    opts.width = 400;
    opts.height = 240;
    opts.frames = 5;
    opts.screenshot = dir.file("shot.png");
    std::ostringstream err;
    ASSERT_EQ(runWindowed(opts, hooks, err), 0) << err.str();
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(finished, 1);
    // The finish hook has shut the stage down by now, so the count must outlive that.
    EXPECT_EQ(Stage::get().frameCount(), 5);
    Image shot = loadPng(opts.screenshot);
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 240);
    // The sprite is centred at (200, 120) and 100 wide, so it covers x from 150 and takes in 160,
    // while (10, 10) below is background.
    EXPECT_EQ(shot.at(160, 110), SdlRenderer::placeholderColour("box.png")) << "the sprite in the middle of the window";
    EXPECT_EQ(shot.at(10, 10), (Rgb{0, 0, 0}));

    opts.screenshot = dir.file("no/such/dir/shot.png");
    EXPECT_EQ(runWindowed(opts, hooks, err), 1);
    EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos);
}

TEST_F(WindowRunTest, AScriptDrivesTheWindowAndItsScreenshots) {
    std::string script = dir.file("walk.txt");
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // run reads it.
    std::ofstream(script) << "frames 2\nexpect-model 4\nscreenshot " << dir.file("s.png") << "\n";
    opts.script = script;
    std::ostringstream err;
    EXPECT_EQ(runWindowed(opts, hooks, err), 0) << err.str();
    EXPECT_EQ(loadPng(dir.file("s.png")).width, 800);
    std::ofstream(script) << "expect-model 5\n";
    EXPECT_EQ(runWindowed(opts, hooks, err), 1);
    EXPECT_NE(err.str().find("walk.txt:1: expected model 5"), std::string::npos) << err.str();
}

TEST_F(WindowRunTest, AGameThatDoesNotStartEndsTheRun) {
    // This replaces the counting hook; finish must still be called once, and no frame may be
    // counted.
    hooks.launch = [] { return false; };
    opts.frames = 10;
    std::ostringstream err;
    EXPECT_EQ(runWindowed(opts, hooks, err), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Stage::get().frameCount(), 0);
}

TEST_F(WindowRunTest, WithoutADisplayItSaysSoInOneLine) {
    // No display, and no driver asked for by name.
    std::string saved[3];
    const char* names[3] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    bool had[3];
    // The values are copied because unsetenv may invalidate what getenv returned; had[] tells a
    // variable set to nothing from one not set.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(names[i]);
    }
    opts.frames = 1;
    std::ostringstream err;
    int rc = runWindowed(opts, hooks, err);
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(launched, 0);
    std::string text = err.str();
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    // The first newline must be the last character. On empty text both sides would be npos, which
    // the check for --headless rules out.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
}
}  // namespace
