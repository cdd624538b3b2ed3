/*
 * Checks the static helpers of DesktopApp without opening a window: the command line parser, the
 * default data directory and the current model. The parser and directory tests pass plain values
 * in and compare what comes back, so they need no set-up. The model test runs on the frame
 * fixture, because currentModel takes no argument and has to find the running controller itself.
 */
#include <gtest/gtest.h>

#include "frame/FrameFixture.h"
#include "proj.linux/DesktopApp.h"

namespace {

TEST(DesktopAppTest, ParsesTheOptions) {
    using A = std::vector<std::string>;
    DesktopApp::Parsed none = DesktopApp::parse({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.headless || none.options.help || none.options.hasSeed);
    // -1 stands for "not given"; typing --frames -1 is refused below, so the two can't be
    // confused.
    EXPECT_EQ(none.options.frames, -1);
    EXPECT_EQ(none.options.window, (eng::Size{800, 480}));
    EXPECT_TRUE(none.options.dataDir.empty());

    DesktopApp::Parsed all = DesktopApp::parse(
        A{"--headless", "--frames", "120", "--data-dir", "/tmp/z", "--window=1280x720", "--seed", "4294967295"});
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_TRUE(all.options.headless);
    EXPECT_EQ(all.options.frames, 120);
    EXPECT_EQ(all.options.dataDir, "/tmp/z");
    EXPECT_EQ(all.options.window, (eng::Size{1280, 720}));
    EXPECT_TRUE(all.options.hasSeed);
    // The largest 32-bit value must survive unchanged; one more is refused in the next test.
    EXPECT_EQ(all.options.seed, 4294967295u);
    EXPECT_TRUE(DesktopApp::parse(A{"--help"}).options.help);
    EXPECT_FALSE(none.options.mute || none.options.hasClock);
    EXPECT_TRUE(none.options.screenshot.empty() && none.options.script.empty());

    DesktopApp::Parsed shot = DesktopApp::parse(
        A{"--screenshot", "out/a.png", "--frames=30", "--mute", "--clock", "1700000000", "--seed=0"});
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.options.screenshot, "out/a.png");
    EXPECT_EQ(shot.options.frames, 30);
    EXPECT_TRUE(shot.options.mute);
    EXPECT_TRUE(shot.options.hasClock);
    EXPECT_EQ(shot.options.clockStart, 1700000000u);
    // Zero is a real seed, so hasSeed, not the value, tells a given seed from none.
    EXPECT_TRUE(shot.options.hasSeed);
    EXPECT_EQ(shot.options.seed, 0u);

    DesktopApp::Parsed script = DesktopApp::parse(A{"--headless", "--script=walk.txt", "--clock=0"});
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.options.script, "walk.txt");
    EXPECT_TRUE(script.options.hasClock);
    EXPECT_EQ(script.options.clockStart, 0u);
    // A script stands in for --frames here: without either, a screenshot is refused.
    EXPECT_TRUE(DesktopApp::parse(A{"--script", "walk.txt", "--screenshot", "end.png"}).ok());
}

TEST(DesktopAppTest, RejectsBadCommandLines) {
    // Values must parse whole: "12a" and "1e9" are refused, not cut to 12 and 1. 4294967296 must
    // not wrap to 0, which is a valid seed and clock.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},           {"--frames", "-1"},       {"--frames", "12a"},  {"--frames", ""},
        {"--window", "0x480"},  {"--window", "800"},      {"--window", "x"},    {"--window", "99999x480"},
        {"--seed", "-3"},       {"--seed", "4294967296"}, {"--data-dir", ""},   {"--data-dir"},
        {"--bogus"},            {"--headless=yes"},       {"headless"},
        {"--clock"},            {"--clock", "-1"},        {"--clock", "4294967296"}, {"--clock", "1e9"},
        {"--mute=1"},           {"--script"},             {"--script", ""},          {"--screenshot="},
        // Options that do not go together.
        {"--screenshot", "a.png"},                        // no frames to run before the picture
        {"--headless", "--screenshot", "a.png", "--frames", "5"},  // no picture without the window
        {"--script", "s.txt", "--frames", "5"},           // the script decides the frames
    };
    for (const auto& args : bad) {
        DesktopApp::Parsed r = DesktopApp::parse(args);
        EXPECT_FALSE(r.ok()) << testing::PrintToString(args);
    }
}

TEST(DesktopAppTest, DefaultDataDirectory) {
    // Pointers rather than strings, since null (not set) and "" are separate inputs.
    struct Case { const char* xdg; const char* home; std::string dir; };
    // A non-empty xdg wins over home; an empty one falls back to home like null. A trailing slash
    // is not doubled, and with neither the result is empty.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/zendra/"},
        {"/x/data/", nullptr, "/x/data/zendra/"},
        {"", "/home/u", "/home/u/.local/share/zendra/"},
        {nullptr, "/home/u/", "/home/u/.local/share/zendra/"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopApp::defaultDataDir(c.xdg, c.home), c.dir);
}

using DesktopAppModelTest = FrameTest;

TEST_F(DesktopAppModelTest, ReportsTheControllersModel) {
    control->addModel(20);  // no screen, but the number changes
    EXPECT_EQ(DesktopApp::currentModel(), 20);
    // With the stage shut down and the fixture's own pointers released, no controller is left to
    // find, hence -1.
    eng::Stage::get().shutdown();
    control.reset();
    scene.reset();
    EXPECT_EQ(DesktopApp::currentModel(), -1) << "no game runs";
}

}  // namespace
