/*
 * Runs an endless fight on one world's field: it supplies the field and the menu, keeps rivals and
 * monsters coming through two countdowns, and handles the ways out. The scene's enabled state
 * steers leaving: close and death both go through menuCloseCallback, which does nothing while the
 * scene is disabled. Under the world list the decision therefore waits for actionWhileDisabled,
 * which receives the list's answer. The ways out written here end in travel, which puts up the
 * next scene and removes this one.
 */
#include "battle/world/mapworld.h"

#include "battle/controls/ControlSkillClass.h"
#include "battle/world/MapClassWorld.h"
#include "battle/world/OpenWorld.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/records/GameClass.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/WorldObject.h"

namespace {
constexpr const char* kWorldMap = "map/mapworld1.tmx";
constexpr const char* kClick = "sound/click.ogg";
constexpr int kTextWelcome = 158, kTextHintTap = 159, kTextHintMonsters = 160;
constexpr int kRed = 1;
constexpr int kHome = 0;
constexpr float kEdge = 150;  // rivals appear this far inside the map's edges

float r01() { return eng::random().next01(); }
}  // namespace

// The cast holds because buildField puts a MapClassWorld, and nothing else, into `battlefield`.
MapClassWorld* mapworld::field() const { return static_cast<MapClassWorld*>(battlefield.get()); }

// ---- the build --------------------------------------------------------------------------

void mapworld::setWorld(int worldId) {
    worldId_ = worldId;
    // The list offers only existing worlds; any other id builds a world
    // without a name, its monsters of level 0 and up.
    world_ = player ? player->worlds.atInt(worldId) : nullptr;
    // Comes last: the steps of the build read `world_` for the field, the banner and the tips.
    BattleScene::setWorld(worldId);
}

void mapworld::setEnable(bool on) {
    BattleScene::setEnable(on && !childByTag(kListTag));
}

// Needs a player. The field is finished in a local pointer and handed to `battlefield` at the end,
// so nothing these steps call may expect to reach the new field through field().
void mapworld::buildField() {
    mainHero = player->ownedHeroes.front();
    auto f = std::make_unique<MapClassWorld>();
    f->currentWorld = world_;
    f->iniMap(this, "mapbg0.png", kWorldMap, false);
    f->setDelegate(this);
    f->setPlayer(player);
    f->physicWorld(true);
    f->addObject();
    f->addOpen();
    battlefield = std::move(f);
}

std::string mapworld::bannerText() { return world_ ? world_->name : std::string(); }

void mapworld::addOpeningTips() {
    addTip(getText(kTextWelcome) + " " + bannerText(), kRed);
    addTip(getText(kTextHintTap), kRed);
    addTip(getText(kTextHintMonsters), kRed);
}

void mapworld::buildMenu() {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addAutoButton(*menu);
    addMenuButton(*menu, "btoption2.png", {760, 360}, [this](eng::Node* s) { menuAtkMapCallback(s); });
    addPortraitButton(*menu);
    addSoundButton(*menu);
    addMenuButton(*menu, "close.png", {760, 440}, [this](eng::Node* s) { menuCloseCallback(s); });
    addChild(menu, 200, kMenuTag);
}

// ---- rivals and monsters ----------------------------------------------------------------

eng::Vec2 mapworld::spawnPoint() const {
    // On a map 2000 wide, x falls between 150 and just under 1850. The map must be larger than 300
    // each way, or the span turns negative and the margin is no longer kept.
    const eng::Size size = battlefield->container->contentSize();
    const float x = r01() * (size.w - 2 * kEdge) + kEdge;
    const float y = r01() * (size.h - 2 * kEdge) + kEdge;
    return {x, y};
}

void mapworld::startFight() {
    MapClassWorld& f = *field();
    const int k = player->characters.count();
    const int n = int(r01() * 3 + 3);
    for (int i = 0; i < n; ++i) {
        // The draw gives 0 to k - 1, and 0 stands for k, so each character is equally likely: with
        // k = 3 the draws 0, 1, 2 become 3, 1, 2.
        int dataIndex = int(r01() * float(k));
        if (dataIndex == 0) dataIndex = k;
        const eng::Vec2 at = spawnPoint();
        MonterObject* rival = f.addHeroEp(dataIndex, at);
        // This draw and the next are independent, so a rival can get both buffs, one or none.
        if (r01() < 0.1f) addBuff(rival, nullptr, false);
        if (r01() < 0.4f) {
            // The third skill of the rival's own avatar entry.
            const HeroObjectOpen* avatar = Catalogue::hero(*player, delegate->getCountHero() + rival->typeId);
            if (SkillObject* skill = avatar ? Catalogue::skill(*player, avatar->km3) : nullptr)
                addBuff(rival, skill, false);
        }
    }
    // Comes after the loop, so the scene is enabled once all the opening rivals stand.
    setEnable(true);
}

