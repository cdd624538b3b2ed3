#include "battle/scene/BattleScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/TipClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/KillReward.h"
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
#include "frame/widgets/RuneCircleClass.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/SoundSwitch.h"

namespace {

constexpr const char* kStepKey = "updateSecond";
constexpr const char* kFont = "font_inapp_button.fnt";
constexpr int kMaxGauge = 100;  // mana and power points

// Text ids.
constexpr int kTextBanner = 10, kTextReceive = 36, kTextFirstStat = 40, kTextBagFull = 66, kTextGot = 156,
              kTextGold = 157, kTextNewHero = 162;
// Tip colours.
constexpr int kRed = 1, kOrange = 3, kMagenta = 4, kBlue = 5;
constexpr int kStackableFrom = 7;  // item types from here on stack in `count`

constexpr int kWaves = 3;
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
    removeChildByTag(kXexpIconTag, true);
    addSprite(*this, "xexp.png", {270, 460}, 100, kXexpIconTag);
    eng::Ptr<eng::Label> countdown = eng::Label::create("", kFont);
    countdown->setScale(0.7f);
    countdown->setPosition(270, 440);
    addChild(countdown, 100, kXexpLabelTag);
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
    level->setColor({255, 0, 255});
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
    label->setColor({255, 0, 0});
    label->setScale(0.6f);
    label->setPosition(37.5f, 40);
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

void BattleScene::menuAutoCallback(eng::Node*) {}

void BattleScene::menuSoundCallback(eng::Node*) {}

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
    frozen_ = true;
}

void BattleScene::unfreeze() {
    enabled = true;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(true);
    scheduleSteps();
}

void BattleScene::update(float) {}

void BattleScene::updateSecond(float) {}

void BattleScene::actionDelegate(int, int) {}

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
            owned->count += 1;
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
    number->setColor({255, 132, 0});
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
