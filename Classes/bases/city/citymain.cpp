/*
 * Runs the city screen: builds a walkable map with its HUD and menu, steps the physics world each
 * frame, and turns touches, button presses and popup answers into movement, popups or a change of
 * screen. setPlayer builds everything once and starts a fading mask; when the fade ends,
 * updateBegin puts the hero on the field and schedules update and updateSecond. The enabled flag
 * ties the input side together: a press switches it off, and actionDelegate reads a code as a
 * request while it is on and as a popup's answer while it is off. Changes of screen go through
 * leaveFor, after which this object must not be used. The character's saved position, currencies
 * and name live in player->currentData, which the screen reads and writes directly.
 */
#include "bases/city/citymain.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>

#include "bases/city/MapClass.h"
#include "bases/popups/OpenName.h"
#include "bases/popups/OpenSelectItem.h"
#include "bases/popups/OpenSilver.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/world/OpenWorld.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/OpenChar.h"
#include "frame/widgets/OpenNPC.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/SoundSwitch.h"

namespace {
constexpr const char* kClick = "sound/click.ogg";
constexpr int kExchangedText = 123;
constexpr int kNamedText = 127;
// This code and the next are handed to a talk bubble when it is built and come back through
// actionDelegate. Codes handled in the same switch there have to differ, or the case labels clash
// and the file does not compile.
constexpr int kWalkerCode = 89;
constexpr int kServiceCode = 90;
constexpr int kTopUpCode = 200;
constexpr int kPopupZ = 500;
constexpr int kWorldsZ = 1000;
constexpr eng::Rgb kWorldNameColour{228, 178, 0};
constexpr eng::Rgb kLevelColour{255, 190, 255};
constexpr float kBannerY = 365;
constexpr float kBannerHold = 3;  // seconds at full strength
constexpr int kShortName = 3;  // bytes; a name this short asks for a new one
constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 10;
constexpr const char* kSecondKey = "citymain.second";

float r01() { return eng::random().next01(); }

float distance(eng::Node* a, eng::Node* b) { return (a->position() - b->position()).length(); }

// The screen each service kind leads to, with its argument.
struct Service { int model; int argument; };
// Maps a service character's typeId to a screen and its argument, so kind 2 gives the shop with
// argument 1. For an unknown kind it returns false and leaves out unset, so the result must be
// checked before out is read.
bool serviceFor(int kind, Service& out) {
    switch (kind) {
        case 1: out = {models::kSummon, 0}; return true;   // summoning
        case 2: out = {models::kShop, 1}; return true;   // shop, first tab
        case 3: out = {models::kForge, 0}; return true;   // forge
        case 4: out = {models::kRanking, 0}; return true;   // ranking
        case 5: out = {models::kVip, 0}; return true;  // VIP cards
        case 6: out = {models::kHuntingMap, 0}; return true;   // hunting map
        default: return false;
    }
}
}  // namespace

eng::Ptr<citymain> citymain::create() { return eng::createNode<citymain>(); }

// The flag starts on here, yet touches, keys and the frame loop wait for updateBegin, since the
// hero does not exist before then.
bool citymain::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(70);
    InterfaceJNI::removeAds();
    return true;
}

citymain::~citymain() {
    // Timers stop first, so that no update can run against a field that is being taken apart.
    unscheduleAll();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    eng::logf("rm1");
    // The bubbles and actors point into the field; the field goes first, while
    // its holder is still a child of this screen.
    removeChildByTag(kBubbleTag);
    // Reset by hand because members are otherwise destroyed after this body has run, which would
    // be after removeAllChildren has already dropped the nodes they point to.
    itemBar.reset();
    pad.reset();
    mapField.reset();
    mapState.reset();
    eng::logf("rm2");
    removeAllChildren();
    eng::logf("remove citymain game");
}

std::string citymain::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

// Null until buildMenu has added the menu, so callers have to test the result.
eng::Menu* citymain::mainMenu() const { return dynamic_cast<eng::Menu*>(childByTag(kMenuTag)); }

// ---- build --------------------------------------------------------------------

