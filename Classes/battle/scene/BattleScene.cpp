// BattleScene's life and its build: creation and teardown, the build in
// numbered steps under the opening mask, the scene menu's buttons, the start
// of the fight, freezing and unfreezing, and the texts, labels and lookups of
// the player's records that every part uses. The step, the shots, the input
// and the rewards are in the BattleScene*.cpp files next to this one.

#include "battle/scene/BattleScene.h"

#include <algorithm>

#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/TipClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/BattleSceneParts.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/SoundSwitch.h"

using namespace battlescene;

namespace {

// The key under which scheduleSteps registers the one-second timer.
constexpr const char* kStepKey = "updateSecond";
constexpr eng::Rgb kAutoOff{255, 220, 120};  // readable on the green button
constexpr float kAutoScale = 0.85f;  // 14 px on the button drawn at 0.85

// Text ids.
constexpr int kTextBanner = 10;

// The most steps and stars the wave gauge shows, even if the battle has more waves.
constexpr int kWaves = 3;
constexpr const char* kClickSound = "sound/click.ogg";
constexpr float kBannerFade = 0.5f, kBannerHold = 3.0f;

// Builds a bar with its maximum set before its value. It has no parent yet, so callers that store
// its plain pointer must also add it to a node, which then keeps it.
eng::Ptr<RuneClass> bar(const std::string& bg, const std::string& fill, const std::string& stencil, int w, int h,
                        int x, int y, int max, int value) {
    eng::Ptr<RuneClass> b = RuneClass::create();
    b->setPro(1, bg, fill, stencil, w, h, x, y, 1);
    b->setMax(max);
    b->setValue(value);
    return b;
}

// A random guard post, or null when the map has none (no number is drawn then).
MapObject* randomPost(const eng::RefList<MapObject>& posts) {
    const int n = posts.count();
    if (n == 0) return nullptr;
    // With four posts a draw of 0.6 gives int(2.4) = 2. The cap at n - 1 covers a draw of 1, which
    // would otherwise point past the last post.
    return posts.atInt(std::min(int(eng::random().next01() * float(n)), n - 1));
}


}  // namespace

BattleScene::BattleScene() = default;

bool BattleScene::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(100);
    InterfaceJNI::removeAds();
    return true;
}

// Members such as the field and the controls are destroyed after this body has run, which is why
// the children are removed inside it. Timers and input stop first so that no step or touch reaches
// a half-dismantled scene.
BattleScene::~BattleScene() {
    unscheduleAll();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    textBuffer.clear();
    // The nodes go before the field and the controls that observe them.
    removeAllChildren(true);
}

// Switches touch and the scene menu but leaves the timers and the keypad alone, so the fight goes
// on running; freeze is the method that stops it. The menu look-up may find nothing if the menu
// has not been built yet.
void BattleScene::setEnable(bool on) {
    GameLayer::setEnable(on);
    setTouchEnabled(on);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(on);
    if (on) InterfaceJNI::removeAds();
}

// ---- the build -----------------------------------------------------------------

void BattleScene::setWorld(int) {
    // The order matters. The field sets mainHero and the map that the character needs, the camera
    // and the bars read the character, and the state must exist before the wave gauge and the bars
    // read it. The mask comes last because its end starts the fight.
    buildField();
    buildBanner();
    buildCharacter();
    placeCamera();
    buildState();
    markDoubleExp();
    buildWaveGauge();
    buildControls();
    buildBars();
    buildLabels();
    buildMenu();
    // Taken again although markDoubleExp has already set it, so that the time is fresh when the
    // team is placed.
    now = eng::clock().unixSeconds();
    placeTeam();
    startMask();
}

void BattleScene::buildField() {
    // The first owned hero leads the fight. Later steps use this pointer without a check, so the
    // list must not be empty.
    mainHero = player->ownedHeroes.front();
    battlefield = std::make_unique<MapClassPlay>();
    // Map index 3 loads map/mapplaybg_3.tmx.
    const std::string map = "map/mapplaybg_" + std::to_string(player->battleMapIndex) + ".tmx";
    // The map is loaded first, then the field gets its delegate and player, and only then are
    // physics and objects added. buildCharacter relies on container and places being ready once
    // this is done.
    battlefield->iniMap(this, "mapbg0.png", map, false);
    battlefield->setDelegate(this);
    battlefield->setPlayer(player);
    battlefield->physicWorld(true);
    battlefield->addObject();
    battlefield->addOpen();
}

