/*
 * Extends the home screen with what is needed before a battle: a fight button, reward slots and
 * tips. A fight press only starts the door; the saving and the change of screen happen in
 * menuPlayLoad, one numbered step per call, where each step but the last requests the next through
 * loadDoor. Everything that leaves the screen goes through the delegate.
 */
#include "bases/team/team.h"

#include "bases/home/MapHome.h"
#include "battle/controls/TipClass.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/Models.h"
#include "frame/records/PlayerClass.h"

namespace {
constexpr const char* kClick = "sound/click.ogg";
constexpr int kTipTexts[2] = {167, 168};
constexpr int kCampaign = 0;
}  // namespace

eng::Ptr<team> team::create() { return eng::createNode<team>(); }

bool team::init() {
    if (!homedragon::init()) return false;
    removeLine_ = "remove team game";
    model_ = models::kTeam;
    return true;
}

void team::setPlayer(PlayerClass* p) {
    player = p;
    buildHome(true);
}

void team::addFightItem(eng::Menu* menu) {
    eng::Ptr<eng::MenuItem> fight =
        eng::MenuItem::fromFrames("btnormal.png", "", "btnormal_dis.png", [this](eng::Node* s) { menuFightCallback(s); });
    fight->setPosition(700, 60);
    fight->setScale(1, 1.2f);
    eng::Ptr<eng::Label> label = eng::Label::create(getText(kFightText));
    label->setColor({255, 235, 150});  // light, on the blue button
    label->setPosition(75, 38);
    fight->addChild(label, 10, 0);
    menu->addChild(fight);
    fightButton = fight.get();
}

void team::addExtras() {
    // Other battle modes get no reward slots, and neither does a campaign index for which no level
    // is found.
    if (player && player->battleMode == kCampaign) {
        if (const LevelObject* level = player->levels.atInt(player->battleLevelIndex)) {
            addQuestItem(0, level->it1, 590, 390);
            addQuestItem(1, level->it2, 650, 390);
            addQuestItem(2, level->it3, 710, 390);
            addQuestItem(3, level->it4, 590, 330);
            addQuestItem(4, level->it5, 650, 330);
            // Item id 0 makes the sixth slot show the gold picture, completing the grid of three
            // columns by two rows.
            addQuestItem(5, 0, 710, 330);
        }
    }
    TipClass tips;
    tips.setDelegate(this);
    tips.setPlayer(player);
    for (int id : kTipTexts) tips.addTip(this, getText(id), 1, 150);
}

void team::addQuestItem(int tag, int itemId, int x, int y) {
    eng::Ptr<eng::Sprite> slot = getSprite(tag, "mvitem5.png", static_cast<float>(x), static_cast<float>(y));
    slot->setScale(0.65f);
    addChild(slot, 10, tag);
    eng::Ptr<eng::Sprite> icon = getSprite(
        eng::kNoTag, itemId >= 1 ? "itemicon" + std::to_string(itemId) + ".png" : "mvgold.png",
        static_cast<float>(x), static_cast<float>(y));
    icon->setScale(0.65f);
    addChild(icon, 5);
}

void team::menuFightCallback(eng::Node*) {
    if (!enabled) return;
    // Input goes off before the door starts, so a second press cannot start it again.
    setEnable(false);
    if (!delegate) return;
    delegate->openSound(kClick);
    delegate->openDoor();
}

void team::menuPlayBegin() { menuPlayLoad(0); }

void team::menuPlayLoad(int step) {
    eng::logf("------load team");
    // A local copy, so step 5 does not read the member again once the removal of this screen is
    // under way.
    GameplayDelegate* control = delegate;
    if (!control) return;
    if (step == 4) {
        // Food still on the ground was never eaten: it goes back to the bag
        // before the items are saved.
        returnFood();
        {
            // The inner braces end the SavePoint's life before loadDoor is called, so its
            // destructor has run by the time the next step is requested.
            SavePoint point(control);
            control->saveData(player->characters);
            control->saveHero(player->ownedHeroes);
            control->saveItem(player->ownedItems);
        }
        control->loadDoor(5, 5);
    } else if (step == 5) {
        // The battle is added before this screen goes. removeModel stays last because it names
        // this very screen, and no member is used after it.
        control->addModel(models::kBattle, 0);
        control->closeDoor();
        control->removeModel(models::kTeam);
    } else {
        // Steps 0 to 3 do no work of their own: step 2, for example, just requests step 3 of 5.
        control->loadDoor(step + 1, 5);
    }
}