void citymain::setPlayer(PlayerClass* p) {
    player = p;
    mapField = std::make_unique<MapClass>();
    mapField->iniMap(this, "mapbg0.png", "map/mapcity0.tmx", false);
    mapField->setDelegate(this);
    mapField->setPlayer(player);
    mapField->physicWorld(false);
    mapField->addOpen();
    mapField->addObject();
    buildBanner();
    placeCamera();
    buildHud();
    buildMenu();

    // At z 0 the mask lies under the HUD and menu, which are added at 50 and above. Its fade takes
    // half a second, and the call at the end of the sequence is what starts the live loop.
    eng::Ptr<eng::Sprite> mask = getSprite(kMaskTag, "bgmask.png", 400, 240);
    addChild(mask, 0, kMaskTag);
    mask->runAction(eng::act::sequence(
        {eng::act::fadeTo(0.5f, 0), eng::act::call([this](eng::Node* m) { updateBegin(m); })}));
}

// Shows the first world's name on a banner for four seconds in all: 0.5 to fade in, 3 at full
// strength, 0.5 to fade out. Without a world the label is empty but the banner still plays.
void citymain::buildBanner() {
    // Above the hero and its name, under the top bar, and briefly: the player
    // is about to walk.
    eng::Ptr<eng::Sprite> banner = getSprite(eng::kNoTag, "mvgoworld.png", 400, kBannerY);
    addChild(banner, 110);
    const WorldObject* home = player ? player->worlds.front() : nullptr;
    eng::Ptr<eng::Label> name = eng::Label::create(home ? home->name : std::string());
    name->setPosition(225, 30);
    name->setColor(kWorldNameColour);
    banner->addChild(name, 600, kLevelTag);
    using namespace eng::act;
    // Both nodes start invisible and then run sequences with equal timings, so picture and text
    // appear and vanish together. The banner's last step also removes the label, as its child.
    for (eng::Node* n : {static_cast<eng::Node*>(banner.get()), static_cast<eng::Node*>(name.get())}) n->setOpacity(0);
    banner->runAction(sequence({fadeTo(0.5f, 255), delay(kBannerHold), fadeTo(0.5f, 0),
                                call([this](eng::Node* n) { removefinish(n); })}));
    name->runAction(sequence({fadeTo(0.5f, 255), delay(kBannerHold), fadeTo(0.5f, 0),
                              call([this](eng::Node* n) { movefinish(n); })}));
}

// Places the camera on the character's stored position before the first frame. A stored coordinate
// of 0 means none is known yet, and that axis keeps the container's present position.
void citymain::placeCamera() {
    const DataObject* d = player ? player->currentData : nullptr;
    MapClass& f = *mapField;
    if (!d || !f.container) return;
    const eng::Size s = f.mapSize();
    eng::Vec2 at = f.container->position();
    if (d->__x != 0) {
        // Solves for the container position that brings the hero to x 400, taking that position as
        // the middle of the map. With a map 2400 wide and the hero at 1500 it gives 1200 - 1500 +
        // 400 = 100. The result is clamped, so for a hero at 100 the formula gives 1500, and a
        // cameraMaxX of 1200 would cut it to 1200.
        f.cameraX = static_cast<int>(s.w / 2 - static_cast<float>(d->__x) + 400);
        if (f.cameraX > f.cameraMaxX) f.cameraX = f.cameraMaxX;
        else if (f.cameraX < f.cameraMinX) f.cameraX = f.cameraMinX;
        at.x = static_cast<float>(f.cameraX);
    }
    if (d->__y != 0) {
        f.cameraY = static_cast<int>(s.h / 2 - static_cast<float>(d->__y) + 240);
        if (f.cameraY > f.cameraMaxY) f.cameraY = f.cameraMaxY;
        else if (f.cameraY < f.cameraMinY) f.cameraY = f.cameraMinY;
        at.y = static_cast<float>(f.cameraY);
    }
    f.container->setPosition(at);
}