std::string BattleScene::bannerText() { return getText(kTextBanner); }

void BattleScene::buildBanner() {
    eng::Ptr<eng::Sprite> banner = eng::Sprite::fromFrame("mvgoworld.png");
    banner->setPosition(400, 360);
    banner->setOpacity(0);
    addChild(banner, 110);
    eng::Ptr<eng::Label> line = eng::Label::create(bannerText(), kFont);
    line->setPosition(225, 30);
    line->setColor({228, 178, 0});
    line->setOpacity(0);
    // The same tag as the level label in buildLabels, but under the banner instead of the scene,
    // so the two do not share a parent.
    banner->addChild(line, 600, kLevelTag);
    // Half a second in, three seconds held and half a second out make four seconds in all. The
    // banner and its line each run their own copy because each starts with its own opacity of 0.
    auto fadeInOut = [](eng::NodeFn done) {
        return eng::act::sequence({eng::act::fadeTo(kBannerFade, 255), eng::act::delay(kBannerHold),
                                   eng::act::fadeTo(kBannerFade, 0), eng::act::call(std::move(done))});
    };
    banner->runAction(fadeInOut([this](eng::Node* n) { removefinish(n); }));
    line->runAction(fadeInOut([this](eng::Node* n) { movefinish(n); }));
}

void BattleScene::buildCharacter() {
    // A map without guard posts starts the character at its centre.
    eng::Vec2 start{battlefield->container->contentSize().w / 2, battlefield->container->contentSize().h / 2};
    // The map centre set above stays in force when randomPost returns null.
    if (MapObject* post = randomPost(battlefield->places)) start = post->position();
    // mainUnit is set here, and placeCamera and buildBars use it without a check, so this step
    // cannot be moved behind them.
    battlefield->mainUnit = battlefield->addHero(player->currentData, mainHero, bonusItem(), start);
    battlefield->addSkill(1, battlefield->mainUnit->position());
}

// The vip number of the character is used as the itid of an item. The result is null without a
// character, with a vip of 0 or less, or when no owned item has that itid.
ItemObject* BattleScene::bonusItem() const {
    const int vip = player->currentData ? player->currentData->vip : 0;
    return vip > 0 ? getItemByItid(vip) : nullptr;
}

void BattleScene::placeCamera() {
    MapClassPlay& f = *battlefield;
    const eng::Vec2 at = f.mainUnit->position();
    const eng::Size size = f.container->contentSize();
    // Moves the container so that the character appears at x 400. In a map 2000 wide with the
    // character at 700, the result is 1000 - 700 + 400 = 700: the map centre lies at 700 and the
    // character 300 to its left, at 400.
    f.cameraX = int(size.w / 2 - at.x + 400);
    // Near the edge of the map the limits win, and the character then stands off the middle of the
    // view.
    if (f.cameraX > f.maxX) f.cameraX = f.maxX;
    else if (f.cameraX < f.minX) f.cameraX = f.minX;
    f.cameraY = int(size.h / 2 - at.y + 240);
    if (f.cameraY > f.maxY) f.cameraY = f.maxY;
    else if (f.cameraY < f.minY) f.cameraY = f.minY;
    f.container->setPosition(float(f.cameraX), float(f.cameraY));
}

void BattleScene::buildState() {
    battleState = std::make_unique<GameClass>();
    // Both gauges start full in each battle, and buildBars takes its first values from here.
    battleState->mp = kMaxGauge;
    battleState->pp = kMaxGauge;
}

void BattleScene::markDoubleExp() {
    now = eng::clock().unixSeconds();
    // timerice is compared as a time in unix seconds. The bonus still holds in the very second it
    // names and ends in the next one; timewater then keeps the answer as 1 or 0.
    if (mainHero->timerice < now) {
        mainHero->timewater = 0;
        return;
    }
    mainHero->timewater = 1;
    showDoubleExperience();
}

