/*
 * Runs the hunting screen. setPlayer builds the map field and the level list, then draws the
 * current level. A level is drawn in two steps, loadPage for the raw map and buildLevel for
 * points, monsters, camera and egg, and a tap on another list row repeats both on the same field.
 * The chosen level lives in two places that must agree: currentData->map, counted from 0, and the
 * list's selected row, whose value counts from 1. While `enabled` is false, answers in
 * actionDelegate are read as the egg popup's; otherwise they are level choices.
 */
#include "bases/hunt/mapattack.h"

#include <cstdio>

#include "bases/hunt/MapClassAttack.h"
#include "bases/popups/OpenGift.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ListApp.h"

namespace {
constexpr const char* kClick = "sound/click.ogg";
constexpr const char* kSecondKey = "mapattack.second";
constexpr int kTitleText = 10;
constexpr int kProgressText = 93;
constexpr int kLevelButtonText = 94;
constexpr int kGiftEvery = 600;  // seconds
constexpr int kCampaign = 0;

float r01() { return eng::random().next01(); }

std::string mapFile(int index) { return "map/mapplay" + std::to_string(index) + ".tmx"; }
}  // namespace

eng::Ptr<mapattack> mapattack::create() { return eng::createNode<mapattack>(); }

bool mapattack::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(100);
    InterfaceJNI::removeAds();
    return true;
}

// The holder is emptied while mapField still exists; the field itself goes after the screen's
// children.
mapattack::~mapattack() {
    unscheduleAll();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (mapField && mapField->container) mapField->container->removeAllChildren();
    removeAllChildren();
    eng::logf("rm3");
    mapField.reset();
    eng::logf("remove mapattack game");
}

std::string mapattack::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

// Before the numbering `closed` holds a point's x, so despite the name this orders points from
// left to right. After the numbering it would compare just the lock flags.
bool mapattack::sortMapByY(const MapObject* a, const MapObject* b) { return a->closed < b->closed; }

void mapattack::movefinish(eng::Node* node) { node->stopAllActions(); }

void mapattack::setPlayer(PlayerClass* p) {
    player = p;
    eng::logf("-----------------------0----------------------");
    eng::Ptr<eng::Sprite> title = getSprite(kTitleTag, "mvtitle.png", 155, 450);
    eng::Ptr<eng::Label> titleText = eng::Label::create(getText(kTitleText));
    titleText->setPosition(102, 32);
    title->addChild(titleText, 100, 1);
    addChild(title, 10, kTitleTag);

    mapField = std::make_unique<MapClassAttack>();
    mapField->setDelegate(this);
    mapField->setPlayer(player);
    const int level = player && player->currentData ? player->currentData->map : 0;
    mapField->iniMap(this, "maphunter.jpg", mapFile(level), false);
    loadPage();

    addChild(getSprite(0, "maphunter.jpg", 400, 90), 5);
    addChild(getSprite(0, "npctitle.png", 680, 175), 15);
    eng::Ptr<eng::Label> progress = eng::Label::create("");
    progress->setScale(0.8f);
    progress->setPosition(680, 175);  // on the middle of its plate
    progress->setColor({255, 190, 255});
    addChild(progress, 1000, kProgressTag);
    eng::logf("-----------------------1----------------------");
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(760, 440);
    menu->addChild(close);
    addChild(menu, 200, kMenuTag);

    eng::logf("mapattack 8=%d", mapField->attackPoints.count());
    // The list comes before buildLevel, which takes the level's progress and its egg from the
    // list's selected row.
    openlistmap();
    buildLevel();

    eng::Ptr<eng::Sprite> mask = getSprite(kMaskTag, "bgmask.png", 400, 240);
    addChild(mask, 0, kMaskTag);
    // The half-second fade ends in updateBegin, which removes the mask, switches touch and keys on
    // and starts the timer.
    mask->runAction(eng::act::sequence(
        {eng::act::fadeTo(0.5f, 0), eng::act::call([this](eng::Node* m) { updateBegin(m); })}));
}

