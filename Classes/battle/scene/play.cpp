#include "battle/scene/play.h"

#include "battle/field/MapClassPlay.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/GameClass.h"
#include "frame/records/HeroObject.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/RuneClass.h"

namespace {
constexpr const char* kWaveStepKey = "addMonterStep";
constexpr const char* kResumeKey = "updateStep";
}  // namespace

void play::setPlayer(PlayerClass* p) {
    BattleScene::setPlayer(p);
    setWorld(0);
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

void play::startFight() {
    battleState->wave = 1;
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
    // while it is walked.
    eng::RefList<eng::Node>& queued = battleState->removals;
    queued.clear();
    for (int i = 0; i < player->enemyTeam.count(); ++i) {
        MonterObject* foe = player->enemyTeam.atInt(i);
        if (foe->wait != wave) continue;
        battlefield->addMonterEp(foe);
        queued.push(foe);
    }
    for (int i = 0; i < queued.count(); ++i) player->enemyTeam.remove(static_cast<MonterObject*>(queued.atInt(i)));
    queued.clear();
    eng::logf("addmonter 2");
    scheduleOnce([this](float dt) { updateStep(dt); }, kWaveResumeDelay, kResumeKey);
}

void play::updateStep(float) { unfreeze(); }

void play::menuPauseCallback(eng::Node*) {}