void BattleScene::showDoubleExperience() {
    // An earlier icon and countdown are removed first, so a repeated call leaves one of each. The
    // countdown starts with an empty text.
    removeChildByTag(kXexpIconTag, true);
    removeChildByTag(kXexpLabelTag, true);
    addSprite(*this, "xexp.png", {270, 460}, 100, kXexpIconTag);
    eng::Ptr<eng::Label> countdown = eng::Label::create("", kFont);
    countdown->setScale(0.7f);
    countdown->setPosition(270, 440);
    addChild(countdown, 100, kXexpLabelTag);
}

void BattleScene::buildWaveGauge() {
    // A fight of fewer waves fills the gauge in fewer steps: one star per
    // wave, at that wave's share of the gauge's width.
    const int waves = std::clamp(battleState->waveCount, 1, kWaves);
    constexpr float kWidth = 116;
    eng::Ptr<RuneClass> gauge =
        bar("mvbarhpct.png", "mvbarstepactive.png", "mvbarhpdis.png", int(kWidth), 19, 720, 370, waves, 0);
    // With two waves the stars stand at 58 and 116, with three at about 39, 77 and 116, so the
    // last one is always at the right end. Their tags count up from kWaveGaugeTag; the first
    // equals the tag of the gauge but belongs to a child of it.
    for (int i = 1; i <= waves; ++i)
        addSprite(*gauge, "mvstarsmall_dis.png", {kWidth * float(i) / float(waves), 9.5f}, 35, kWaveGaugeTag - 1 + i);
    addChild(gauge, 50, kWaveGaugeTag);
}

void BattleScene::buildControls() {
    // The scene owns the controls through these pointers, while each control is handed the scene
    // to work on. Delegate and player are set on each one before it is told to build anything.
    pad = std::make_unique<ControlMoveClass>();
    pad->setDelegate(this);
    pad->setPlayer(player);
    pad->addMove(this);
    skillBar = std::make_unique<ControlSkillClass>();
    skillBar->setDelegate(this);
    skillBar->setPlayer(player);
    skillBar->addBgSkill(this, player->currentData, mainHero, false);
    tips = std::make_unique<TipClass>();
    tips->setDelegate(this);
    tips->setPlayer(player);
    // This must come after tips has its delegate and player.
    addOpeningTips();
    targetPanel = std::make_unique<ControlHpMonter>();
    targetPanel->setDelegate(this);
    targetPanel->setPlayer(player, delegate->getCountHero());
    targetPanel->openMonter(this);
}

void BattleScene::buildBars() {
    MonterObject* character = battlefield->mainUnit;
    eng::Ptr<RuneClass> hp = bar("mvbarhpct.png", "mvbarhpactive.png", "mvbarhpdis.png", 116, 19, 153, 461,
                                 character->upc3, character->hp);
    // The bar pointers are plain ones kept for later updates; the scene holds the bars as
    // children.
    hpBar = hp.get();
    addChild(hp, 100);
    eng::Ptr<RuneClass> mp = bar("mvbarhpct.png", "mvbarmpactive.png", "mvbarhpdis.png", 116, 19, 153, 438,
                                 kMaxGauge, battleState->mp);
    mpBar = mp.get();
    addChild(mp, 100);
    // The background at 95 and the lattice at 205 enclose the two bars at 100, so the order
    // numbers matter more than the order of these calls.
    addSprite(*this, "mvbarinfobg.png", {115, 430}, 95);
    addSprite(*this, "mvbarinfolattice.png", {115, 430}, 205);
    eng::Ptr<RuneClass> pp = bar("mvexpsmallct.png", "mvexpsmall.png", "mvexpsmall.png", 79, 11, 52, 370, kMaxGauge,
                                 battleState->pp);
    ppBar = pp.get();
    addChild(pp, 100);
    // The maximum is the experience needed at the hero's present level, the value what has been
    // gathered so far.
    eng::Ptr<RuneClass> exp = bar("mvbarexpct.png", "mvbarexpactive.png", "mvbarexpdis.png", 769, 7, 416, 4,
                                  delegate->getExp(mainHero->lv), mainHero->exp);
    expBar = exp.get();
    addChild(exp, 100);
    addSprite(*this, "mvbarexpbg.png", {400, 7}, 95);
    addSprite(*this, "mvbarexplattice.png", {400, 7}, 105);
}

