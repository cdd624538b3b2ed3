#include "battle/scene/BattleScene.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Constants/Saturate.h"
#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/TipClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/KillReward.h"
#include "Constants/FieldConstants.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/Catalogue.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/OpenChar.h"
#include "frame/widgets/RuneCircleClass.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/SoundSwitch.h"

namespace {

constexpr const char* kStepKey = "updateSecond";
constexpr const char* kFont = "font_inapp_button.fnt";
constexpr eng::Rgb kAutoOff{255, 220, 120};  // readable on the green button
constexpr int kMaxGauge = 100;  // mana and power points

// Text ids.
constexpr int kTextBanner = 10, kTextReceive = 36, kTextFirstStat = 40, kTextBagFull = 66, kTextGot = 156,
              kTextGold = 157, kTextDied = 161, kTextNewHero = 162, kTextNowHostile = 163, kTextNowPeaceful = 164;
// Tip colours.
constexpr int kRed = 1, kOrange = 3, kMagenta = 4, kBlue = 5;
constexpr int kStackableFrom = 7;  // item types from here on stack in `count`

constexpr int kWaves = 3;

// Unit kinds.
constexpr int kManual = 0, kAuto = 1, kRival = 2, kGuard = 10;
// Animations of heroAniByIndex.
constexpr int kStand = 0, kWalk = 1, kAttackAnim = 2;
constexpr int kVelocityIterations = 10, kPositionIterations = 10;
constexpr int kReturnLife = 40;
constexpr int kTapRadius = 20;
constexpr int kTalkCode = 89, kServiceCode = 90;
constexpr const char* kAttackSound = "sound/attack.ogg";
constexpr const char* kDieSound = "sound/die.ogg";
constexpr const char* kClickSound = "sound/click.ogg";

float r01() { return eng::random().next01(); }

float distance(const MonterObject* a, const MonterObject* b) { return (a->position() - b->position()).length(); }

// The nearer of `best` and `candidate` (ties keep `best`).
void nearer(const MonterObject* from, MonterObject* candidate, MonterObject*& best, float& bestDistance) {
    const float d = distance(from, candidate);
    if (!best || d < bestDistance) {
        best = candidate;
        bestDistance = d;
    }
}
constexpr float kBannerFade = 0.5f, kBannerHold = 3.0f;

void addSprite(eng::Node& parent, const std::string& frame, eng::Vec2 at, int z, int tag = eng::kNoTag) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setPosition(at);
    parent.addChild(s, z, tag);
}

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

BattleScene::~BattleScene() {
    unscheduleAll();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    textBuffer.clear();
    // The nodes go before the field and the controls that observe them.
    removeAllChildren(true);
}

void BattleScene::setEnable(bool on) {
    GameLayer::setEnable(on);
    setTouchEnabled(on);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(on);
    if (on) InterfaceJNI::removeAds();
}

// ---- the build -----------------------------------------------------------------

void BattleScene::setWorld(int) {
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
    buildLog("city 4d");
    buildMenu();
    buildLog("city 4c");
    now = eng::clock().unixSeconds();
    placeTeam();
    buildLog("city 4e");
    startMask();
    buildLog("city 4f");
}

void BattleScene::buildLog(const char* line) { eng::logf("%s", line); }

void BattleScene::buildField() {
    mainHero = player->ownedHeroes.front();
    battlefield = std::make_unique<MapClassPlay>();
    const std::string map = "map/mapplaybg_" + std::to_string(player->battleMapIndex) + ".tmx";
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
    banner->addChild(line, 600, kLevelTag);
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
    if (MapObject* post = randomPost(battlefield->places)) start = post->position();
    battlefield->mainUnit = battlefield->addHero(player->currentData, mainHero, bonusItem(), start);
    battlefield->addSkill(1, battlefield->mainUnit->position());
}

ItemObject* BattleScene::bonusItem() const {
    const int vip = player->currentData ? player->currentData->vip : 0;
    return vip > 0 ? getItemByItid(vip) : nullptr;
}

void BattleScene::placeCamera() {
    MapClassPlay& f = *battlefield;
    const eng::Vec2 at = f.mainUnit->position();
    const eng::Size size = f.container->contentSize();
    f.cameraX = int(size.w / 2 - at.x + 400);
    if (f.cameraX > f.maxX) f.cameraX = f.maxX;
    else if (f.cameraX < f.minX) f.cameraX = f.minX;
    f.cameraY = int(size.h / 2 - at.y + 240);
    if (f.cameraY > f.maxY) f.cameraY = f.maxY;
    else if (f.cameraY < f.minY) f.cameraY = f.minY;
    f.container->setPosition(float(f.cameraX), float(f.cameraY));
}

void BattleScene::buildState() {
    battleState = std::make_unique<GameClass>();
    battleState->mp = kMaxGauge;
    battleState->pp = kMaxGauge;
}

void BattleScene::markDoubleExp() {
    now = eng::clock().unixSeconds();
    if (mainHero->timerice < now) {
        mainHero->timewater = 0;
        return;
    }
    mainHero->timewater = 1;
    showDoubleExperience();
}

void BattleScene::buildWaveGauge() {
    battleState->waveCount = kWaves;
    eng::Ptr<RuneClass> gauge =
        bar("mvbarhpct.png", "mvbarstepactive.png", "mvbarhpdis.png", 116, 19, 720, 370, kWaves, 0);
    const float starX[kWaves] = {38.67f, 77.33f, 116};
    for (int i = 0; i < kWaves; ++i) addSprite(*gauge, "mvstarsmall_dis.png", {starX[i], 9.5f}, 35, kWaveGaugeTag + i);
    addChild(gauge, 50, kWaveGaugeTag);
}

