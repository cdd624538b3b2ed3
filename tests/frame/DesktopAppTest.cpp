/*
 * Checks how DesktopApp turns a list of arguments into options, and how it picks the default data
 * directory. Both calls get their input as plain arguments, so the results don't depend on the
 * environment of the machine that runs the tests.
 */
#include <gtest/gtest.h>

#include "proj.linux/DesktopApp.h"

namespace {

TEST(DesktopAppTest, ParsesTheOptions) {
    using A = std::vector<std::string>;
    DesktopApp::Parsed none = DesktopApp::parse({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.headless || none.options.help || none.options.hasSeed);
    // -1 means that no frame count was given; a typed "--frames -1" is rejected below, so the two
    // can't be confused.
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
    // The largest unsigned 32-bit value is still a valid seed; 4294967296, one more, is rejected
    // below.
    EXPECT_EQ(all.options.seed, 4294967295u);
    EXPECT_TRUE(DesktopApp::parse(A{"--help"}).options.help);
}

TEST(DesktopAppTest, RejectsBadCommandLines) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},           {"--frames", "-1"},       {"--frames", "12a"},  {"--frames", ""},
        {"--window", "0x480"},  {"--window", "800"},      {"--window", "x"},    {"--window", "99999x480"},
        {"--seed", "-3"},       {"--seed", "4294967296"}, {"--data-dir", ""},   {"--data-dir"},
        {"--bogus"},            {"--headless=yes"},       {"headless"},
    };
    for (const auto& args : bad) {
        DesktopApp::Parsed r = DesktopApp::parse(args);
        EXPECT_FALSE(r.ok()) << testing::PrintToString(args);
    }
}

// The first path wins unless it is null or empty, a trailing slash is not doubled, and with
// neither path the result is empty.
TEST(DesktopAppTest, DefaultDataDirectory) {
    struct Case { const char* xdg; const char* home; std::string dir; };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/zendra/"},
        {"/x/data/", nullptr, "/x/data/zendra/"},
        {"", "/home/u", "/home/u/.local/share/zendra/"},
        {nullptr, "/home/u/", "/home/u/.local/share/zendra/"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopApp::defaultDataDir(c.xdg, c.home), c.dir);
}

}  // namespace
