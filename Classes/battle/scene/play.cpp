#include "battle/scene/play.h"

#include <algorithm>

#include "battle/field/MapClassPlay.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/GameClass.h"
#include "frame/records/HeroObject.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/RuneClass.h"

namespace {
constexpr const char* kWaveStepKey = "addMonterStep";
constexpr const char* kResumeKey = "updateStep";
constexpr const char* kEndKey = "updateEnd";
constexpr const char* kFont = "font_inapp_button.fnt";
constexpr const char* kClick = "sound/click.ogg";
constexpr const char* kEndSound = "sound/end.ogg";
constexpr int kTextContinue = 37, kTextMore = 38, kTextClose = 39;
constexpr float kPauseGap = 100;  // between the pause menu's buttons, centre to centre
constexpr int kQuitSteps = 2;
}  // namespace

void play::setPlayer(PlayerClass* p) {
    BattleScene::setPlayer(p);
    setWorld(0);
}

void play::buildWaveGauge() {
    int highest = 0;
    for (int i = 0; i < player->enemyTeam.count(); ++i) highest = std::max(highest, player->enemyTeam.atInt(i)->wait);
    battleState->waveCount = highest;
    BattleScene::buildWaveGauge();
}

void play::buildMenu() {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addAutoButton(*menu);
    addPortraitButton(*menu);
    addSoundButton(*menu);
    addMenuButton(*menu, "close.png", {760, 440}, [this](eng::Node* s) { menuPauseCallback(s); });
    addChild(menu, 200, kMenuTag);
}

void play::placeTeam() {
    // Only fed heroes on a guard post join; character avatars never do.
    const int ordinary = delegate->getCountHero();
    ItemObject* bonus = bonusItem();
    for (int i = 0; i < player->ownedHeroes.count(); ++i) {
        HeroObject* hero = player->ownedHeroes.atInt(i);
        if (hero->status > 0 && hero->timerice >= now && hero->timewater >= now && hero->id <= ordinary)
            battlefield->addHeroEp2(hero, false, bonus);
    }
}

// ---- waves --------------------------------------------------------------------------

bool play::holdsFoe(int wave) const {
    for (int i = 0; i < player->enemyTeam.count(); ++i)
        if (player->enemyTeam.atInt(i)->wait <= wave) return true;
    return false;
}

int play::nextWave(int wave) const {
    int next = 0;
    for (int i = 0; i < player->enemyTeam.count(); ++i) {
        const int w = player->enemyTeam.atInt(i)->wait;
        if (w > wave && (next == 0 || w < next)) next = w;
    }
    return next;
}

bool play::advanceWave() {
    const int next = nextWave(battleState->wave);
    if (next == 0 && placedFoes_ == 0) {
        // Nobody could be placed (a broken team): nothing was fought, so
        // nothing is won.
        leaveDrawn();
        return true;
    }
    if (next == 0) {
        battleState->wave += 1;
        endGame(true);
        return true;
    }
    battleState->wave = next;
    addMonter(next);
    return false;
}

void play::updateBegin(eng::Node* mask) {
    if (childByTag(kPauseMenuTag) || leaving_) {
        // Paused during the opening fade: the fight starts on continue.
        removeChildByTag(kMaskTag, true);
        startHeld_ = true;
        return;
    }
    BattleScene::updateBegin(mask);
}

void play::startFight() {
    battleState->wave = 1;
    if (!holdsFoe(1)) {
        advanceWave();
        return;
    }
    addMonter(1);
}

void play::addMonter(int) {
    freeze();
    scheduleOnce([this](float dt) { addMonterStep(dt); }, kWaveStepDelay, kWaveStepKey);
}

void play::addMonterStep(float) {
    unscheduleAll();
    const int wave = battleState->wave;
    if (auto* gauge = dynamic_cast<RuneClass*>(childByTag(kWaveGaugeTag))) {
        gauge->setValue(wave);
        if (auto* star = dynamic_cast<eng::Sprite*>(gauge->childByTag(kWaveGaugeTag - 1 + wave)))
            star->setFrame("mvstarsmall.png");
    }
    eng::logf("addmonter 1");
    // Foes are queued first and erased afterwards, so the list is not changed
    // while it is walked. A foe of an earlier wave that found no place then
    // comes along; one that finds none now stays for the next entry.
    eng::RefList<eng::Node>& queued = battleState->removals;
    queued.clear();
    for (int i = 0; i < player->enemyTeam.count(); ++i) {
        MonterObject* foe = player->enemyTeam.atInt(i);
        if (foe->wait > wave) continue;
        if (battlefield->addMonterEp(foe)) queued.push(foe);
    }
    placedFoes_ += queued.count();
    for (int i = 0; i < queued.count(); ++i) player->enemyTeam.remove(static_cast<MonterObject*>(queued.atInt(i)));
    queued.clear();
    eng::logf("addmonter 2");
    scheduleOnce([this](float dt) { updateStep(dt); }, kWaveResumeDelay, kResumeKey);
}