void BattleScene::buildControls() {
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
    hpBar = hp.get();
    addChild(hp, 100);
    eng::Ptr<RuneClass> mp = bar("mvbarhpct.png", "mvbarmpactive.png", "mvbarhpdis.png", 116, 19, 153, 438,
                                 kMaxGauge, battleState->mp);
    mpBar = mp.get();
    addChild(mp, 100);
    addSprite(*this, "mvbarinfobg.png", {115, 430}, 95);
    addSprite(*this, "mvbarinfolattice.png", {115, 430}, 205);
    eng::Ptr<RuneClass> pp = bar("mvexpsmallct.png", "mvexpsmall.png", "mvexpsmall.png", 79, 11, 52, 370, kMaxGauge,
                                 battleState->pp);
    ppBar = pp.get();
    addChild(pp, 100);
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
    level->setColor({255, 160, 255});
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
    eng::Ptr<eng::Label> count = eng::Label::create("+0", kFont);
    count->setScale(0.72f);
    count->setPosition(80, 345);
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
    label->setScale(0.7f);
    label->setPosition(37.5f, 40);
    autoLabel_ = label.get();
    item->addChild(label, 10, kAutoLabelTag);
    menu.addChild(item);
}

void BattleScene::addPortraitButton(eng::Menu& menu) {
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
    soundItem = item.get();
    menu.addChild(item);
}

void BattleScene::menuAutoCallback(eng::Node*) {
    if (!enabled) return;
    delegate->openSound(kClickSound);
    MonterObject* character = battlefield->mainUnit;
    if (!character) return;
    const bool automatic = character->unitKind == kManual;
    character->unitKind = automatic ? kAuto : kManual;
    if (autoLabel_) {
        autoLabel_->setText(automatic ? "Auto On" : "Auto Off");
        autoLabel_->setColor(automatic ? eng::Rgb{0, 255, 0} : kAutoOff);
    }
}

void BattleScene::menuSoundCallback(eng::Node*) {
    delegate->openSound(kClickSound);
    SoundSwitch::toggle(*player);
    if (soundItem) soundItem->setNormalImage(eng::Sprite::fromFrame(SoundSwitch::frame(player->soundOn)));
}

void BattleScene::startMask() {
    eng::Ptr<eng::Sprite> mask = eng::Sprite::fromFrame("bgmask.png");
    mask->setPosition(400, 240);
    addChild(mask, 0, kMaskTag);
    mask->runAction(eng::act::sequence(
        {eng::act::fadeTo(kMaskSeconds, 0), eng::act::call([this](eng::Node* n) { updateBegin(n); })}));
}

void BattleScene::updateBegin(eng::Node*) {
    if (eng::Node* mask = childByTag(kMaskTag)) {
        mask->stopAllActions();
        removeChild(mask, true);
    }
    setKeypadEnabled(true);
    setTouchEnabled(true);
    scheduleSteps();
    startFight();
}

// ---- running and frozen ---------------------------------------------------------

void BattleScene::scheduleSteps() {
    unscheduleAll();
    scheduleUpdate();
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, kStepKey);
    frozen_ = false;
}

void BattleScene::freeze() {
    enabled = false;
    setKeypadEnabled(false);
    setTouchEnabled(false);
    unscheduleAll();
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(false);
    // The bar's presses would spend potions that a frozen scene never applies.
    if (skillBar) skillBar->setEnable(false);
    frozen_ = true;
}

void BattleScene::unfreeze() {
    enabled = true;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(true);
    if (skillBar) skillBar->setEnable(true);
    scheduleSteps();
}

// ---- the per-frame step ---------------------------------------------------------------

void BattleScene::setUnitPosition(MonterObject* unit) {
    if (unit->body) {
        const b2Vec2 p = unit->body->GetPosition();
        unit->setPosition(p.x * field::kPixelsPerMetre, p.y * field::kPixelsPerMetre);
    }
    unit->setLocalZ(int(1500 - unit->position().y));
}

void BattleScene::followCharacter() {
    MapClassPlay& f = *battlefield;
    MonterObject* character = f.mainUnit;
    if (!character) return;
    // The character's city position (__x, __y) is the city's: a battle keeps
    // its own position on its own map.
    setUnitPosition(character);
    const eng::Size size = f.container->contentSize();
    const eng::Vec2 at = character->position();
    eng::Vec2 camera = f.container->position();
    f.cameraX = int(size.w / 2 - at.x + 400);
    if (f.minX < f.cameraX && f.cameraX < f.maxX) camera.x = float(f.cameraX);
    f.cameraY = int(size.h / 2 - at.y + 240);
    if (f.minY < f.cameraY && f.cameraY < f.maxY) camera.y = float(f.cameraY);
    f.container->setPosition(camera);
}

void BattleScene::update(float dt) {
    MapClassPlay& f = *battlefield;
    if (f.physics) f.physics->Step(dt, kVelocityIterations, kPositionIterations);
    followCharacter();

    for (int i = 0; i < f.heroUnits.count(); ++i) {
        const Outcome o = stepHeroUnit(f.heroUnits.atInt(i));
        if (o == Outcome::EndStep) return;
        if (o == Outcome::EndPass) break;
    }
    for (int i = 0; i < f.foeUnits.count(); ++i)
        if (!stepFoe(f.foeUnits.atInt(i))) break;
    if (!flyShots(true)) return;
    flyShots(false);
}

void BattleScene::tickPower(MonterObject* unit) {
    if (unit->powerTimer <= 0) return;
    if (--unit->powerTimer > 0) return;
    unit->removeChildByTag(kPowerAuraTag, true);
    unit->upc1 -= unit->powerBonus;
    unit->upc2 -= unit->powerBonus;
    // Frames until an automatic unit powers up again.
    unit->powerBonus = int(-1000 - r01() * 3000);
}

