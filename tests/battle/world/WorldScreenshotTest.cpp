#include <cstdlib>
#include <memory>
#include <string>

#include "frame/LayoutCheck.h"
#include "battle/world/WorldFixture.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/save/GameStart.h"
#include "frame/startup/loading.h"
#include "platform/PlatformTestSupport.h"

namespace {

// The world battle in a window, with the shipped catalogues, sheets,
// armatures and world map: a few seconds in, when rivals and the first
// monsters stand on the field, and with the world list open over it. The
// pictures world.png and world-list.png go to $ZENDRA_SCREENSHOT_DIR when it
// is set (scripts/screenshots), else to the test's own directory.
class WorldScreenshot : public WorldTest {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        WorldTest::SetUp();
        std::string error;
        window = eng::SdlWindow::open({800, 480, "world", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
        for (const char* sheet : {"player/infoass.plist", "player/vipass.plist", "player/skillass.plist",
                                  "player/npcass.plist"})
            ASSERT_TRUE(eng::Stage::get().frames().addSheet(sheet)) << sheet;
        eng::Ptr<loading> armatures = loading::create();
        for (int group = 1; group <= 7; ++group) armatures->iniAni(group);

        PlayerClass& p = player();
        p.heroCatalogue.clear();
        p.itemCatalogue.clear();
        p.skillCatalogue.clear();
        GameStart::readHeroCatalogue(p);
        GameStart::readItemCatalogue(p);
        GameStart::readSkillCatalogue(p);
        p.texts.assign(200, "");
        p.texts[1] = "Nameless";
        p.texts[5] = "Level";
        p.texts[155] = "Worlds";
        p.texts[158] = "Welcome to";
        p.texts[159] = "Tap a hero to challenge it";
        p.texts[160] = "Monsters keep coming!";
        const char* names[] = {"Home Town", "Misty Woods", "Rocky Canyon", "Silent Sea"};
        const int at[][2] = {{400, 250}, {160, 340}, {220, 150}, {560, 140}};
        for (int i = 0; i < 4; ++i) {
            WorldObject* w = p.worlds.atInt(i);
            w->name = names[i];
            w->__x = at[i][0];
            w->__y = at[i][1];
        }
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        WorldTest::TearDown();
    }
    void save(const std::string& name) {
        const eng::Image shot = renderer->readPixels();
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 480);
        const char* outDir = std::getenv("ZENDRA_SCREENSHOT_DIR");
        const std::string out = (outDir && *outDir ? std::string(outDir) : dir) + "/" + name;
        ASSERT_TRUE(eng::savePng(shot, out)) << out;
        const layout::Report readable = layout::check(name, *eng::Stage::get().runningScene(), *renderer);
        EXPECT_TRUE(readable.problems.empty()) << layout::table({readable});
        // Something was drawn: the picture is not one flat colour.
        const eng::Rgb first = shot.at(0, 0);
        bool varied = false;
        for (int y = 0; y < 480 && !varied; y += 8)
            for (int x = 0; x < 800 && !varied; x += 8) {
                const eng::Rgb c = shot.at(x, y);
                varied = c.r != first.r || c.g != first.g || c.b != first.b;
            }
        EXPECT_TRUE(varied) << name;
        EXPECT_EQ(renderer->placeholdersDrawn(), 0) << name << ": frames without a picture (see the log)";
    }

    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(WorldScreenshot, AWorldBattleAndTheWorldListOverIt) {
    mapworld* w = runningWorld(2);
    ASSERT_TRUE(w);
    // The rivals gather round the character, so that the picture shows them.
    MapClassWorld& f = *w->field();
    const eng::Vec2 centre = f.mainUnit->position();
    for (int i = 1; i < f.heroUnits.count(); ++i)
        put(f.heroUnits.atInt(i), centre + eng::Vec2{float(-260 + 130 * i), float(i % 2 ? 90 : -70)});
    wait(2.5);
    ASSERT_FALSE(f.foeUnits.empty());
    ASSERT_EQ(scene15(), w);
    for (int i = 0; i < f.foeUnits.count(); ++i) put(f.foeUnits.atInt(i), centre + eng::Vec2{float(180 + 60 * i), 40});
    wait(0.1);
    save("world.png");

    // Below the last world's level: its button and its stopped ring are drawn too.
    player().currentData->lv = mainHero->lv = 6;
    w->menuAtkMapCallback(nullptr);
    ASSERT_TRUE(w->childByTag(mapworld::kListTag));
    wait(0.2);
    save("world-list.png");
}

}  // namespace