// Creates the pad and the item bar, which report back through this object as their delegate, then
// draws the bars and counters. Sets mainHero, which stays null without a player; the figures below
// then fall back to 0.
void citymain::buildHud() {
    mapState = std::make_unique<GameClass>();
    pad = std::make_unique<ControlMoveClass>();
    pad->setDelegate(this);
    pad->setPlayer(player);
    pad->addMove(this);
    mainHero = player ? player->ownedHeroes.front() : nullptr;
    itemBar = std::make_unique<ControlSkillClass>();
    itemBar->setDelegate(this);
    itemBar->setPlayer(player);
    itemBar->addBgSkill(this, player ? player->currentData : nullptr, mainHero, true);

    const int hp = mainHero ? mainHero->upc3 : 0;
    const int lv = mainHero ? mainHero->lv : 0;
    // Adds one progress bar at z 100. The background plates go in at 95 and the lattices at 105 or
    // 205, so the fill shows between its plate and its lattice.
    auto bar = [this](const char* frame, const char* fill, const char* stencil, int w, int h, int x, int y, int max,
                      int value) {
        eng::Ptr<RuneClass> rune = RuneClass::create();
        rune->setPro(1, frame, fill, stencil, w, h, x, y, 1);
        rune->setMax(max);
        rune->setValue(value);
        addChild(rune, 100);
    };
    // Maximum and value are the same number, so this bar and the next are drawn full; the city
    // does not change them later. The experience bar further down is the one that shows a real
    // fraction.
    bar("mvbarhpct.png", "mvbarhpactive.png", "mvbarhpdis.png", 116, 19, 153, 461, hp, hp);
    bar("mvbarhpct.png", "mvbarmpactive.png", "mvbarhpdis.png", 116, 19, 153, 438, 100, 100);
    addChild(getSprite(eng::kNoTag, "mvbarinfobg.png", 115, 430), 95);
    addChild(getSprite(eng::kNoTag, "mvbarinfolattice.png", 115, 430), 205);
    bar("mvbarexpct.png", "mvbarexpactive.png", "mvbarexpdis.png", 769, 7, 416, 4, delegate ? delegate->getExp(lv) : 0,
        mainHero ? mainHero->exp : 0);
    addChild(getSprite(eng::kNoTag, "mvbarexpbg.png", 400, 7), 95);
    addChild(getSprite(eng::kNoTag, "mvbarexplattice.png", 400, 7), 105);

    eng::Ptr<eng::Label> level = eng::Label::create(std::to_string(lv));
    level->setScale(0.65f);
    level->setPosition(110, 418);
    level->setColor(kLevelColour);
    addChild(level, 600, kLevelTag);
    eng::logf("citymain 4c");

    const DataObject* d = player ? player->currentData : nullptr;
    // The tags given here are the ones setModel looks up to refresh the numbers. Plate and label
    // share an offset of 55 from the icon: 345 for the money icon puts both at 400.
    struct Counter { const char* icon; float x; int tag; int value; };
    const Counter counters[2] = {{"mvmoney.png", 345, kMoneyTag, d ? d->money : 0},
                                 {"mvgold.png", 525, kGoldTag, d ? d->gold : 0}};
    for (const Counter& c : counters) {
        eng::Ptr<eng::Sprite> icon = getSprite(eng::kNoTag, c.icon, c.x, 450);
        icon->setScale(0.72f);
        addChild(icon, 100);
        eng::Ptr<eng::Sprite> plate = getSprite(eng::kNoTag, "mvnamechar.png", c.x + 55, 450);
        plate->setScaleX(1.4f);
        addChild(plate, 50);
        eng::Ptr<eng::Label> label = eng::Label::create(std::to_string(c.value));
        label->setScale(0.72f);
        // On the middle of its plate: our font's line box is centred on its glyphs.
        label->setPosition(c.x + 55, 450);
        addChild(label, 110, c.tag);
        if (c.tag == kMoneyTag) eng::logf("city 4d");
    }
}