void BattleScene::tickBuffTimer(MonterObject* unit) {
    if (unit->buffTimer > 0) {
        --unit->buffTimer;
        if (unit->buffType == CombatRules::kHeal && unit->buffTimer % CombatRules::kHealTickFrames == 0) {
            CombatRules::tickBuff(*unit);
            showUnitHp(unit);
            if (unit == battlefield->mainUnit) hpBar->setValue(unit->hp);
        }
    } else if (unit->buffType > 0) {
        endBuff(unit);
        unit->removeChildByTag(kBuffAuraTag, true);
    }
}

BattleScene::Outcome BattleScene::stepHeroUnit(MonterObject* unit) {
    MapClassPlay& f = *battlefield;
    currentUnit = unit;
    if (unit->unitKind == kRival && --unit->lifetime < 0) {
        removeHeroSide(unit);
        return Outcome::EndPass;
    }
    tickPower(unit);
    tickBuffTimer(unit);
    if (unit->buffType == CombatRules::kStun || unit->unitKind == kManual) return Outcome::Go;
    if (unit->unitKind == kAuto && skillBar->getPower(battleState->pp)) {
        // As the power button does: a running bonus is taken off first, so
        // none is ever forgotten on the unit's attack.
        updatePp(-ControlSkillClass::kPowerCost);
        addBuff(unit, nullptr, false);
    }
    if (unit->powerBonus < 0 && ++unit->powerBonus >= 0) addBuff(unit, nullptr, false);
    setUnitPosition(unit);

    target = nullptr;
    float best = 0;
    for (int i = 0; i < f.foeUnits.count(); ++i) {
        candidate = f.foeUnits.atInt(i);
        nearer(unit, candidate, target, best);
    }
    if (unit->unitKind == kManual || unit->unitKind == kAuto) {
        for (int i = 0; i < f.heroUnits.count(); ++i) {
            candidate = f.heroUnits.atInt(i);
            if (candidate->hostile) nearer(unit, candidate, target, best);
        }
    } else if (unit->hostile && f.mainUnit) {
        candidate = f.mainUnit;
        nearer(unit, candidate, target, best);
    }

    if (!target) {
        roam(unit);
        return Outcome::Go;
    }
    if (unit->marked || distance(unit, target) > float(unit->upc6)) {
        chase(unit, target);
        return Outcome::Go;
    }
    if (battleState->playerShots.count() > kPlayerShotCap) return Outcome::Go;
    attack(unit, target);
    return Outcome::Go;
}

void BattleScene::roam(MonterObject* unit) {
    if (--unit->moveTimer >= 0) return;
    unit->moveTimer = int(r01() * 200 + 200);
    if (unit->moving) {
        battlefield->heroMoveTo(unit, {0, 0}, true);
        battlefield->heroAniByIndex(unit, kStand);
        return;
    }
    const eng::Vec2 at = unit->position();
    const eng::Size size = battlefield->container->contentSize();
    unit->targetX = at.x + 500 - r01() * 1000;
    unit->targetY = at.y + 500 - r01() * 1000;
    if (at.x < 300) unit->targetX = at.x + 300 + r01() * 300;
    else if (at.x > size.w - 300) unit->targetX = at.x - 300 - r01() * 300;
    if (at.y < 300) unit->targetY = at.y + 300 + r01() * 300;
    else if (at.y > size.h - 300) unit->targetY = at.y - 300 - r01() * 300;
    battlefield->heroMoveTo(unit, {unit->targetX, unit->targetY}, false);
    battlefield->heroAniByIndex(unit, kWalk);
}

void BattleScene::chase(MonterObject* unit, MonterObject* foe) {
    if (unit->wait > 0) --unit->wait;
    else unit->marked = false;
    if (unit->moveTimer > 0) {
        --unit->moveTimer;
        return;
    }
    if (unit->moving) {
        battlefield->monterMoveToEp(unit, nullptr, true);
        battlefield->heroAniByIndex(unit, kStand);
        unit->moveTimer = int(r01() * 50 + 50);
        return;
    }
    if (distance(unit, foe) > float(unit->upc6)) battlefield->monterMoveToEp(unit, foe, false);
}

void BattleScene::attack(MonterObject* unit, MonterObject* foe) {
    unit->marked = true;
    delegate->openSound(kAttackSound);
    if (unit->armature) {
        const float size = unit->unitKind == kGuard ? 0.5f : 1.0f;
        unit->armature->setScaleX(unit->position().x > foe->position().x ? -size : size);
    }
    battlefield->monterMoveToEp(unit, nullptr, true);
    battlefield->heroAniByIndex(unit, kAttackAnim);
    unit->wait = int(r01() * float(200 - unit->upc8) + 100);
    const int damage = getSatthuong(unit, foe);
    CombatRules::aim(*unit, foe->position());

    using P = CombatRules::Pattern;
    if (unit->unitKind == kManual || unit->unitKind == kAuto) {
        targetPanel->setMonter(foe, foe->hostile);
        catalogueEntry = Catalogue::hero(*player, delegate->getCountHero() + unit->typeId);
        const int answer = skillBar->getSkill(battleState->mp);
        if (answer == 0) {
            chosenSkill = nullptr;
            firePattern(P::Single, unit, unit->typeId, damage, true, true, false);
            return;
        }
        if (answer < 1 || answer > 3 || !catalogueEntry) return;
        const int skillId = answer == 1 ? catalogueEntry->km1 : answer == 2 ? catalogueEntry->km2 : catalogueEntry->km3;
        chosenSkill = Catalogue::skill(*player, skillId);
        if (answer == 3) {
            if (chosenSkill) addBuff(unit, chosenSkill, false);
        } else {
            firePattern(answer == 1 ? P::Pair : P::Fan, unit, skillId, damage, true, true, false);
        }
        updateMp(chosenSkill ? -chosenSkill->mana : 0);
        return;
    }
    const float r = r01();
    if (unit->unitKind == kGuard) {
        if (r < 0.9f)
            firePattern(r < 0.7f ? P::Single : r < 0.8f ? P::Twin : P::Triple, unit, unit->typeId, damage, true, false,
                        unit->hostile);
        return;
    }
    if (unit->unitKind != kRival) return;
    if (r < 0.7f) {
        firePattern(P::Single, unit, unit->typeId, damage, true, false, unit->hostile);
        return;
    }
    HeroObjectOpen* entry = Catalogue::hero(*player, delegate->getCountHero() + unit->typeId);
    catalogueEntry = entry;
    if (!entry) return;
    if (r < 0.8f) firePattern(P::Pair, unit, entry->km1, damage, true, false, unit->hostile);
    else if (r < 0.9f) firePattern(P::Fan, unit, entry->km2, damage, true, false, unit->hostile);
    else if (SkillObject* buff = Catalogue::skill(*player, entry->km3)) addBuff(unit, buff, false);
}