// Needs a freshly loaded map, from iniMap or updateMap. The holder starts at half its own width,
// so one 2000 wide starts at x 1000; placeCamera adjusts this later.
void mapattack::loadPage() {
    MapClassAttack& f = *mapField;
    if (f.container) f.container->setPosition(f.container->contentSize().w / 2, kHolderY);
    f.addObject();
    f.addOpen();
}

void mapattack::buildLevel() {
    MapClassAttack& f = *mapField;
    eng::logf("mapattack 9=%d", f.attackPoints.count());
    const AppObject* row = mapList ? mapList->selected.get() : nullptr;
    // The row's amount is the level's mid as copied by openlistmap. Without a selected row the
    // progress counts as 1.
    const int mid = row ? row->amount : 1;
    const int level = player && player->currentData ? player->currentData->map : 0;
    f.buildPage(mid, level, delegate ? delegate->getCountHero() : 9);
    // Both are taken again for each page. The last monster stands on the last open point, while
    // the last attack point may be locked, so the two need not belong together.
    pointMonster = f.monsters.back();
    point = f.attackPoints.back();
    eng::logf("mapattack 9");
    f.placeCamera();
    eng::logf("mapattack 10");
    now = static_cast<int32_t>(eng::clock().unixSeconds());
    placeGift();
}

// Shows the level's egg, or draws a new one once timegift has passed. With timegift 900 and the
// time 1000, a new egg is placed and timegift becomes 1600; a visit at 1300 shows the same egg
// unless it was spent, and one at 1601 replaces it.
void mapattack::placeGift() {
    const AppObject* row = mapList ? mapList->selected.get() : nullptr;
    // The row's value is the level id counted from 1, so id 3 reads index 2.
    LevelObject* level = row && player ? player->levels.atInt(row->value - 1) : nullptr;
    if (!level) return;
    const eng::Size s = mapField->mapSize();
    const uint32_t t = static_cast<uint32_t>(now);
    if (level->timegift < t) {
        level->timegift = t + kGiftEvery;
        // The margins keep the egg off the map's edges: on a map 1000 wide a draw of 0.5 gives 0.5
        // * 960 + 20 = 500. They also keep x at 20 or more, which matters because xgift 0 stands
        // for no egg.
        level->xgift = static_cast<int>(r01() * (s.w - 40) + 20);
        level->ygift = static_cast<int>(r01() * (s.h - 80) + 40);
        mapField->addGift({static_cast<float>(level->xgift), static_cast<float>(level->ygift)});
    } else if (level->xgift != 0) {
        mapField->addGift({static_cast<float>(level->xgift), static_cast<float>(level->ygift)});
    }
}

LevelObject* mapattack::currentLevel() const {
    return player && player->currentData ? player->levels.atInt(player->currentData->map) : nullptr;
}

// Runs on the popup's kOpened answer, while the popup is still showing. Clearing xgift keeps the
// later close answer from putting the egg back; timegift is left alone, so the next egg still
// waits for its time.
void mapattack::spendEgg() {
    LevelObject* level = currentLevel();
    if (level) {
        level->xgift = 0;
        level->ygift = 0;
    }
    // The reward and the spent egg are kept together.
    if (delegate && player) {
        // Lives to the end of this block, so all three saves fall within its lifetime.
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveItem(player->ownedItems);
        delegate->saveLevel(player->levels);
    }
}

// Does nothing while the label is missing, so setPlayer adds the label before it calls
// openlistmap. Text beyond 159 characters is cut by snprintf.
void mapattack::showProgress(int amount) {
    auto* label = dynamic_cast<eng::Label*>(childByTag(kProgressTag));
    if (!label) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s: %d", getText(kProgressText).c_str(), amount);
    label->setText(buf);
}

