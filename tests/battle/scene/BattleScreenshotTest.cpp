#include <cstdlib>
#include <memory>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/field/MapClassPlay.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/save/GameStart.h"
#include "frame/startup/loading.h"
#include "platform/PlatformTestSupport.h"

namespace {

// The campaign battle in a window, with the shipped catalogues, sheets and
// armatures: once the first wave has entered, and with the new-hero popup
// over it. The pictures battle.png and battle-new-hero.png go to
// $ZENDRA_SCREENSHOT_DIR when it is set (scripts/screenshots), else to the
// test's own directory.
class BattleScreenshot : public BattleTest {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        BattleTest::SetUp();
        std::string error;
        window = eng::SdlWindow::open({800, 480, "battle", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        for (const char* sheet : {"player/infoass.plist", "player/vipass.plist", "player/skillass.plist",
                                  "player/npcass.plist", "map/mapworld.plist"})
            ASSERT_TRUE(eng::Stage::get().frames().addSheet(sheet)) << sheet;
        eng::Ptr<loading> armatures = loading::create();
        for (int group = 1; group <= 6; ++group) armatures->iniAni(group);

        PlayerClass& p = player();
        p.heroCatalogue.clear();
        p.itemCatalogue.clear();
        p.skillCatalogue.clear();
        GameStart::readHeroCatalogue(p);
        GameStart::readItemCatalogue(p);
        GameStart::readSkillCatalogue(p);
        p.texts.assign(200, "");
        p.texts[10] = "Stage 1";
        p.texts[36] = "Receive";
        for (int i = 1; i <= 8; ++i) p.texts[40 + i] = "Stat " + std::to_string(i);
        p.texts[162] = "A new hero joins you";
        p.currentData->role = "role_046";
        mainHero->timerice = kNow + 600;  // double experience runs
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        BattleTest::TearDown();
    }
    void save(const std::string& name) {
        const eng::Image shot = renderer->readPixels();
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 480);
        const char* outDir = std::getenv("ZENDRA_SCREENSHOT_DIR");
        const std::string out = (outDir && *outDir ? std::string(outDir) : dir) + "/" + name;
        ASSERT_TRUE(eng::savePng(shot, out)) << out;
        // Something was drawn: the picture is not one flat colour.
        const eng::Rgb first = shot.at(0, 0);
        bool varied = false;
        for (int y = 0; y < 480 && !varied; y += 8)
            for (int x = 0; x < 800 && !varied; x += 8) {
                const eng::Rgb c = shot.at(x, y);
                varied = c.r != first.r || c.g != first.g || c.b != first.b;
            }
        EXPECT_TRUE(varied) << name;
    }

    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(BattleScreenshot, FirstWaveAndTheNewHeroPopup) {
    play* b = runningBattle();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->battlefield->foeUnits.count(), 3);
    b->updateExp(40);
    b->updateMp(-35);
    save("battle.png");

    player().ownedHeroes.removeAt(2);  // two owned heroes: the kill recruits
    b->updateItem(b->battlefield->foeUnits.front());
    wait(0.6);  // the popup's entry
    ASSERT_TRUE(b->childByTag(BattleScene::kPopupMenuTag));
    save("battle-new-hero.png");
}

}  // namespace