// Builds the buttons into one menu at the origin, so item positions are screen coordinates. Being
// a single node, the menu can be switched on and off as a whole by setEnable.
void citymain::buildMenu() {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // The press handler copies the member pointer because it runs long after this call has
    // returned. The raw pointer handed back is owned by the menu, not by the caller.
    auto item = [&](const std::string& frame, float x, float y, float scale, void (citymain::*press)(eng::Node*)) {
        eng::Ptr<eng::MenuItem> it =
            eng::MenuItem::fromFrames(frame, "", "", [this, press](eng::Node* s) { (this->*press)(s); });
        it->setPosition(x, y);
        it->setScale(scale);
        menu->addChild(it);
        return it.get();
    };
    const DataObject* d = player ? player->currentData : nullptr;
    // The picture is chosen by number: a main hero with id 4 uses heroicon4.png, and without a
    // hero it is heroicon0.png. The portrait opens the same hero list as the btoption3 button.
    item("heroicon" + std::to_string(mainHero ? mainHero->id : 0) + ".png", 52, 430, 1.18f,
         &citymain::menuAtkHeroCallback);
    item("btadd.png", 636, 450, 1, &citymain::menuSilverCallback);
    item("vip" + std::to_string(d ? d->vip1 : 0) + ".png", 148, 402, 0.7f, &citymain::menuVIPCallback);
    item("btmail.png", 190, 400, 0.6f, &citymain::menuQuestCallback);
    soundItem = item(SoundSwitch::frame(player && player->soundOn), 700, 440, 1, &citymain::menuSoundCallback);
    item("close.png", 760, 440, 1, &citymain::menuCloseCallback);
    item("btoption1.png", 650, 55, 1, &citymain::menuAtkBuildCallback);
    item("btoption2.png", 750, 155, 1, &citymain::menuAtkMapCallback);
    item("btoption3.png", 750, 55, 1, &citymain::menuAtkHeroCallback);
    // The level is read once, while the menu is being built. A hero that reaches kTopUpLevel
    // afterwards gets these two buttons the next time the city is built.
    if (mainHero && mainHero->lv >= kTopUpLevel) {
        eng::Ptr<eng::Armature> glow = eng::Armature::create("guangquan");
        glow->setPosition(760, 360);
        glow->setScale(0.7f);
        glow->playIndex(0);
        addChild(glow, 300);
        eng::logf("citymain 5");
        item("btoption0.png", 760, 360, 1, &citymain::menuNaptheCallback);
        item("btadd.png", 456, 450, 1, &citymain::menuNaptheCallback);
    }
    addChild(menu, 200, kMenuTag);
}

// ---- state ----------------------------------------------------------------------

void citymain::setEnable(bool on) {
    GameLayer::setEnable(on);
    setTouchEnabled(on);
    if (eng::Menu* menu = mainMenu()) menu->setEnabled(on);
    // The item bar goes with the screen: a slot pressed under a popup would
    // otherwise be taken for that popup's answer.
    if (itemBar) itemBar->setEnable(on);
    if (on) InterfaceJNI::removeAds();
}

// Only 1 is acted on. The labels are found by tag and skipped if absent, so a call before the HUD
// stands does no harm.
void citymain::setModel(int what) {
    if (what != 1 || !player || !player->currentData) return;
    if (auto* money = dynamic_cast<eng::Label*>(childByTag(kMoneyTag))) money->setText(std::to_string(player->currentData->money));
    if (auto* gold = dynamic_cast<eng::Label*>(childByTag(kGoldTag))) gold->setText(std::to_string(player->currentData->gold));
}

void citymain::leaveFor(int model, int argument) {
    // The pointer is copied to a local because removeModel may destroy this object; the call on it
    // must not go through the member. The new screen is added before the city is removed. Callers
    // return straight after this and touch no member.
    GameplayDelegate* control = delegate;  // removing the city releases this screen
    if (!control) return;
    control->addModel(model, argument);
    control->removeModel(kModel);
}