bool BattleScene::stepFoe(MonterObject* unit) {
    MapClassPlay& f = *battlefield;
    currentUnit = unit;
    setUnitPosition(unit);
    tickBuffTimer(unit);
    if (unit->buffType == CombatRules::kStun) return true;
    if (f.heroUnits.empty()) return false;
    target = nullptr;
    float best = 0;
    for (int i = 0; i < f.heroUnits.count(); ++i) {
        candidate = f.heroUnits.atInt(i);
        nearer(unit, candidate, target, best);
    }
    if (unit->marked || distance(unit, target) > float(unit->upc6)) chase(unit, target);
    else if (battleState->foeShots.count() <= kFoeShotCap) attackAsFoe(unit, target);
    return true;
}

void BattleScene::attackAsFoe(MonterObject* unit, MonterObject* hero) {
    unit->marked = true;
    delegate->openSound(kAttackSound);
    if (unit->armature) unit->armature->setScaleX(unit->position().x > hero->position().x ? -1.0f : 1.0f);
    battlefield->monterMoveToEp(unit, nullptr, true);
    battlefield->heroAniByIndex(unit, kAttackAnim);
    unit->wait = int(r01() * float(200 - unit->upc8) + 100);
    const int damage = getSatthuong(unit, hero);
    CombatRules::aim(*unit, hero->position());
    firePattern(CombatRules::Pattern::Fan, unit, unit->typeId, damage, false, false, false);
}

// ---- shots ---------------------------------------------------------------------------

bool BattleScene::flyShots(bool playerSide) {
    eng::RefList<FireObject>& shots = playerSide ? battleState->playerShots : battleState->foeShots;
    battleState->removals.clear();
    // Shots fired while the list is walked wait for the next frame.
    const int n = shots.count();
    for (int i = 0; i < n && i < shots.count(); ++i) {
        currentShot = shots.atInt(i);
        if (!(playerSide ? flyPlayerShot(currentShot) : flyFoeShot(currentShot))) return false;
    }
    dropShots(shots);
    return true;
}

void BattleScene::dropShots(eng::RefList<FireObject>& shots) {
    eng::RefList<eng::Node>& queued = battleState->removals;
    for (int i = 0; i < queued.count(); ++i) {
        auto* shot = static_cast<FireObject*>(queued.atInt(i));
        if (!shots.contains(shot)) continue;  // queued twice: gone already
        eng::Ptr<FireObject> keep(shot);
        shot->stopAllActions();
        shot->removeFromParent(true);
        shots.remove(shot);
    }
    queued.clear();
    currentShot = nullptr;
}

bool BattleScene::moveShot(FireObject* shot) {
    if (--shot->life < 0) {
        if (!shot->returns) {
            battleState->removals.push(shot);
            return false;
        }
        shot->returns = false;
        shot->vx = -shot->vx;
        shot->vy = -shot->vy;
        shot->setRotation(shot->rotation() + 180);
        shot->life = kReturnLife;
    }
    shot->setPosition(shot->position() + eng::Vec2{shot->vx, shot->vy});
    return true;
}

void BattleScene::hitShot(FireObject* shot) {
    shot->spent = true;
    // A shot that hits several units is queued once per hit.
    battleState->removals.push(shot);
    battlefield->addHeroSkill(shot->fireType, shot->position());
}

bool BattleScene::flyPlayerShot(FireObject* shot) {
    if (!moveShot(shot)) return true;
    MapClassPlay& f = *battlefield;
    const eng::Rect box = shot->boundingBox();
    if (shot->byPlayer) {
        for (int i = 0; i < f.heroUnits.count(); ++i) {
            MonterObject* unit = f.heroUnits.atInt(i);
            if (unit->unitKind == kManual || unit->unitKind == kAuto || !unit->hostile) continue;
            if (!box.contains(unit->position())) continue;
            hitShot(shot);
            unit->hp -= shot->damage;
            showUnitHp(unit);
            if (unit->hp <= 0) {
                removeHeroSide(unit);
                delegate->openSound(kDieSound);
                break;
            }
            rivalRule(unit);
        }
    }
    if (shot->spent) return true;

    if (shot->hitsHero) {
        MonterObject* character = f.mainUnit;
        if (character && box.contains(character->position())) {
            hitShot(shot);
            updateHp(-shot->damage);
            if (character->hp <= 0) {
                characterDies(true);
                return false;
            }
        }
        return true;
    }

    for (int i = 0; i < f.foeUnits.count(); ++i) {
        MonterObject* foe = f.foeUnits.atInt(i);
        if (!box.contains(foe->position())) continue;
        hitShot(shot);
        foe->hp -= shot->damage;
        if (foe->hp > 0) {
            showUnitHp(foe);
            targetPanel->updateHp(foe);
            continue;
        }
        eng::Ptr<MonterObject> keep(foe);
        if (shot->byPlayer) {
            updateExp(int(float(foe->lv * 5) + r01() * 5));
            updateItem(foe);
        }
        targetPanel->removeMonter(foe);
        f.removeMonterEp(foe);
        delegate->openSound(kDieSound);
        if (f.foeUnits.empty() && onFieldCleared()) return false;
        break;
    }
    return true;
}

