/*
 * Builds a whole battlefield from shipped assets, lets the foes walk by stepping physics and stage
 * by hand, lays the controls over it and saves what the renderer shows. Stage, files, window and
 * sheets come first, then the player's records, the map, the units and last the controls. The
 * player record is shared: field, pad, bar and panel all get its address. The checks are coarse,
 * covering picture size, variety of colour and unit counts, so they survive small changes in the
 * art.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/TipClass.h"
#include "battle/field/MapClassPlay.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/GameStart.h"
#include "frame/startup/loading.h"
#include "platform/PlatformTestSupport.h"

namespace {

// The test judges only the picture and the unit counts, so reported actions are dropped. Text is
// still needed, because labels are drawn from it.
class Owner : public ActionDelegate {
public:
    void actionDelegate(int, int) override {}
    std::string getText(int id) override { return id == 5 ? "Level" : "Hero"; }
};

// A campaign field as the battle builds it, on the first shipped map with
// the shipped sheets, armatures and catalogues, with the character, three
// team heroes and three foes that walked up to them, and the controls on
// top: pad, skill bar, target panel and two message lines. The window's
// picture goes to $ZENDRA_SCREENSHOT_DIR/battlefield.png when it is set
// (scripts/screenshots sets it to docs/screenshots), else to a scratch
// directory.
TEST(BattlefieldScreenshot, FieldUnitsAndControlsInTheWindow) {
    // Has to come before the window is opened, since SDL picks its drivers when it starts up.
    platformtest::useDummyDrivers();
    eng::Stage& stage = eng::Stage::get();
    stage.reset({800, 480});
    platformtest::TempDir dir;
    stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{ZENDRA_ASSETS}, dir.path() + "/"));
    // A fixed seed makes the random draws repeat from run to run.
    stage.setRandom(std::make_unique<eng::SeededRandom>(3));
    std::string error;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::open({800, 480, "battlefield", true}, error);
    ASSERT_TRUE(window) << error;
    // The renderer works on the window it is given. Declared after it, it is also destroyed first.
    auto renderer = std::make_unique<eng::SdlRenderer>(*window);

    for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                              "component/form2.plist", "player/typeass.plist", "player/infoass.plist",
                              "player/vipass.plist", "player/heroass.plist", "player/itemass.plist",
                              "player/skillass.plist", "player/rankass.plist", "player/npcass.plist",
                              "player/hpass.plist", "player/barass.plist", "map/mapworld.plist",
                              "map/mapattack.plist", "map/mapobject.plist"})
        stage.frames().addSheet(sheet);
    {
        eng::Ptr<loading> armatures = loading::create();
        for (int group = 1; group <= 6; ++group) armatures->iniAni(group);
    }

    // Declared before the field and the controls that keep its address, so it outlives them.
    PlayerClass player;
    player.language = 1;
    GameStart::readHeroCatalogue(player);
    GameStart::readItemCatalogue(player);
    GameStart::readSkillCatalogue(player);
    // Guards the ids used below, where heroes go up to 10; a catalogue that failed to load stops
    // the test here.
    ASSERT_GE(player.heroCatalogue.count(), 12);
    eng::Ptr<DataObject> data = DataObject::create();
    data->id = 1;
    data->name = "Aldo";
    data->role = "role_046";
    data->vip1 = 6;
    player.characters.push(data.get());
    player.currentData = data.get();
    eng::Ptr<RankObject> own = RankObject::create();
    own->id = -1;
    player.rankEntries.push(own.get());
    // The raw pointer it returns stays valid only because ownedHeroes keeps the record after the
    // local handle is gone.
    auto hero = [&](int id, int status) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->id = id;
        h->hoid = id;
        h->lv = 3;
        h->status = status;
        h->upc1 = 40;
        h->upc3 = 800;
        h->upc6 = 150;
        player.ownedHeroes.push(h.get());
        return h.get();
    };
    HeroObject* mainHero = hero(10, 0);
    auto item = [&](int id, int itid, int count) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        it->itid = itid;
        it->count = count;
        player.ownedItems.push(it.get());
    };
    item(101, 1, 5);
    item(102, 2, 3);
    // These repeat the itid of the two stacks above, which ties the slots to them.
    data->it1 = 1;
    data->it2 = 2;

    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    stage.run(scene);
    eng::Ptr<eng::Layer> screen = eng::Layer::create();
    scene->addChild(screen.get());
    Owner owner;

    MapClassPlay field;
    field.iniMap(screen.get(), "mapbg0.png", "map/mapplaybg_1.tmx", false);
    field.setDelegate(&owner);
    field.setPlayer(&player);
    field.physicWorld(true);
    field.addObject();
    field.addOpen();
    // Pins the number of posts on this map. An edited map shows up here, before place 8 is looked
    // up and used without a null check.
    ASSERT_EQ(field.places.size(), 15u);
    MapObject* start = field.getPlaceById(8);
    // The character must be placed before the foes walk, because mainUnit is the goal they are
    // given.
    field.mainUnit = field.addHero(data.get(), mainHero, nullptr, start->position());
    for (auto [id, status] : {std::pair{1, 4}, {4, 11}, {7, 9}})
        ASSERT_NE(field.addHeroEp2(hero(id, status), false, nullptr), nullptr);
    for (int type : {2, 5, 8}) {
        eng::Ptr<MonterObject> foe = MonterObject::create();
        foe->typeId = type;
        foe->lv = 4;
        foe->upc3 = 600;
        // addMonterEp answers null when it cannot place a foe, as on the empty field of a missing
        // map, so a null ends the test.
        ASSERT_NE(field.addMonterEp(foe.get()), nullptr);
    }
    // 250 of 600 hit points leaves the bar at about 0.42, so the picture shows a partly drained
    // one.
    field.foeUnits.at(0)->hp = 250;

    // The foes walk up towards the character for four seconds.
    for (MonterObject* foe : field.foeUnits) field.monterMoveToEp(foe, field.mainUnit, false);
    for (int frame = 0; frame < 240; ++frame) {
        // Only the bodies move in this step; the nodes stay put until the loop below copies the
        // positions over.
        field.physics->Step(1.0f / 60.0f, 10, 10);
        for (auto* list : {&field.heroUnits, &field.foeUnits})
            for (MonterObject* u : *list) {
                // Box2D works in metres at 32 pixels each: a body at (10, 5) puts its node at
                // (320, 160). The body is read without a null check, so each unit listed here must
                // have one.
                const b2Vec2 p = u->body->GetPosition();
                u->setPosition(p.x * 32, p.y * 32);
                // Units lower on the screen are drawn in front: y 160 gives 1340, y 400 gives
                // 1100. It is worked out anew each frame because the units keep moving.
                u->setLocalZ(static_cast<int>(1500 - u->position().y));
            }
        // Advances by the same sixtieth of a second as the physics, so animation and movement stay
        // in step.
        stage.advance(1.0 / 60.0);
    }
    for (MonterObject* foe : field.foeUnits) {
        // The foes lose their target and switch to another movement. The loop above holds the
        // test's only physics steps, so they stay where the walk left them.
        field.monterMoveToEp(foe, nullptr, true);
        field.heroAniByIndex(foe, 2);
    }
    // The camera on the posts and the foes coming at them.
    field.container->setPosition(560, 180);

    ControlMoveClass pad;
    pad.setDelegate(&owner);
    pad.setPlayer(&player);
    pad.addMove(screen.get());
    ControlSkillClass bar;
    bar.setDelegate(&owner);
    bar.setPlayer(&player);
    bar.addBgSkill(screen.get(), data.get(), mainHero, false);
    bar.checkMp(100);
    bar.checkPp(100);
    ControlHpMonter panel;
    panel.setDelegate(&owner);
    panel.setPlayer(&player, 9);
    panel.openMonter(screen.get());
    // With false the portrait comes from the typeId alone and the offset 9 is not added.
    panel.setMonter(field.foeUnits.at(0), false);
    panel.updateHp(field.foeUnits.at(0));
    TipClass tips;
    // Starts at 400, so the second line lands at 375.
    tips.addTip(screen.get(), "+25 gold", 3, 400);
    tips.addTip(screen.get(), "Mercury Dragon joined the fight", 2, 400);
    // Gives the controls frames of their own before the pixels are read, so they are not caught as
    // they were just added.
    stage.advanceFrames(40);

    const eng::Image shot = renderer->readPixels();
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 480);
    const char* outDir = std::getenv("ZENDRA_SCREENSHOT_DIR");
    const std::string out = (outDir && *outDir ? std::string(outDir) : dir.path()) + "/battlefield.png";
    // Saved ahead of the colour checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(eng::savePng(shot, out)) << out;

    // The map's ground is drawn under everything: the corner the camera shows
    // is no longer the black of an empty window.
    const eng::Rgb corner = shot.at(790, 10);
    EXPECT_FALSE(corner.r == 0 && corner.g == 0 && corner.b == 0);
    std::set<int> shades;
    // A sample every 16 pixels gives 50 columns by 30 rows, 1500 points in all.
    for (int y = 0; y < 480; y += 16)
        for (int x = 0; x < 800; x += 16) {
            const eng::Rgb c = shot.at(x, y);
            // Packs the three channels into one number so that different colours never collide:
            // (1, 2, 3) becomes 65536 + 512 + 3 = 66051.
            shades.insert(c.r * 65536 + c.g * 256 + c.b);
        }
    // An evenly filled window would yield a single shade.
    EXPECT_GT(shades.size(), 8u);
    // The character counts as a hero unit too: one plus the three team heroes.
    EXPECT_EQ(field.heroUnits.size(), 4u);
    EXPECT_EQ(field.foeUnits.size(), 3u);
}

}  // namespace