// Works in two halves. While the city is enabled, a code is a request from the item bar or a talk
// bubble; while it is disabled, it is the answer of the popup that is open. kItemCode occurs in
// both: first it opens the picker, then it brings back the picked item. An answer that arrives
// while the city is enabled is dropped, unless its code is also a request.
void citymain::actionDelegate(int code, int value) {
    if (enabled) {
        switch (code) {
            case ControlSkillClass::kItemCode: {
                setEnable(false);
                eng::logf("open item");
                eng::Ptr<OpenSelectItem> picker = OpenSelectItem::create();
                picker->setDelegate(this);
                picker->setPlayer(player);
                addChild(picker, kPopupZ, kPickerTag);
                return;
            }
            case kWalkerCode: {
                removeChildByTag(kBubbleTag);
                if (value <= 0 || !mapField) return;
                // The value is the walker's nameId. Its level and type are stored in the player
                // before leaving, because the walker belongs to the field that goes away with the
                // city. The return right after leaveFor also keeps the loop from stepping on
                // through that list.
                for (MonterObject* w : mapField->walkers)
                    if (w->nameId == value) {
                        setEnable(false);
                        player->battleTargetLevel = w->lv;
                        player->battleMode = w->typeId;
                        leaveFor(models::kOpponent, value);
                        return;
                    }
                return;
            }
            // Bubbles do not disable the city, so their codes are handled in this half. For
            // example, value 3 leads to the forge, while a value serviceFor does not know just
            // closes the bubble.
            case kServiceCode: {
                removeChildByTag(kBubbleTag);
                Service s;
                if (serviceFor(value, s)) leaveFor(s.model, s.argument);
                return;
            }
            default:
                return;
        }
    }
    switch (code) {
        case ControlSkillClass::kItemCode:
            removeChildByTag(kPickerTag);
            setEnable(true);
            if (itemBar) itemBar->updateItem(value);
            if (delegate) delegate->saveData(player->characters);
            return;
        // A positive value is the chosen world: the worlds are saved first, then the city leaves
        // without being enabled again. Zero or less means nothing was chosen, and the city
        // resumes.
        case OpenWorld::kAnswerCode:
            removeChildByTag(kWorldsTag);
            if (value > 0) {
                if (delegate) delegate->saveWorld(player->worlds);
                leaveFor(models::kWorldBattle, value);
            } else {
                setEnable(true);
            }
            return;
        case OpenSilver::kAnswerCode:
            removeChildByTag(kExchangeTag);
            setEnable(true);
            if (value > 0) {
                // The counters are refreshed before the dialog reports the amount, so the new
                // totals already stand behind it.
                setModel(1);
                if (delegate) {
                    delegate->openDialog(1, getText(kExchangedText), std::to_string(value));
                    delegate->saveData(player->characters);
                }
            }
            return;
        case OpenName::kAnswerCode:
            removeChildByTag(kNameTag);
            setEnable(true);
            if (value > 0) {
                // The value only tells that a name was given; the text itself is read from the
                // character. The label over the hero has to be changed by hand, since it keeps its
                // own copy of the text.
                const std::string& name = player->currentData->name;
                if (mapField && mapField->heroActor)
                    if (auto* label = dynamic_cast<eng::Label*>(mapField->heroActor->childByTag(MapClass::kNameLabelTag)))
                        label->setText(name);
                if (delegate) {
                    delegate->saveData(player->characters);
                    delegate->openDialog(1, getText(kNamedText), name);
                }
            }
            return;
        case kTopUpCode:
            setEnable(false);
            leaveFor(models::kTopUp);
            return;
        default:
            return;
    }
}

// ---- menu -------------------------------------------------------------------------

bool citymain::pressed() {
    if (!enabled) return false;
    setEnable(false);
    if (delegate) delegate->openSound(kClick);
    return true;
}

void citymain::menuAtkHeroCallback(eng::Node*) {
    if (pressed()) leaveFor(models::kHeroList);
}
void citymain::menuAtkBuildCallback(eng::Node*) {
    if (pressed()) leaveFor(models::kDragonHome);
}
void citymain::menuVIPCallback(eng::Node*) {
    if (pressed()) leaveFor(models::kVip);
}
void citymain::menuQuestCallback(eng::Node*) {
    if (pressed()) leaveFor(models::kQuests);
}
void citymain::menuNaptheCallback(eng::Node*) {
    if (pressed()) leaveFor(models::kTopUp);
}

// Leaves the city disabled on purpose; the OpenWorld answer in actionDelegate either enables it or
// leaves for the battle. The silver and name popups follow the same pattern with their own codes.
void citymain::menuAtkMapCallback(eng::Node*) {
    if (!pressed()) return;
    eng::Ptr<OpenWorld> worlds = OpenWorld::create();
    worlds->setDelegate(this);
    worlds->setPlayer(player);
    worlds->openList(0);
    addChild(worlds, kWorldsZ, kWorldsTag);
}

void citymain::menuSilverCallback(eng::Node*) {
    if (!pressed()) return;
    eng::Ptr<OpenSilver> exchange = OpenSilver::create();
    exchange->setDelegate(this);
    exchange->setPlayer(player);
    addChild(exchange, kPopupZ, kExchangeTag);
}

void citymain::menuPutnameCallback(eng::Node*) {
    if (!pressed()) return;
    eng::Ptr<OpenName> naming = OpenName::create();
    naming->setDelegate(this);
    naming->setPlayer(player);
    addChild(naming, kPopupZ, kNameTag);
}

