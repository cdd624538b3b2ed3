#include <cstdlib>
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "frame/LayoutCheck.h"
#include "battle/BattleFixture.h"
#include "battle/field/MapClassPlay.h"
#include "battle/result/over.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/records/LevelObject.h"
#include "frame/records/QuestObject.h"
#include "frame/widgets/ControlObject.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/save/GameStart.h"
#include "frame/startup/loading.h"
#include "platform/PlatformTestSupport.h"

namespace {

// The campaign battle in a window, with the shipped catalogues, sheets and
// armatures: once the first wave has entered, and with the new-hero popup
// over it; a fight on Auto in full swing and the result screen after the
// won fight, in which a kill recruited a hero whose popup still stood at the
// end, before (result-chests.png) and after its chests are opened, on a host
// without a rating page like the desktop. The pictures battle.png, battle-new-hero.png, battle-fight.png
// and result.png go to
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

TEST_F(BattleScreenshot, AFightOnAutoAndItsResult) {
    dynamic_cast<eng::RecordingHostBridge&>(eng::host()).ratingPage = false;
    PlayerClass& p = player();
    p.texts[37] = "Continue";
    p.texts[38] = "More";
    p.texts[39] = "Close";
    p.texts[92] = "Chests";
    eng::Ptr<LevelObject> level = LevelObject::create();
    level->id = 1;
    level->mid = 4;
    level->it1 = 1;
    level->it2 = 16;
    level->it3 = 21;
    level->it4 = 26;
    level->it5 = 31;
    p.levels.push(level.get());
    for (int i = 0; i < 6; ++i) p.quests.push(QuestObject::create().get());
    p.battleTargetId = 1;
    p.battleStep = 4;
    p.ownedHeroes.removeAt(2);  // no stage hero: four owned heroes
    ownHero(4, 0, 0, 0);
    ownHero(5, 0, 0, 0);
    mainHero->upc1 = 400;
    mainHero->upc3 = 100000;

    play* b = runningBattle();
    ASSERT_TRUE(b);
    b->menuAutoCallback(nullptr);
    // The wave's foes come up to the character and the guard.
    MapClassPlay& f = *b->battlefield;
    const eng::Vec2 at = f.mainUnit->position();
    for (int i = 0; i < f.foeUnits.count(); ++i) {
        MonterObject* foe = f.foeUnits.atInt(i);
        const eng::Vec2 to = at + eng::Vec2{140.0f + 60.0f * float(i), -40.0f + 50.0f * float(i)};
        foe->body->SetTransform(b2Vec2(to.x / 32, to.y / 32), 0);
    }
    int shots = 0;
    for (int i = 0; i < 600 && shots < 4; ++i) {
        eng::Stage::get().advanceFrames(1);
        shots = b->battleState->playerShots.count() + b->battleState->foeShots.count();
    }
    EXPECT_GE(shots, 1);
    save("battle-fight.png");

    // A recruiting kill (four owned heroes: the roll below 0.05); its popup is left open.
    random->push(0.01f);
    eng::Ptr<MonterObject> recruited = MonterObject::create();
    recruited->typeId = 4;
    b->updateItem(recruited.get());
    ASSERT_TRUE(b->childByTag(BattleScene::kPopupMenuTag));

    mainHero->upc1 = 5000;
    f.mainUnit->upc1 = 5000;
    for (int i = 0; i < 60 * 600 && !b->ended(); ++i) eng::Stage::get().advanceFrames(1);
    ASSERT_TRUE(b->ended());
    wait(play::kEndDelay);
    auto* r = dynamic_cast<over*>(control->childByTag(models::kResult));
    ASSERT_TRUE(r);
    for (int tag = BattleScene::kPopupMaskTag; tag <= BattleScene::kPopupMenuTag; ++tag)
        ASSERT_FALSE(b->childByTag(tag)) << tag << ": the popup would show through the result";
    wait(1.0);
    control->removeChildByTag(GameControl::kNoticeTag);  // the quest of a first win
    save("result-chests.png");
    for (int i = 0; i < over::kChests && r->chestsRemaining() > 0; ++i)
        if (r->chest(i)->enabled()) eng::Stage::get().tapNode(r->chest(i));
    control->closeDialog();  // a chest the bag had no room for
    control->removeChildByTag(GameControl::kNoticeTag);  // the quest of a first win
    wait(1.5);
    ASSERT_TRUE(r->againButton());
    save("result.png");
}

}  // namespace