void BattleScene::buildLabels() {
    eng::Ptr<eng::Label> level = eng::Label::create(std::to_string(mainHero->lv), kFont);
    level->setScale(0.65f);
    level->setPosition(110, 418);
    level->setColor({255, 190, 255});
    addChild(level, 600, kLevelTag);
    eng::Ptr<eng::Sprite> gold = eng::Sprite::fromFrame("mvgold.png");
    gold->setPosition(25, 340);
    gold->setScale(0.72f);
    addChild(gold, 100);
    eng::Ptr<eng::Sprite> plate = eng::Sprite::fromFrame("mvnamechar.png");
    plate->setPosition(80, 340);
    plate->setScaleX(1.4f);
    addChild(plate, 50);
    // Every battle counts its own gold from nothing.
    player->battleGold = 0;
    // The same form that setModel(1) writes later: a plus sign and the battle's gold.
    eng::Ptr<eng::Label> count = eng::Label::create("+0", kFont);
    count->setScale(0.72f);
    count->setPosition(80, 340);  // on the middle of its plate
    addChild(count, 110, kGoldTag);
}

void BattleScene::addMenuButton(eng::Menu& menu, const std::string& frame, eng::Vec2 at, eng::NodeFn press) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(frame, "", "", std::move(press));
    item->setPosition(at);
    menu.addChild(item);
}

void BattleScene::addAutoButton(eng::Menu& menu) {
    eng::Ptr<eng::MenuItem> item =
        eng::MenuItem::fromFrames("mvitemshop1.png", "", "", [this](eng::Node* s) { menuAutoCallback(s); });
    item->setScale(0.85f);
    item->setPosition(760, 280);
    eng::Ptr<eng::Label> label = eng::Label::create("Auto Off", kFont, 50);
    label->setColor(kAutoOff);
    label->setScale(kAutoScale);
    label->setPosition(37.5f, 40);
    // Kept so that menuAutoCallback can change text and colour without a look-up; the button holds
    // the label.
    autoLabel_ = label.get();
    item->addChild(label, 10, kAutoLabelTag);
    menu.addChild(item);
}

void BattleScene::addPortraitButton(eng::Menu& menu) {
    // Only a picture: it has no press handler and is disabled, but as a menu item it is drawn with
    // the other buttons.
    eng::Ptr<eng::MenuItem> item =
        eng::MenuItem::fromFrames("heroicon" + std::to_string(mainHero->id) + ".png", "", "", nullptr);
    item->setScale(1.18f);
    item->setPosition(52, 430);
    item->setEnabled(false);
    menu.addChild(item);
}

void BattleScene::addSoundButton(eng::Menu& menu) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(SoundSwitch::frame(player->soundOn), "", "",
                                                             [this](eng::Node* s) { menuSoundCallback(s); });
    item->setPosition(700, 440);
    // Kept for menuSoundCallback, which exchanges the image after each press.
    soundItem = item.get();
    menu.addChild(item);
}

void BattleScene::menuAutoCallback(eng::Node*) {
    // A frozen scene ignores the press, with no sound and no change.
    if (!enabled) return;
    delegate->openSound(kClickSound);
    MonterObject* character = battlefield->mainUnit;
    if (!character) return;
    const bool automatic = character->unitKind == kManual;
    // Any kind other than kManual goes back to kManual, so the button has just two states. The
    // label is set from the same flag and therefore agrees with the unit.
    character->unitKind = automatic ? kAuto : kManual;
    if (autoLabel_) {
        autoLabel_->setText(automatic ? "Auto On" : "Auto Off");
        autoLabel_->setColor(automatic ? eng::Rgb{0, 255, 0} : kAutoOff);
    }
}

void BattleScene::menuSoundCallback(eng::Node*) {
    delegate->openSound(kClickSound);
    // The switch comes first, because the frame chosen next depends on the new value of soundOn.
    // Unlike the auto button, this one does not look at enabled.
    SoundSwitch::toggle(*player);
    if (soundItem) soundItem->setNormalImage(eng::Sprite::fromFrame(SoundSwitch::frame(player->soundOn)));
}

