/*
 * Runs the battle controls through runWindowed for sixty frames, then reads the saved screenshot
 * back and samples single points of it. The launch hook does the building: sheets, player records,
 * scene, then the controls with the data they show. All of that lives in fixture members, so it
 * outlasts the hook and is released in TearDown, before the stage shuts down. The test body
 * touches only the picture, after the run has returned 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/TipClass.h"
#include "engine/Armature.h"
#include "engine/Layer.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "frame/WidgetFixture.h"
#include "frame/records/PlayerClass.h"
#include "platform/FramePicture.h"
#include "platform/PlatformTestSupport.h"
#include "proj.linux/WindowRun.h"

namespace {

// Id 5 is the word the target panel puts before a unit's level, so the picture gets real text
// there; other ids fall through to the recorder.
struct LevelWord : AnswerRecorder {
    std::string getText(int id) override { return id == 5 ? "Level" : AnswerRecorder::getText(id); }
};

// The battle controls drawn in a real window (SDL's dummy driver) from the
// shipped sheets, as a battle screen lays them out: pad steering, skill bar
// with a skill cooling and one greyed, two potion slots, the target panel
// and four message lines. With ZENDRA_SCREENSHOT_DIR set, the picture is
// written there as battle-controls.png (scripts/screenshots does so).
class BattleControlsPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        eng::Stage::get().reset({800, 480});
        eng::Stage::get().setFiles(
            std::make_unique<eng::Files>(std::vector<std::string>{std::string(ZENDRA_ASSETS) + "/"}, dir.path() + "/"));
    }
    void TearDown() override {
        // The controls go before the player because they were handed its raw pointer, and
        // everything goes before shutdown. Left to the member destructors, they would be released
        // only after the stage was already down. A reset on a pointer that launch never filled
        // does nothing.
        bar.reset();
        pad.reset();
        panel.reset();
        tips.reset();
        target.reset();
        player.reset();
        eng::Stage::get().shutdown();
    }

    // Gives up with false on the first sheet that fails to load, before any record or control
    // exists.
    bool launch() {
        for (const char* sheet : {"component/component.plist", "player/skillass.plist", "player/itemass.plist",
                                  "player/heroass.plist", "player/barass.plist"})
            if (!eng::frames().addSheet(sheet)) return false;
        const std::string glow = "spine/ui/guangquan/guangquan";
        eng::armatures().addFiles(glow + "0.png", glow + "0.plist", glow + ".ExportJson");

        player = std::make_unique<PlayerClass>();
        eng::Ptr<DataObject> data = DataObject::create();
        player->characters.push(data.get());
        player->currentData = data.get();
        eng::Ptr<HeroObjectOpen> entry = HeroObjectOpen::create();
        entry->id = 1;
        // These three match the ids 1 to 3 that the skill loop below assigns.
        entry->km1 = 1;
        entry->km2 = 2;
        entry->km3 = 3;
        player->heroCatalogue.push(entry.get());
        for (int mana : {10, 20, 60}) {
            eng::Ptr<SkillObject> s = SkillObject::create();
            // The count is read before the push, so the ids run 1, 2, 3. Against the 40 passed to
            // checkMp further down, costs of 10 and 20 are covered and 60 is not, which leaves one
            // skill greyed.
            s->id = player->skillCatalogue.count() + 1;
            s->mana = mana;
            player->skillCatalogue.push(s.get());
        }
        // The catalogue runs to 110 so that it covers the owned items 101 and 104.
        for (int i = 1; i <= 110; ++i) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = i;
            player->itemCatalogue.push(e.get());
        }
        for (auto [id, itid, count] : {std::tuple{101, 501, 3}, std::tuple{104, 502, 1}}) {
            eng::Ptr<ItemObject> item = ItemObject::create();
            item->id = id;
            item->itid = itid;
            item->count = count;
            player->ownedItems.push(item.get());
        }
        // The slots name items by itid, not by id: 501 is the stack of three and 502 the single
        // one.
        data->it1 = 501;
        data->it2 = 502;
        eng::Ptr<HeroObject> hero = HeroObject::create();
        hero->id = 1;
        player->ownedHeroes.push(hero.get());

        auto scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        eng::Stage::get().run(scene);

        pad = std::make_unique<ControlMoveClass>();
        pad->addMove(screen);
        pad->setMove(1, {150, 150});

        bar = std::make_unique<ControlSkillClass>();
        bar->setDelegate(&owner);
        bar->setPlayer(player.get());
        bar->addBgSkill(screen, data.get(), hero.get(), false);
        // A tap through the stage starts the cooldown the way a player would, instead of setting
        // the bar's state by hand.
        eng::Stage::get().tapNode(bar->button(1));
        bar->checkMp(40);

        target = MonterObject::create();
        target->typeId = 3;
        target->lv = 12;
        target->upc3 = 400;
        // 260 of 400 hit points fills the bar to 0.65.
        target->hp = 260;
        panel = std::make_unique<ControlHpMonter>();
        panel->setDelegate(&owner);
        panel->setPlayer(player.get(), 9);
        panel->openMonter(screen);
        panel->setMonter(target, true);

        tips = std::make_unique<TipClass>();
        // Four lines are as many as TipClass keeps, so none is pushed out. They start at 305 and
        // step down by 25: 305, 280, 255, 230.
        tips->addTip(screen, "Gold +7", 3, 305);
        tips->addTip(screen, "The guard post hero joins you", 2, 305);
        tips->addTip(screen, "A rival turned hostile", 1, 305);
        tips->addTip(screen, "Wave 2", 5, 305);
        return true;
    }

    platformtest::TempDir dir;
    // Declared ahead of the controls that hold its address, so it is destroyed after them.
    LevelWord owner;
    std::unique_ptr<PlayerClass> player;
    eng::Ptr<eng::Layer> screen;
    eng::Ptr<MonterObject> target;
    std::unique_ptr<ControlMoveClass> pad;
    std::unique_ptr<ControlSkillClass> bar;
    std::unique_ptr<ControlHpMonter> panel;
    std::unique_ptr<TipClass> tips;
};

TEST_F(BattleControlsPicture, EveryControlIsDrawnWhereTheScreenPutsIt) {
    const char* outDir = std::getenv("ZENDRA_SCREENSHOT_DIR");
    WindowRunOptions opts;
    opts.mute = true;
    opts.frames = 60;
    // An unset and an empty variable both fall back to the scratch directory.
    opts.screenshot = outDir && *outDir ? std::string(outDir) + "/battle-controls.png" : dir.file("controls.png");
    WindowRunHooks hooks;
    hooks.launch = [this] { return launch(); };
    hooks.currentModel = [] { return 30; };
    // TearDown does not reset this handle to the layer, so it has to be dropped here.
    hooks.finish = [this] { screen.reset(); };
    std::ostringstream err;
    ASSERT_EQ(runWindowed(opts, hooks, err), 0) << err.str();

    eng::Image shot = eng::loadPng(opts.screenshot);
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 480);
    // Design points (y up) to picture rows (from the top).
    auto at = [&](int x, int y) { return shot.at(x, 480 - y); };
    using platformtest::showsFrame;
    EXPECT_TRUE(showsFrame(at(45, 110), "btmovect.png")) << "pad base";
    EXPECT_TRUE(showsFrame(at(668, 111), "mvitemshop2.png")) << "attack button, ready";
    EXPECT_TRUE(showsFrame(at(286, 30), "mvitem1.png")) << "potion slot 0, its frame";
    EXPECT_TRUE(showsFrame(at(294, 400), "heroicon12.png")) << "hostile portrait";
    // A counter-check: if showsFrame accepted any colour, the expectations above would prove
    // nothing, but this one would fail.
    EXPECT_FALSE(showsFrame(at(20, 20), "mvitemshop2.png"));
}

}  // namespace