void citymain::menuCloseCallback(eng::Node*) {
    // The flag is tested directly instead of through pressed(), because pressed() would disable
    // the city before it is known whether the save succeeded.
    if (!enabled) return;
    // The whole set, quests included: the close ends the game.
    if (delegate) {
        // Lives until the closing brace, so its destructor has run before saveFailed() is asked
        // below. Keep the saves inside this block and the question outside it.
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
        delegate->saveLevel(player->levels);
        delegate->saveQuest(player->quests);
        delegate->saveWorld(player->worlds);
    }
    // Unsaved, the game stays under the message (which gives the city back
    // when it closes): leaving would drop what the disk did not take.
    if (delegate && delegate->saveFailed()) return;
    if (!pressed()) return;
    player->gameLoaded = false;
    leaveFor(models::kCreateChar);
}

// Does not use pressed(): the city stays open, and disabling it would leave nothing to enable it
// again. The new picture follows the state that toggle returns.
void citymain::menuSoundCallback(eng::Node*) {
    if (!player) return;
    if (delegate) delegate->openSound(kClick);
    const bool on = SoundSwitch::toggle(*player);
    if (soundItem) soundItem->setNormalImage(eng::Sprite::fromFrame(SoundSwitch::frame(on)));
}

void citymain::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

void citymain::movefinish(eng::Node* node) { node->stopAllActions(); }

// Removal from the parent comes last because it may free the node.
void citymain::removefinish(eng::Node* node) {
    node->stopAllActions();
    node->removeAllChildren();
    node->removeFromParent();
}

// ---- live loop ----------------------------------------------------------------------

void citymain::updateBegin(eng::Node* mask) {
    if (mask) {
        mask->stopAllActions();
        mask->removeFromParent();
    }
    setKeypadEnabled(true);
    setTouchEnabled(true);
    unscheduleAll();
    scheduleUpdate();
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, kSecondKey);

    if (!player || !player->currentData || !mapField) return;
    DataObject& d = *player->currentData;
    const eng::Size s = mapField->mapSize();
    // An unknown position becomes the middle of the map and is written back, so the hero and the
    // later saves use the same numbers.
    if (d.__x == 0) d.__x = static_cast<int>(s.w / 2);
    if (d.__y == 0) d.__y = static_cast<int>(s.h / 2);
    mapField->heroActor = mapField->addHero(&d, {static_cast<float>(d.__x), static_cast<float>(d.__y)});
    if (mapField->heroActor) mapField->addSkill(1, mapField->heroActor->position());

    // Fills the city with a first group of walkers; a draw of 0.5 gives 0.5 * 3 + 5 = 6.5, cut to
    // 6.
    const int n = static_cast<int>(r01() * 3 + 5);
    const int classes = player->characters.count();
    for (int i = 0; i < n; ++i) {
        int cls = static_cast<int>(r01() * static_cast<float>(classes));
        // Class numbers start at 1, so a draw that truncates to 0 is used for the last class. With
        // four classes, 0.1 gives 0 and becomes 4, while 0.5 gives 2.
        if (cls == 0) cls = classes;
        // Keeps 150 pixels clear of each edge: on a map 2000 wide, x falls between 150 and 1850.
        const float x = r01() * (s.w - 300) + 150;
        const float y = r01() * (s.h - 300) + 150;
        mapField->addHeroEp(cls, {x, y});
    }
    // Has to come before the name popup, because menuPutnameCallback goes through pressed(), which
    // refuses while the city is disabled. "Ann", at three bytes, still brings up the popup; "Anna"
    // does not.
    setEnable(true);
    if (d.name.size() <= static_cast<size_t>(kShortName)) menuPutnameCallback(nullptr);
}