bool BattleScene::flyFoeShot(FireObject* shot) {
    if (!moveShot(shot)) return true;
    MapClassPlay& f = *battlefield;
    const eng::Rect box = shot->boundingBox();
    for (int i = 0; i < f.heroUnits.count(); ++i) {
        MonterObject* unit = f.heroUnits.atInt(i);
        if (!box.contains(unit->position())) continue;
        hitShot(shot);
        const bool character = unit->unitKind == kManual || unit->unitKind == kAuto;
        if (character) {
            updateHp(-shot->damage);
        } else {
            unit->hp -= shot->damage;
            showUnitHp(unit);
        }
        if (unit->hp > 0) {
            rivalRule(unit);
            continue;
        }
        if (character) {
            characterDies(false);
            return false;
        }
        removeHeroSide(unit);
        delegate->openSound(kDieSound);
        break;
    }
    return true;
}

void BattleScene::rivalRule(MonterObject* unit) {
    if (unit->unitKind != kRival || unit->hp >= unit->upc3 / 10) return;
    if (r01() < 0.25f) {
        unit->hp *= 2;
        showUnitHp(unit);
    }
}

void BattleScene::removeHeroSide(MonterObject* unit) {
    eng::Ptr<MonterObject> keep(unit);
    // The panel must not keep showing a unit that has left.
    targetPanel->removeMonter(unit);
    battlefield->setHeroEpId(unit);
    battlefield->removeHeroEp(unit);
    if (currentUnit == unit) currentUnit = nullptr;
}

void BattleScene::characterDies(bool byHero) {
    const int percent = byHero ? 10 : 5;
    if (byHero) delegate->openSound(kDieSound);
    updateExp(-(delegate->getExp(mainHero->lv) * percent / 100));
    delegate->openDialog(1, getText(kTextDied), "");
    onCharacterDied();
}

// ---- the per-second step ----------------------------------------------------------------

void BattleScene::showDoubleExperience() {
    removeChildByTag(kXexpIconTag, true);
    removeChildByTag(kXexpLabelTag, true);
    addSprite(*this, "xexp.png", {270, 460}, 100, kXexpIconTag);
    eng::Ptr<eng::Label> countdown = eng::Label::create("", kFont);
    countdown->setScale(0.7f);
    countdown->setPosition(270, 440);
    addChild(countdown, 100, kXexpLabelTag);
}

void BattleScene::updateSecond(float) {
    if (mainHero->timewater == 1) {
        now = eng::clock().unixSeconds();
        if (mainHero->timerice < now) {
            removeChildByTag(kXexpLabelTag, true);
            removeChildByTag(kXexpIconTag, true);
            mainHero->timewater = 0;
        } else if (auto* label = dynamic_cast<eng::Label*>(childByTag(kXexpLabelTag))) {
            const uint32_t left = mainHero->timerice - now;
            char text[24];
            std::snprintf(text, sizeof text, "%02u:%02u", left / 60, left % 60);
            label->setText(text);
        }
    }
    updatePp(1);
    updateMp(1);
}

// ---- input -------------------------------------------------------------------------------

void BattleScene::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty()) return;
    const eng::Vec2 point = delegate->getPointScale(touches.front().location);
    MonterObject* character = battlefield->mainUnit;
    if (pad->setMove(touches.front().id, point) && character) {
        if (!character->moving) battlefield->heroAniByIndex(character, kWalk);
        battlefield->heroMoveAngle(character, pad->radians);
    }
    battlefield->touchStart = point;
    battlefield->lastTouch = point;
}

void BattleScene::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty()) return;
    const eng::Vec2 point = delegate->getPointScale(touches.front().location);
    MonterObject* character = battlefield->mainUnit;
    if (pad->updateMove(touches.front().id, point) && character) {
        if (!character->moving) battlefield->heroAniByIndex(character, kWalk);
        battlefield->heroMoveAngle(character, pad->radians);
    }
    battlefield->lastTouch = point;
}

void BattleScene::onTouchesEnded(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty()) return;
    const eng::Vec2 point = delegate->getPointScale(touches.front().location);
    MapClassPlay& f = *battlefield;
    if (pad->endMove(touches.front().id) && f.mainUnit) {
        f.heroMoveTo(f.mainUnit, {0, 0}, true);
        f.heroAniByIndex(f.mainUnit, kStand);
    }
    if (!f.checkPress(point, kTapRadius)) return;
    const eng::Size size = f.container->contentSize();
    const eng::Vec2 mapPoint{point.x - f.container->position().x + size.w / 2,
                             point.y - f.container->position().y + size.h / 2};
    if (!f.checkHero(mapPoint) || !f.pickedUnit) return;
    removeChildByTag(kTalkTag, true);
    eng::Ptr<OpenChar> bubble = OpenChar::create();
    bubble->setDelegate(this);
    bubble->setPlayer(player);
    bubble->setOpenChar(f.pickedUnit, kTalkCode, f.pickedUnit->nameId, delegate->getCountHero());
    addChild(bubble, 500, kTalkTag);
}