// Adds one row per level in the order of the player's levels. actionDelegate finds a row at index
// value - 1, so the ids must run 1, 2, 3 in that order.
void mapattack::openlistmap() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(760, 145, 22, 22, 90, 145, false, kLevelCode, true);
    addChild(list, 10);
    mapList = list.get();
    const HeroObject* first = player ? player->ownedHeroes.front() : nullptr;
    const int map = player && player->currentData ? player->currentData->map : 0;
    // The conditional yields a copy of the list, or an empty one without a player, and the loop
    // keeps that temporary alive until it ends.
    for (LevelObject* level : player ? player->levels : eng::RefList<LevelObject>{}) {
        eng::Ptr<AppObject> row = AppObject::create();
        row->value = level->id;
        row->subValue = level->lvr;
        row->amount = level->mid;
        row->text = level->name;
        // The first owned hero decides: lv 12 opens levels with lvr 10 or 12 but not 15. Without a
        // hero every row is disabled.
        row->active = first && first->lv >= level->lvr;
        row->setPro("mvitemshop1.png", 0, 0);
        row->setPosition(37.5f, 50);
        eng::Ptr<eng::Sprite> icon = getSprite(kRowIconTag, row->active ? "btatkgo.png" : "btatkgo_dis.png", 37.5f, 37.5f);
        icon->setScale(0.8f);
        row->addChild(icon, 100, kRowIconTag);
        // If no row matches the current map, nothing is selected, and buildLevel then uses
        // progress 1 and places no egg.
        if (row->value - 1 == map) {
            list->selected = row.get();
            showProgress(row->amount);
            eng::Ptr<eng::Armature> glow = eng::Armature::create("guangquan");
            glow->setPosition(37.5f, 37.5f);
            glow->setScale(0.7f);
            glow->playIndex(0);
            row->addChild(glow, 50, kHighlightTag);
        }
        row->setDelegate(this, kLevelCode);
        row->addButton("btsmall.png", "btsmall_dis.png", kLevelButtonText, 37, -22, row->active);
        row->setButtonScale(0.7f);
        list->items.push(row.get());
    }
    list->setPro(false);
}

void mapattack::setEnable(bool on) {
    GameLayer::setEnable(on);
    setTouchEnabled(on);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(on);
    if (mapList) mapList->setEnable(on);
    // Old timers go first, so enabling twice in a row does not leave two of them running.
    unscheduleAll();
    if (on) {
        schedule([this](float dt) { updateSecond(dt); }, 1.0f, kSecondKey);
        InterfaceJNI::removeAds();
    }
}

void mapattack::updateBegin(eng::Node* mask) {
    if (mask) {
        mask->stopAllActions();
        mask->removeFromParent();
    }
    if (mapField && mapField->container) mapField->container->stopAllActions();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    unscheduleAll();
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, kSecondKey);
}

// While the screen is disabled, just the gift code matters: kOpened spends the egg and leaves the
// popup up, any other value closes it and enables the screen again. Other codes are dropped.
void mapattack::actionDelegate(int code, int value) {
    if (!enabled) {
        if (code == kGiftTag && value == OpenGift::kOpened) spendEgg();
        else if (code == kGiftTag) {
            removeChildByTag(kGiftTag);
            // The tap took the egg off the field, so an unopened one is drawn again at its stored
            // place. After spendEgg xgift is 0 and nothing returns.
            if (LevelObject* level = currentLevel(); level && level->xgift != 0)
                mapField->addGift({static_cast<float>(level->xgift), static_cast<float>(level->ygift)});
            setEnable(true);
        }
        return;
    }
    if (delegate) delegate->openSound(kClick);
    if (code != kLevelCode) return;
    DataObject* d = player ? player->currentData : nullptr;
    // The value counts from 1 and map from 0: with map 2, a tap on row 3 is the current level and
    // changes nothing, while row 4 loads index 3. Values outside the list are ignored.
    if (d && value > 0 && value != d->map + 1 && mapList && value - 1 < mapList->items.count()) {
        if (AppObject* old = mapList->selected.get()) old->removeChildByTag(kHighlightTag);
        AppObject* row = mapList->items.atInt(value - 1);
        // The selected row and d->map must both change before buildLevel, which reads the progress
        // from the one and the level index from the other.
        mapList->selected = row;
        showProgress(row->amount);
        eng::Ptr<eng::Armature> glow = eng::Armature::create("guangquan");
        glow->setPosition(37.5f, 37.5f);
        glow->setScale(0.7f);
        glow->playIndex(0);
        row->addChild(glow, 50, kHighlightTag);
        d->map = value - 1;
        eng::logf("chon = %d", value);
        mapField->updateMap(mapFile(d->map));
        loadPage();
        buildLevel();
    }
    setEnable(true);
    eng::logf("go to 4");
}