void citymain::update(float dt) {
    if (!mapField || !mapField->boxWorld) return;
    MapClass& f = *mapField;
    // The world steps first, so the positions read below belong to this frame. Without a hero body
    // the frame ends here, and walkers and service characters are not handled.
    f.boxWorld->Step(dt, kVelocityIterations, kPositionIterations);
    MonterObject* hero = f.heroActor;
    if (!hero || !hero->body) return;
    const eng::Size s = f.mapSize();

    // The physics body decides where the hero is, and the node follows it, converted from metres
    // to pixels. Depth, stored position, camera and the distance tests below all use the updated
    // node position.
    const b2Vec2 at = hero->body->GetPosition();
    hero->setPosition(at.x * MapClass::kPixelsPerMetre, at.y * MapClass::kPixelsPerMetre);
    hero->setLocalZ(MapClass::depthAt(hero->position().y));
    if (player && player->currentData) {
        player->currentData->__x = static_cast<int>(hero->position().x);
        player->currentData->__y = static_cast<int>(hero->position().y);
    }

    f.cameraX = static_cast<int>(s.w / 2 - hero->position().x + 400);
    f.cameraY = static_cast<int>(s.h / 2 - hero->position().y + 240);
    eng::Vec2 holder = f.container->position();
    // Unlike placeCamera, this does not clamp: an axis whose target is outside the limits keeps
    // its last position. The hero then walks towards the map edge while the view stands still, and
    // the other axis goes on following.
    if (f.cameraMinX < f.cameraX && f.cameraX < f.cameraMaxX) holder.x = static_cast<float>(f.cameraX);
    if (f.cameraMinY < f.cameraY && f.cameraY < f.cameraMaxY) holder.y = static_cast<float>(f.cameraY);
    f.container->setPosition(holder);

    // Walkers. One that leaves ends the pass; the others go on next frame.
    const std::vector<MonterObject*> walkers(f.walkers.begin(), f.walkers.end());
    for (MonterObject* w : walkers) {
        currentActor = w;
        if (w->body) {
            const b2Vec2 p = w->body->GetPosition();
            w->setPosition(p.x * MapClass::kPixelsPerMetre, p.y * MapClass::kPixelsPerMetre);
        }
        w->setLocalZ(MapClass::depthAt(w->position().y));
        // Counts frames, not seconds, so how long a walker stays depends on the frame rate. After
        // the removal w must not be used again, hence the break before walkerStep.
        w->wait -= 1;
        if (w->wait < 0) {
            f.removeHeroEp(w);
            break;
        }
        walkerStep(w, distance(hero, w));
    }

    // Service characters: a bubble opens once per approach.
    for (MonterObject* npc : f.npcs) {
        currentActor = npc;
        const float d = distance(hero, npc);
        // The marked flag makes this fire on crossing the distance, not on every frame spent
        // inside it. At exactly kTalkDistance neither branch applies and the state stays as it
        // was.
        if (!npc->marked && d < kTalkDistance) {
            npc->marked = true;
            openBubbleFor(npc);
        } else if (npc->marked && d > kTalkDistance) {
            npc->marked = false;
            removeChildByTag(kBubbleTag);
        }
    }
    currentActor = nullptr;
}

// Handles one walker for one frame: first the talk icon, shown on crossing kTalkDistance, then the
// timer that switches between standing and walking. d is the distance to the hero, measured by
// update after both were moved.
void citymain::walkerStep(MonterObject* w, float d) {
    MapClass& f = *mapField;
    if (!w->marked && d < kTalkDistance) {
        w->marked = true;
        eng::Ptr<eng::Sprite> icon = getSprite(kTalkIconTag, "mvtalk.png", 40, 120);
        icon->setAnchor({0.3f, 0});
        w->addChild(icon, 100, kTalkIconTag);
    } else if (w->marked && d > kTalkDistance) {
        w->marked = false;
        w->removeChildByTag(kTalkIconTag);
    }
    w->moveTimer -= 1;
    if (w->moveTimer >= 0) return;
    // The next change comes 200 to 400 frames later; a draw of 0.5 gives 300.
    w->moveTimer = static_cast<int>(r01() * 200 + 200);
    if (w->moving) {
        f.heroMoveTo(w, {}, true);
        f.heroAniByIndex(w, 0);
        return;
    }
    const eng::Size s = f.mapSize();
    const float x = w->position().x, y = w->position().y;
    // The target lies up to 500 pixels away on each axis; a draw of 0.2 gives x + 300. Within 300
    // pixels of an edge the target is replaced by one 300 to 600 pixels inward, so at x = 100 it
    // falls between 400 and 700. The axes are decided separately.
    float tx = x + 500 - r01() * 1000;
    float ty = y + 500 - r01() * 1000;
    if (x < 300) tx = x + 300 + r01() * 300;
    else if (x > s.w - 300) tx = x - 300 - r01() * 300;
    if (y < 300) ty = y + 300 + r01() * 300;
    else if (y > s.h - 300) ty = y - 300 - r01() * 300;
    f.heroMoveTo(w, {tx, ty}, false);
    f.heroAniByIndex(w, 1);
}