void BattleScene::startMask() {
    eng::Ptr<eng::Sprite> mask = eng::Sprite::fromFrame("bgmask.png");
    mask->setPosition(400, 240);
    addChild(mask, 0, kMaskTag);
    // The mask fades over kMaskSeconds and then calls updateBegin. Until that moment neither the
    // timers nor the fight have been started.
    mask->runAction(eng::act::sequence(
        {eng::act::fadeTo(kMaskSeconds, 0), eng::act::call([this](eng::Node* n) { updateBegin(n); })}));
}

void BattleScene::updateBegin(eng::Node*) {
    // The mask is looked up by tag instead of being taken from the argument, so a call without a
    // node works too. Stopping its actions cancels a callback still waiting, which would otherwise
    // start the fight a second time.
    if (eng::Node* mask = childByTag(kMaskTag)) {
        mask->stopAllActions();
        removeChild(mask, true);
    }
    setKeypadEnabled(true);
    setTouchEnabled(true);
    // The timers are registered before startFight, so they are already in place when the fight
    // begins.
    scheduleSteps();
    startFight();
}

// ---- running and frozen ---------------------------------------------------------

void BattleScene::scheduleSteps() {
    // Old timers are dropped first, so repeated calls do not make the scene step twice per frame
    // or per second.
    unscheduleAll();
    scheduleUpdate();
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, kStepKey);
    frozen_ = false;
}

void BattleScene::freeze() {
    enabled = false;
    setKeypadEnabled(false);
    setTouchEnabled(false);
    // Stops the step of each frame and the one-second timer together, so both fight and clock
    // stand still.
    unscheduleAll();
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(false);
    // The bar's presses would spend potions that a frozen scene never applies.
    if (skillBar) skillBar->setEnable(false);
    frozen_ = true;
}

// Undoes freeze point by point. frozen_ is cleared inside scheduleSteps, which also registers the
// one-second timer anew.
void BattleScene::unfreeze() {
    enabled = true;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(true);
    if (skillBar) skillBar->setEnable(true);
    scheduleSteps();
}

// ---- texts, labels and lookups ----------------------------------------------------------

std::string BattleScene::getText(int id) { return delegate->getText(id); }

void BattleScene::setModel(int which) {
    // 1 refreshes the gold label and 3 the level label; other values do nothing, and a label that
    // is not there is skipped.
    if (which == 1) {
        if (auto* label = dynamic_cast<eng::Label*>(childByTag(kGoldTag)))
            label->setText("+" + std::to_string(player->battleGold));
    } else if (which == 3) {
        if (auto* label = dynamic_cast<eng::Label*>(childByTag(kLevelTag))) label->setText(std::to_string(mainHero->lv));
    }
}

// Several owned heroes may share an id; the first one in the list is returned, or null if none
// matches.
HeroObject* BattleScene::getHeroById(int id) const {
    for (int i = 0; i < player->ownedHeroes.count(); ++i)
        if (player->ownedHeroes.atInt(i)->id == id) return player->ownedHeroes.atInt(i);
    return nullptr;
}

// Searches by itid, the number that bonusItem passes in, whereas getItemById compares the separate
// field id.
ItemObject* BattleScene::getItemByItid(int itid) const {
    for (int i = 0; i < player->ownedItems.count(); ++i)
        if (player->ownedItems.atInt(i)->itid == itid) return player->ownedItems.atInt(i);
    return nullptr;
}

ItemObject* BattleScene::getItemById(int id) const {
    for (int i = 0; i < player->ownedItems.count(); ++i)
        if (player->ownedItems.atInt(i)->id == id) return player->ownedItems.atInt(i);
    return nullptr;
}

// Searches the catalogue of items, not the items owned, so a result says nothing about what the
// player has.
ItemObjectOpen* BattleScene::getItemOpenById(int id) const {
    for (int i = 0; i < player->itemCatalogue.count(); ++i)
        if (player->itemCatalogue.atInt(i)->id == id) return player->itemCatalogue.atInt(i);
    return nullptr;
}

void BattleScene::removefinish(eng::Node* node) {
    // Actions stop before the node leaves its parent. The parent may hold the last reference, so
    // the node must not be used after the removal.
    node->stopAllActions();
    node->removeFromParent(true);
}