void BattleScene::onTouchesCancelled(const std::vector<eng::Touch>&) {}

void BattleScene::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

// ---- answers of the controls and popups --------------------------------------------------

void BattleScene::actionDelegate(int code, int value) {
    if (!enabled) {
        actionWhileDisabled(code, value);
        return;
    }
    MonterObject* character = battlefield->mainUnit;
    switch (code) {
        case ControlSkillClass::kPressCode:
            if (!character) return;
            if (value == ControlSkillClass::kPowerId) {
                updatePp(-ControlSkillClass::kPowerCost);
                addBuff(character, nullptr, false);
            } else if (value == ControlSkillClass::kAttackId) {
                addSkill(character, nullptr);
                updateMp(0);
            } else if (SkillObject* skill = Catalogue::skill(*player, value)) {
                addSkill(character, skill);
                updateMp(-skill->mana);
            }
            return;
        case ControlSkillClass::kItemCode:
            usePotion(value);
            return;
        case kTalkCode: {
            removeChildByTag(kTalkTag, true);
            if (value <= 0) return;
            MapClassPlay& f = *battlefield;
            for (int i = 0; i < f.heroUnits.count(); ++i) {
                MonterObject* unit = f.heroUnits.atInt(i);
                if (unit->nameId != value) continue;
                unit->hostile = !unit->hostile;
                const int index = unit->nameId - 1;
                const std::string name =
                    index >= 0 && index < int(player->opponentNames.size()) ? player->opponentNames[index] : "";
                addTip(getText(unit->hostile ? kTextNowHostile : kTextNowPeaceful) + " " + name, kMagenta);
                return;
            }
            return;
        }
        case kServiceCode:
            removeChildByTag(kTalkTag, true);
            return;
        default:
            return;
    }
}

void BattleScene::usePotion(int id) {
    ItemObjectOpen* entry = Catalogue::item(*player, id);
    if (!entry) return;
    const int kind = entry->id;
    if (kind <= 103) {
        updateHp(entry->upc1);
    } else if (kind <= 105) {
        updateMp(entry->upc2);
    } else if (kind <= 107) {
        updateHp(entry->upc1);
        updateMp(entry->upc2);
    } else if (kind == 108) {
        updatePp(entry->upc1);
    } else if (kind == 109) {
        addDoubleExperience(entry->upc2);
    }
}

void BattleScene::addDoubleExperience(int seconds) {
    now = eng::clock().unixSeconds();
    // A running bonus is extended from its own expiry, an expired one starts now.
    if (mainHero->timerice < now) mainHero->timerice = now + uint32_t(seconds);
    else mainHero->timerice += uint32_t(seconds);
    mainHero->timewater = 1;
    showDoubleExperience();
}

std::string BattleScene::getText(int id) { return delegate->getText(id); }

void BattleScene::setModel(int which) {
    if (which == 1) {
        if (auto* label = dynamic_cast<eng::Label*>(childByTag(kGoldTag)))
            label->setText("+" + std::to_string(player->battleGold));
    } else if (which == 3) {
        if (auto* label = dynamic_cast<eng::Label*>(childByTag(kLevelTag))) label->setText(std::to_string(mainHero->lv));
    }
}

// ---- lookups ----------------------------------------------------------------------

HeroObject* BattleScene::getHeroById(int id) const {
    for (int i = 0; i < player->ownedHeroes.count(); ++i)
        if (player->ownedHeroes.atInt(i)->id == id) return player->ownedHeroes.atInt(i);
    return nullptr;
}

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

ItemObjectOpen* BattleScene::getItemOpenById(int id) const {
    for (int i = 0; i < player->itemCatalogue.count(); ++i)
        if (player->itemCatalogue.atInt(i)->id == id) return player->itemCatalogue.atInt(i);
    return nullptr;
}

void BattleScene::removefinish(eng::Node* node) {
    node->stopAllActions();
    node->removeFromParent(true);
}

// ---- combat rules -------------------------------------------------------------------

int BattleScene::getSatthuong(MonterObject* attacker, MonterObject* defender) {
    battleState->damage = CombatRules::getSatthuong(*attacker, *defender, eng::random());
    return battleState->damage;
}

FireObject* BattleScene::addFire(int size, int fireType, int damage, eng::Vec2 position, int angle, bool playerSide,
                                 bool returns, int life, float speed, bool spin, bool byPlayer, bool hitsHero) {
    const int side = (size + 1) * 20;
    eng::Ptr<FireObject> shot = FireObject::create();
    shot->setPro("fireicon0_" + std::to_string(size) + ".png", int(position.x), int(position.y));
    shot->setContentSize({float(side), float(side)});
    shot->setAnchor({0.5f, 0.5f});
    shot->fireType = fireType;
    shot->byPlayer = byPlayer;
    shot->hitsHero = hitsHero;

    eng::Ptr<eng::Armature> art = eng::Armature::create(CombatRules::shotArmature(fireType));
    art->setScale(0.6f);
    art->setAnchor({0.5f, 0.5f});
    art->setPosition(float(side / 2), float(side / 2));
    shot->addChild(art, 10);
    art->playIndex(0);
    shot->armature = art.get();

    shot->damage = damage;
    shot->life = life;
    shot->returns = returns;
    if (speed > 0) {
        art->setRotation(float(angle + 90));
        const eng::Vec2 v = CombatRules::shotVelocity(angle, speed);
        shot->vx = v.x;
        shot->vy = v.y;
    }
    if (spin) shot->runAction(eng::act::repeatForever(eng::act::rotateBy(0.1f, 90)));
    (playerSide ? battleState->playerShots : battleState->foeShots).push(shot.get());
    battlefield->container->addChild(shot, 2000);
    return shot.get();
}