void mapattack::menuCloseCallback(eng::Node*) {
    // Also stops a Back key press that arrives while the screen is disabled.
    if (!enabled) return;
    setEnable(false);
    GameplayDelegate* control = delegate;
    if (!control) return;
    control->openSound(kClick);
    control->addModel(models::kCity, 0);
    // This may destroy the screen, so the delegate was copied to a local and no member is touched
    // afterwards.
    control->removeModel(kModel);
}

void mapattack::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

void mapattack::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty() || !delegate) return;
    eng::logf("touch 1");
    mapField->touchBegan(delegate->getPointScale(touches.front().location));
}

void mapattack::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty() || !delegate) return;
    mapField->touchMoved(delegate->getPointScale(touches.front().location));
}

void mapattack::onTouchesEnded(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty() || !delegate) return;
    eng::logf("touch 2");
    const eng::Vec2 p = delegate->getPointScale(touches.front().location);
    MapClassAttack& f = *mapField;
    // A release that checkPress rejects, given a tolerance of 20, is no tap and opens nothing.
    if (!f.checkPress(p, kTapTolerance)) return;
    f.touchEnded(p);
    const eng::Vec2 q = f.toHolder(p);
    // The egg is tested first, so it wins over an attack point beneath it. Both checks leave their
    // find in hitObject.
    if (f.checkGift(q)) {
        // The egg is spent only when the popup opens it (spendEgg); closed
        // unopened, it goes back where it lay.
        MapObject* egg = f.hitObject;
        // Must come before the popup can answer, since actionDelegate handles the gift code in its
        // disabled branch.
        setEnable(false);
        removeChildByTag(kGiftTag);
        eng::Ptr<OpenGift> gift = OpenGift::create();
        gift->setDelegate(this);
        gift->setPlayer(player);
        gift->openGift(egg->objectId);
        addChild(gift, 1000, kGiftTag);
        // Comes last because the egg's objectId is still needed above.
        f.removeGift(egg);
    } else if (f.checkOpen(q)) {
        attack(f.hitObject);
    }
}

void mapattack::attack(MapObject* tapped) {
    eng::logf("-----vao attack-----");
    setEnable(false);
    MapClassAttack& f = *mapField;
    // objectNumber counts from 1, so point 4 takes the monster at index 3.
    MonterObject* target = f.monsters.atInt(tapped->objectNumber - 1);
    // The monster list follows the open points, which come first in the list.
    if (!target) return;
    f.targetMonster = target;
    const int heroes = delegate ? delegate->getCountHero() : 9;
    player->enemyTeam.clear();
    const int minions[3] = {target->upc2, target->upc4, target->upc6};
    for (int wave = 1; wave <= 3; ++wave) {
        // Called for each wave before its units are made, since they take their spawn slots from
        // the pool.
        f.addPoss();
        // Waves 1 and 2 have three minions, wave 3 two and the boss, nine units in all. With
        // minion levels 4, 5 and 6 the last wave gets 4 and 5.
        const int n = wave == 3 ? 2 : 3;
        for (int i = 0; i < n; ++i) player->enemyTeam.push(f.getMonterInfo(wave, heroes, 0, minions[i], false).get());
        if (wave == 3) player->enemyTeam.push(f.getMonterInfo(3, heroes, target->typeId, target->lv, true).get());
    }
    DataObject* d = player->currentData;
    const int map = d ? d->map : 0;
    player->battleTargetId = target->typeId;
    player->battleTargetLevel = target->lv;
    // Cycles through 1 to 5: map 4 gives 5, map 5 gives 1 and map 7 gives 3. battleLevelIndex
    // below keeps the uncycled index.
    player->battleMapIndex = map % 5 + 1;
    player->battleMode = kCampaign;
    player->battleStep = tapped->objectId;
    player->battleLevelIndex = map;
    eng::logf("<<<<select>>>> %d=%d", player->battleStep, player->battleLevelIndex);
    GameplayDelegate* control = delegate;
    // The team and the hand-over fields are complete before the next screen is added; as on
    // closing, this screen is removed last.
    control->addModel(models::kTeam, 0);
    control->removeModel(kModel);
}