// Used both when the hero walks up to a service character and when the player taps one. Talk
// bubbles share one tag, so the old one is removed first and at most one stands. The typeId passed
// along is the number serviceFor expects.
void citymain::openBubbleFor(MonterObject* npc) {
    removeChildByTag(kBubbleTag);
    eng::Ptr<OpenNPC> bubble = OpenNPC::create();
    bubble->setDelegate(this);
    bubble->setPlayer(player);
    bubble->setOpenNPC(npc, kServiceCode, npc->typeId);
    addChild(bubble, kPopupZ, kBubbleTag);
}

void citymain::updateSecond(float) {
    if (!mapField || !mapState) return;
    const int n = mapField->walkers.count();
    // Above the limit the countdown stands still as well, and it resumes from the same value when
    // a walker has left.
    if (n > kMostWalkers) return;
    if (mapState->spawnTimer < 0) {
        // The more walkers there are, the longer the wait: with n = 4 the timer is set between 9
        // and about 21. It must fall below zero before the next arrival, so a value of 9 means ten
        // ticks down to -1 and a new walker on the eleventh.
        mapState->spawnTimer = static_cast<int>(static_cast<float>(n + 5) + r01() * 3 * static_cast<float>(n));
        int cls = static_cast<int>(r01() * 3);
        if (cls == 0) cls = 3;
        const eng::Size s = mapField->mapSize();
        const float x = r01() * (s.w - 300) + 150;
        const float y = r01() * (s.h - 300) + 150;
        mapField->addHeroEp(cls, {x, y});
    } else {
        mapState->spawnTimer -= 1;
    }
}

// Common gate of the touch handlers: only the first touch of an event is used, converted by the
// delegate's getPointScale. A true result also guarantees delegate, mapField and heroActor, which
// the handlers then use without testing; on false, p and id are not set.
bool citymain::firstTouch(const std::vector<eng::Touch>& touches, eng::Vec2& p, int& id) const {
    if (!enabled || touches.empty() || !delegate || !mapField || !mapField->heroActor) return false;
    p = delegate->getPointScale(touches.front().location);
    id = touches.front().id;
    return true;
}

void citymain::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    eng::Vec2 p;
    int id = 0;
    if (!firstTouch(touches, p, id)) return;
    MonterObject* hero = mapField->heroActor;
    if (pad && pad->setMove(id, p)) {
        // The walking animation is started only if the hero was standing, so that it does not
        // restart with each touch event; the direction is set every time.
        if (!hero->moving) mapField->heroAniByIndex(hero, 1);
        mapField->heroMoveAngle(hero, pad->radians);
    }
    mapField->touchLast = mapField->touchStart = p;
}

void citymain::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    eng::Vec2 p;
    int id = 0;
    if (!firstTouch(touches, p, id)) return;
    MonterObject* hero = mapField->heroActor;
    if (pad && pad->updateMove(id, p)) {
        if (!hero->moving) mapField->heroAniByIndex(hero, 1);
        mapField->heroMoveAngle(hero, pad->radians);
    }
    mapField->touchLast = p;
}

void citymain::onTouchesEnded(const std::vector<eng::Touch>& touches) {
    eng::Vec2 p;
    int id = 0;
    if (!firstTouch(touches, p, id)) return;
    eng::logf("touch 2");
    MapClass& f = *mapField;
    // The pad is released before the tap test, so lifting the finger stops the hero whether or not
    // the touch also counts as a tap.
    if (pad && pad->endMove(id)) {
        f.heroMoveTo(f.heroActor, {}, true);
        f.heroAniByIndex(f.heroActor, 0);
    }
    if (!f.checkPress(p, kTapTolerance)) return;
    const eng::Vec2 q = f.toHolder(p);
    // Service characters are tested before walkers, so they win where both lie under the finger.
    // hitActor is read right after the test that succeeded. A tap opens the bubble at any distance
    // from the hero.
    if (f.checkOpen(q)) {
        openBubbleFor(f.hitActor);
    } else if (f.checkHero(q)) {
        removeChildByTag(kBubbleTag);
        eng::Ptr<OpenChar> bubble = OpenChar::create();
        bubble->setDelegate(this);
        bubble->setPlayer(player);
        bubble->setOpenChar(f.hitActor, kWalkerCode, f.hitActor->nameId, delegate->getCountHero());
        addChild(bubble, kPopupZ, kBubbleTag);
    }
}