void BattleScene::firePattern(CombatRules::Pattern pattern, MonterObject* unit, int fireType, int damage,
                              bool playerSide, bool byPlayer, bool hitsHero) {
    const CombatRules::PatternShape s = CombatRules::shape(pattern);
    for (int offset : s.offsets)
        addFire(s.size, fireType, damage, unit->position(), int(unit->angle + float(offset)), playerSide, false, s.life,
                s.speed, false, byPlayer, hitsHero);
}

void BattleScene::addSkill(MonterObject* unit, SkillObject* skill) {
    // The nearest foe, then a hostile unit of the hero side only when strictly nearer.
    MonterObject* choice = nullptr;
    float best = std::numeric_limits<float>::max();
    auto consider = [&](MonterObject* u) {
        const float d = (u->position() - unit->position()).length();
        if (d < best) {
            best = d;
            choice = u;
        }
    };
    for (int i = 0; i < battlefield->foeUnits.count(); ++i) consider(battlefield->foeUnits.atInt(i));
    for (int i = 0; i < battlefield->heroUnits.count(); ++i)
        if (MonterObject* u = battlefield->heroUnits.atInt(i); u->hostile && u != unit) consider(u);

    int damage = 0;
    if (choice) {
        CombatRules::aim(*unit, choice->position());
        targetPanel->setMonter(choice, choice->hostile);
        damage = getSatthuong(unit, choice);
    } else {
        unit->angle = float(pad->degrees);
        damage = (unit->upc1 + unit->upc2) / 2;
        battleState->damage = damage;
    }

    if (!skill) {
        firePattern(CombatRules::Pattern::Single, unit, unit->typeId, damage, true, true, false);
    } else if (skill->type == 1) {
        damage += skill->upc1;
        catalogueEntry = Catalogue::hero(*player, delegate->getCountHero() + unit->typeId);
        const bool first = catalogueEntry && skill->id == catalogueEntry->km1;
        firePattern(first ? CombatRules::Pattern::Pair : CombatRules::Pattern::Fan, unit, skill->id, damage, true,
                    true, false);
    } else if (skill->type == 2) {
        addBuff(unit, skill, false);
    }
}

void BattleScene::addBuff(MonterObject* unit, SkillObject* skill, bool scaled) {
    if (!skill) {
        CombatRules::powerUp(*unit);
        unit->removeChildByTag(kPowerAuraTag, true);
        eng::Ptr<eng::Armature> aura = eng::Armature::create("YXS5");
        aura->setAnchor({0.5f, 0.5f});
        aura->setScale(0.9f, 1.1f);
        aura->setPosition(40, 85);
        unit->addChild(aura, 10, kPowerAuraTag);
        aura->playIndex(0);
        return;
    }
    const char* name = skill->id == 30 ? "buff_10" : skill->id == 33 ? "buff_11" : "buff_12";
    unit->removeChildByTag(kBuffAuraTag, true);
    eng::Ptr<eng::Armature> aura = eng::Armature::create(name);
    aura->setScaleY(0.8f);
    aura->setPosition(40, 22);
    unit->addChild(aura, 10, kBuffAuraTag);
    aura->playIndex(0);
    const int ended = CombatRules::startBuff(*unit, *skill, scaled, mainHero->skc1);
    if (ended == CombatRules::kStun) battlefield->heroAniByIndex(unit, 0);
    if (unit->buffType == CombatRules::kHeal) showUnitHp(unit);
}

void BattleScene::endBuff(MonterObject* unit) {
    if (CombatRules::endBuff(*unit) == CombatRules::kStun) battlefield->heroAniByIndex(unit, 0);
}

void BattleScene::showUnitHp(MonterObject* unit) {
    eng::Node* gauge = unit->childByTag(kUnitGaugeTag);
    if (auto* b = dynamic_cast<RuneClass*>(gauge)) b->setValue(unit->hp);
    else if (auto* ring = dynamic_cast<RuneCircleClass*>(gauge)) ring->setValue(unit->hp);
}

void BattleScene::updateHp(int delta) {
    MonterObject* character = battlefield->mainUnit;
    if (!character) return;
    character->hp = int(std::clamp<int64_t>(int64_t(character->hp) + delta, 0, std::max(0, character->upc3)));
    hpBar->setValue(character->hp);
    showUnitHp(character);
}

void BattleScene::updateMp(int delta) {
    battleState->mp = std::clamp(battleState->mp + delta, 0, kMaxGauge);
    mpBar->setValue(battleState->mp);
    skillBar->checkMp(battleState->mp);
}

void BattleScene::updatePp(int delta) {
    battleState->pp = std::clamp(battleState->pp + delta, 0, kMaxGauge);
    ppBar->setValue(battleState->pp);
    skillBar->checkPp(battleState->pp);
}

void BattleScene::updateExp(int delta) {
    GameplayDelegate* d = delegate;
    if (CombatRules::addExp(*mainHero, delta, [d](int lv) { return d->getExp(lv); })) {
        if (battlefield->mainUnit) battlefield->addSkill(3, battlefield->mainUnit->position());
        expBar->setMax(delegate->getExp(mainHero->lv));
        setModel(3);
    }
    expBar->setValue(mainHero->exp);
}

// ---- kill rewards ----------------------------------------------------------------------

void BattleScene::addTip(const std::string& text, int colour) { tips->addTip(this, text, colour, kTipY); }