void play::updateStep(float) {
    unfreeze();
    // An entry that placed nobody leaves nothing to fight: go on at once.
    if (battlefield->foeUnits.empty()) advanceWave();
}

bool play::onFieldCleared() { return advanceWave(); }

void play::onCharacterDied() { endGame(false); }

// ---- the end ----------------------------------------------------------------------------

void play::endGame(bool won) {
    if (ended_) return;
    ended_ = true;
    eng::logf("END GAME =========================================END GAME");
    freeze();
    delegate->openSound(kEndSound);
    player->battleWon = won;
    player->battleStars = won ? 3 : 1;
    scheduleOnce([this](float dt) { updateEnd(dt); }, kEndDelay, kEndKey);
}

void play::updateEnd(float) {
    unscheduleAll();
    // The battle stays under the result, frozen, until the result's curtain
    // takes it; a new-hero popup still standing would show through the result.
    closeHeroPopup();
    delegate->addModel(models::kResult, 0);
}

// ---- pause ------------------------------------------------------------------------------

eng::Ptr<eng::MenuItem> play::pauseButton(int textId, eng::NodeFn press, float y) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames("btnormal.png", "", "", std::move(press));
    item->setPosition(0, y);
    eng::Ptr<eng::Label> label = eng::Label::create(getText(textId), kFont);
    label->setPosition(item->contentSize().w / 2, item->contentSize().h / 2 + 3);
    item->addChild(label);
    return item;
}

void play::menuPauseCallback(eng::Node*) {
    if (!enabled) return;
    freeze();
    eng::Ptr<eng::Sprite> mask = eng::Sprite::fromFrame("bgmask.png");
    mask->setPosition(400, 240);
    addChild(mask, 2000, kPauseMaskTag);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(400, 240);
    // A host without a rating page gets no More that does nothing: Continue
    // and Close then stand together in the middle.
    const bool rating = InterfaceJNI::canRate();
    const float gap = rating ? kPauseGap : kPauseGap / 2;
    menu->addChild(pauseButton(kTextContinue, [this](eng::Node* s) { menuContCallback(s); }, gap));
    if (rating) menu->addChild(pauseButton(kTextMore, [this](eng::Node* s) { menuMoreCallback(s); }, 0));
    menu->addChild(pauseButton(kTextClose, [this](eng::Node* s) { menuCloseCallback(s); }, -gap));
    addChild(menu, 2000, kPauseMenuTag);
    delegate->openSound(kClick);
    if (player->adsOn) {
        InterfaceJNI::showInterstitialAd();
        InterfaceJNI::addAds();
    }
}

void play::menuContCallback(eng::Node*) {
    if (leaving_) return;  // the curtain is on its way
    removeChildByTag(kPauseMaskTag, true);
    removeChildByTag(kPauseMenuTag, true);
    if (startHeld_) {
        startHeld_ = false;
        BattleScene::updateBegin(nullptr);
    } else {
        unfreeze();
    }
    delegate->openSound(kClick);
    InterfaceJNI::removeAds();
}

void play::menuMoreCallback(eng::Node*) {
    if (leaving_) return;
    delegate->openSound(kClick);
    {
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
    }
    InterfaceJNI::postRate();
}

// ---- the quit road ----------------------------------------------------------------------

void play::menuCloseCallback(eng::Node*) {
    // Once: a second curtain would start the steps again. A running fight
    // stops first, so nothing can end it under the curtain.
    if (leaving_ || ended_) return;
    leaving_ = true;
    freeze();
    delegate->openSound(kClick);
    delegate->openDoor();
}

void play::leaveDrawn() {
    if (leaving_ || ended_) return;
    leaving_ = true;
    eng::logf("no foe could be placed: the battle is left without a result");
    freeze();
    delegate->openDoor();
}

void play::menuPlayExit() { menuPlayLoad(0); }

void play::menuPlayLoad(int step) {
    switch (step) {
        case 0:
            delegate->loadDoor(1, kQuitSteps);
            break;
        case 1:
            // The gold of the drops is in the character's gold already.
            {
                SavePoint point(delegate);
                delegate->saveData(player->characters);
                delegate->saveHero(player->ownedHeroes);
                delegate->saveItem(player->ownedItems);
            }
            delegate->loadDoor(2, kQuitSteps);
            break;
        case 2: {
            eng::Ptr<play> keep(this);
            const bool campaign = player->battleMode == 0 || player->battleMode == 1;
            delegate->addModel(campaign ? models::kHuntingMap : models::kCity, 0);
            delegate->closeDoor();
            InterfaceJNI::removeAds();
            delegate->removeModel(models::kBattle);
            break;
        }
        default:
            break;
    }
}
