#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/save/SaveFiles.h"
#include "platform/PlatformTestSupport.h"
#include "ranking/RankScreenFixture.h"
#include "ranking/openhero.h"
#include "ranking/openrank.h"

namespace {

// The two ranking screens drawn in a window on SDL's dummy driver. The
// pictures go to $ZENDRA_SCREENSHOT_DIR when it is set (scripts/screenshots
// sets it to docs/screenshots), else to a scratch directory.
class RankScreensWindowTest : public RankScreenTest {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        RankScreenTest::SetUp();
        // The shipped English texts, as a player sees them.
        player().language = 1;
        player().texts.clear();
        SaveFiles::readTexts(player());
        std::string error;
        window = eng::SdlWindow::open({800, 480, "ranking", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        const char* out = std::getenv("ZENDRA_SCREENSHOT_DIR");
        outDir = out && *out ? out : scratch.path();
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        RankScreenTest::TearDown();
    }

    // Lets the opening fade end, draws, saves and checks the picture is not blank.
    void shoot(const std::string& name) {
        wait(1.0);
        renderer->drawFrame(*scene);
        const std::string file = outDir + "/" + name;
        ASSERT_TRUE(renderer->saveScreenshot(file)) << file;
        eng::Image shot = renderer->readPixels();
        std::set<int> shades;
        for (int y = 0; y < 480; y += 16)
            for (int x = 0; x < 800; x += 16) shades.insert(shot.at(x, y).r * 65536 + shot.at(x, y).g * 256 + shot.at(x, y).b);
        EXPECT_GT(shades.size(), 8u) << name;
    }

    platformtest::TempDir scratch;
    std::string outDir;
    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(RankScreensWindowTest, TheRankingScreen) {
    ASSERT_TRUE(open<openrank>(kRanking));
    shoot("ranking.png");
}

TEST_F(RankScreensWindowTest, TheOpponentView) {
    ASSERT_TRUE(open<openhero>(kOpponent, player().rankEntries.atInt(2)->id));
    shoot("opponent.png");
}

}  // namespace