void BattleScene::updateItem(MonterObject* foe) {
    eng::Random& random = eng::random();
    if (KillReward::recruits(player->ownedHeroes.count(), random)) {
        // A foe whose hero the catalogue does not hold drops an item instead.
        if (HeroObjectOpen* entry = Catalogue::hero(*player, foe->typeId)) {
            catalogueEntry = entry;
            openTower(entry);
            addTip(getText(kTextNewHero), kMagenta);
            return;
        }
    }

    const int id = KillReward::rollItem(random);
    ItemObjectOpen* entry = id ? getItemOpenById(id) : nullptr;
    bool gained = false;
    if (entry) {
        ItemObject* owned = entry->type >= kStackableFrom ? getItemById(id) : nullptr;
        if (owned) {
            stepUp(owned->count);  // a count from the save file may be at the top already
            gained = true;
        } else if (eng::Ptr<ItemObject> item = delegate->getItem(entry)) {
            player->ownedItems.push(item.get());
            gained = true;
        }
    }
    if (gained) {
        addTip(getText(kTextGot) + " " + entry->name, kBlue);
        return;
    }

    const int gold = KillReward::rollGold(random);
    if (id) addTip(getText(kTextBagFull), kRed);
    else addTip(getText(kTextGot) + " " + std::to_string(gold) + " " + getText(kTextGold), kOrange);
    player->currentData->gold = int(std::min<int64_t>(int64_t(player->currentData->gold) + gold, INT32_MAX));
    player->battleGold += gold;
    setModel(1);
}

void BattleScene::openTower(HeroObjectOpen* entry) {
    menuGetHeroCallback(nullptr);

    addSprite(*this, "bgmask.png", {400, 240}, 1000, kPopupMaskTag);

    eng::Ptr<eng::Sprite> banner = eng::Sprite::fromFrame(getHeroById(entry->id) ? "mvnewone.png" : "mvnew.png");
    banner->setPosition(700, 410);
    banner->setScale(2);
    banner->setOpacity(0);
    addChild(banner, 1088, kPopupBannerTag);
    banner->runAction(eng::act::sequence(
        {eng::act::scaleTo(0.3f, 1), eng::act::call([this](eng::Node* n) { onOpenGilfFinish(n); })}));
    banner->runAction(eng::act::fadeTo(0.27f, 255));

    eng::Ptr<HeroObject> hero = delegate->getHero(entry);
    if (hero) {
        player->ownedHeroes.push(hero.get());
        delegate->saveHero(player->ownedHeroes);
    }

    eng::Ptr<eng::Armature> look = eng::Armature::create(entry->aname);
    look->setPosition(200, 240);
    look->setScale(0);
    addChild(look, 1088, kPopupArmatureTag);
    look->play("attack1");
    look->setMovementHandler(&GameLayer::onMovementEvent);
    look->runAction(eng::act::scaleTo(0.5f, 1));

    eng::Ptr<eng::Sprite> type = eng::Sprite::fromFrame("herotype" + std::to_string(entry->type) + ".png");
    type->setPosition(-200, 740);
    addChild(type, 1088, kPopupTypeTag);
    type->runAction(eng::act::moveTo(0.5f, {100, 740}));

    eng::Ptr<eng::Label> name = eng::Label::create(entry->name, kFont);
    name->setPosition(680, 745);
    addChild(name, 1088, kPopupNameTag);
    name->runAction(eng::act::moveTo(0.5f, {240, 745}));

    if (hero) openInfo(hero.get());

    eng::Ptr<eng::MenuItem> receive =
        eng::MenuItem::fromFrames("btnormal.png", "", "", [this](eng::Node* s) { menuGetHeroCallback(s); });
    receive->setPosition(200, 150);
    eng::Ptr<eng::Label> text = eng::Label::create(getText(kTextReceive), kFont);
    text->setPosition(receive->contentSize().w / 2, receive->contentSize().h / 2 + 3);
    receive->addChild(text);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(receive);
    addChild(menu, 1088, kPopupMenuTag);
}

void BattleScene::openInfo(HeroObject* hero) {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setTable(380, 328, 380, 80, 380, 30, true, 0, true);
    addChild(list, 1088, kPopupListTag);
    infoList = list.get();
    const int stats[8] = {hero->upc1, hero->upc2, hero->upc3, hero->upc4,
                          hero->upc5, hero->upc6, hero->upc7, hero->upc8};
    for (int i = 1; i <= 8; ++i) openHeroInfo(i, kTextFirstStat + i, stats[i - 1]);
    list->setPro(false);
}

void BattleScene::openHeroInfo(int index, int textId, int value) {
    if (value == 0 || !infoList) return;
    eng::Ptr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->value = index;
    row->amount = value;
    eng::Ptr<eng::Label> name = eng::Label::create(getText(textId), kFont);
    name->setScale(0.8f);
    name->setPosition(name->contentSize().w * 0.8f / 2 + 10, 20);
    row->addChild(name, 600, 10);
    eng::Ptr<eng::Label> number = eng::Label::create(std::to_string(value), kFont);
    number->setScale(0.8f);
    number->setColor({255, 176, 64});
    number->setPosition(365 - number->contentSize().w * 0.8f / 2, 20);
    row->addChild(number, 600, 11);
    infoList->items.push(row.get());
}

void BattleScene::menuGetHeroCallback(eng::Node*) {
    for (int tag = kPopupMaskTag; tag <= kPopupMenuTag; ++tag) removeChildByTag(tag, true);
    infoList = nullptr;
    // The popup may close after the wave's last kill froze the scene; the
    // scene then stays frozen until it unfreezes itself.
    if (!frozen_) setEnable(true);
}

void BattleScene::onOpenGilfFinish(eng::Node* node) { node->stopAllActions(); }