void mapworld::spawnRival() {
    GameClass& s = *battleState;
    const int n = field()->heroUnits.count();
    // The pause grows with the crowd, counted before the newcomer joins: n = 4 gives 9 plus a draw
    // below 12, so 9 to 20.
    s.spawnTimer = int(float(n + 5) + r01() * 3.0f * float(n));
    int dataIndex = int(r01() * 3);
    if (dataIndex == 0) dataIndex = 3;
    const eng::Vec2 at = spawnPoint();
    field()->addHeroEp(dataIndex, at);
}

void mapworld::spawnMonsters() {
    GameClass& s = *battleState;
    s.monsterTimer = int(r01() + 1);
    const int base = world_ ? world_->lvr : 0;
    // A world with lvr 10 gives monsters of level 10 to 14. A second monster shares this level but
    // draws its own type.
    const int level = int(float(base) + r01() * 5);
    MapClassWorld& f = *field();
    eng::Ptr<MonterObject> first = f.getMonterInfo(0, delegate->getCountHero(), 0, level, false);
    f.addMonterEp(first.get());
    if (r01() < 0.3f) {
        eng::Ptr<MonterObject> second = f.getMonterInfo(0, delegate->getCountHero(), 0, level, false);
        f.addMonterEp(second.get());
    }
}

void mapworld::updateSecond(float dt) {
    BattleScene::updateSecond(dt);
    GameClass& s = *battleState;
    // A spawner fires on a timer below zero, so a timer set to 1 goes to 0, then to -1, and fires
    // on the third tick. The cap is tested before spawning: six units can still become seven, and
    // six monsters eight when a pair comes.
    if (field()->heroUnits.count() <= kRivalCap) {
        if (s.spawnTimer < 0) spawnRival();
        else --s.spawnTimer;
    }
    if (field()->foeUnits.count() <= kMonsterCap) {
        if (s.monsterTimer < 0) spawnMonsters();
        else --s.monsterTimer;
    }
}

// ---- death and the ways out -------------------------------------------------------------

void mapworld::characterDies(bool byHero) {
    // One death, one penalty: under the world list the scene cannot leave at
    // once, and the fallen character must not pay again for every hit.
    if (dead_) return;
    // Set before the base call, so a hit that arrives while the base handles the death is turned
    // away too.
    dead_ = true;
    BattleScene::characterDies(byHero);
}

// While the world list stands the scene is disabled and this call ends at the first test of
// menuCloseCallback; actionWhileDisabled makes it again when the list answers.
void mapworld::onCharacterDied() { menuCloseCallback(nullptr); }

void mapworld::menuCloseCallback(eng::Node*) {
    if (!enabled) return;
    // Disabling first means a second press, or a death right after the press, cannot save and
    // leave twice.
    setEnable(false);
    delegate->openSound(kClick);
    // The worlds are saved only by a choice in the world list.
    {
        // The block ends the save point before travel starts to take the scene down.
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
    }
    travel(models::kCity, 0);
}

void mapworld::travel(int model, int argument) {
    // Holds a reference for the length of the call, because removeModel may let go of the last
    // other one while this method is still running.
    eng::Ptr<mapworld> keep(this);
    delegate->addModel(model, argument);
    // The older scene comes first under the tag, so a new world scene stays.
    delegate->removeModel(kModel);
}

void mapworld::menuAtkMapCallback(eng::Node*) {
    if (!enabled) return;
    setEnable(false);
    // Presses of the bar under the list would spend potions for nothing.
    if (skillBar) skillBar->setEnable(false);
    delegate->openSound(kClick);
    // The new hero is granted already; its popup would stand over the list.
    closeHeroPopup();
    eng::Ptr<OpenWorld> list = OpenWorld::create();
    list->setDelegate(this);
    list->setPlayer(player);
    list->openList(world_ ? world_->id : worldId_);
    addChild(list, kListZ, kListTag);
}

void mapworld::actionWhileDisabled(int code, int value) {
    if (code != OpenWorld::kAnswerCode) return;
    // The list must go before setEnable(true), which keeps the scene disabled as long as a child
    // has the list's tag. The calls of menuCloseCallback below in turn need the scene enabled.
    removeChildByTag(kListTag, true);
    setEnable(true);
    if (skillBar) skillBar->setEnable(true);
    if (value < 0) {
        if (dead_) menuCloseCallback(nullptr);
        return;
    }
    delegate->saveWorld(player->worlds);
    const int current = world_ ? world_->id : worldId_;
    // Tested before the current world, so choosing home goes to the city even when the scene
    // itself was built for id 0.
    if (value == kHome) {
        setEnable(false);
        travel(models::kCity, 0);
    } else if (value == current) {
        // Choosing the present world resumes the fight, unless the character fell while the list
        // was open.
        if (dead_) menuCloseCallback(nullptr);
    } else {
        setEnable(false);
        travel(kModel, value);
    }
}
