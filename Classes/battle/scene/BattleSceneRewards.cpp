// BattleScene's counters and rewards: a unit's gauge, the player side's hp,
// mana, power and experience, the tips, the kill rewards (recruit, item,
// gold) and the new-hero popup.

#include "battle/scene/BattleScene.h"

#include <algorithm>

#include "Constants/Saturate.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/controls/TipClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/BattleSceneParts.h"
#include "battle/scene/KillReward.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneCircleClass.h"
#include "frame/widgets/RuneClass.h"

using namespace battlescene;

namespace {

// Text ids.
constexpr int kTextReceive = 36, kTextFirstStat = 40, kTextBagFull = 66, kTextGot = 156, kTextGold = 157,
              kTextNewHero = 162;
// Tip colours.
constexpr int kRed = 1, kOrange = 3, kBlue = 5;
constexpr int kStackableFrom = 7;  // item types from here on stack in `count`

}  // namespace

// The gauge is found by tag and told apart by its type, as a unit may carry a bar or a ring. A
// unit with neither is left alone: a dynamic_cast of null yields null.
void BattleScene::showUnitHp(MonterObject* unit) {
    eng::Node* gauge = unit->childByTag(kUnitGaugeTag);
    if (auto* b = dynamic_cast<RuneClass*>(gauge)) b->setValue(unit->hp);
    else if (auto* ring = dynamic_cast<RuneCircleClass*>(gauge)) ring->setValue(unit->hp);
}

// Adds in 64 bits, then clamps to 0..upc3: with hp 30 and upc3 100, a delta of -50 gives 0 and +90
// gives 100. The inner max keeps the upper bound from falling below the lower one, which
// std::clamp forbids. Death is not handled here; the shot passes test hp after the call.
void BattleScene::updateHp(int delta) {
    MonterObject* character = battlefield->mainUnit;
    if (!character) return;
    character->hp = int(std::clamp<int64_t>(int64_t(character->hp) + delta, 0, std::max(0, character->upc3)));
    hpBar->setValue(character->hp);
    showUnitHp(character);
}

// Costs and the gain per second both come through here as a signed delta, so the bar and the skill
// check see the same clamped value.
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

// The delta may be negative, as when the character dies. One call raises the level by one at most,
// and the bar's maximum is read again for the new level before the remaining experience is shown
// on it.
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

// Tries the rewards in a fixed order: a recruit, then an item, then gold. The first that succeeds
// returns, so a kill never gives two of them.
void BattleScene::updateItem(MonterObject* foe) {
    eng::Random& random = eng::random();
    if (KillReward::recruits(player->ownedHeroes.count(), random)) {
        // A foe whose hero the catalogue does not hold drops an item instead.
        if (HeroObjectOpen* entry = Catalogue::hero(*player, foe->typeId)) {
            openTower(entry);
            addTip(getText(kTextNewHero), kMagenta);
            return;
        }
    }

    // An id of 0 means that no item was rolled; the tip for the gold below depends on this as
    // well.
    const int id = KillReward::rollItem(random);
    ItemObjectOpen* entry = id ? getItemOpenById(id) : nullptr;
    bool gained = false;
    if (entry) {
        // Only stackable types look for an owned record to count up. The first item of such a
        // type, and each item of a lower type, needs a new record from the delegate, which may
        // come back empty.
        ItemObject* owned = entry->type >= kStackableFrom ? getItemById(id) : nullptr;
        if (owned) {
            stepUp(owned->count);  // a count from the save file may be at the top already
            gained = true;
        } else if (eng::Ptr<ItemObject> item = delegate->getItem(entry)) {
            player->ownedItems.push(item.get());
            gained = true;
        }
    }
    // `gained` is set only inside the branch that has an entry, so the name can be read without
    // another null check.
    if (gained) {
        addTip(getText(kTextGot) + " " + entry->name, kBlue);
        return;
    }

    // Gold is paid on both remaining paths: when no item was rolled, and when one was rolled but
    // not gained. In the second case the tip tells of the bag and not of the amount.
    const int gold = KillReward::rollGold(random);
    if (id) addTip(getText(kTextBagFull), kRed);
    else addTip(getText(kTextGot) + " " + std::to_string(gold) + " " + getText(kTextGold), kOrange);
    // The sum is made in 64 bits and stops at INT32_MAX: 2147483600 plus 100 is stored as
    // 2147483647 and does not wrap.
    player->currentData->gold = int(std::min<int64_t>(int64_t(player->currentData->gold) + gold, INT32_MAX));
    player->battleGold += gold;
    setModel(1);
}

void BattleScene::openTower(HeroObjectOpen* entry) {
    // Closes a popup that may still be open. The nodes are found by tag later, so two popups under
    // the same tags could not be told apart.
    menuGetHeroCallback(nullptr);

    addSprite(*this, "bgmask.png", {400, 240}, 1000, kPopupMaskTag);

    // Looked up before the recruit joins ownedHeroes below, so the recruit cannot count as its own
    // earlier copy.
    eng::Ptr<eng::Sprite> banner = eng::Sprite::fromFrame(getHeroById(entry->id) ? "mvnewone.png" : "mvnew.png");
    banner->setPosition(700, 410);
    banner->setScale(2);
    banner->setOpacity(0);
    addChild(banner, 1088, kPopupBannerTag);
    // Scale and fade run side by side. The fade ends at 0.27 s, before the sequence calls
    // onOpenGilfFinish at 0.3 s; a longer fade would be cut off there, because that call stops all
    // of the banner's actions.
    banner->runAction(eng::act::sequence(
        {eng::act::scaleTo(0.3f, 1), eng::act::call([this](eng::Node* n) { onOpenGilfFinish(n); })}));
    banner->runAction(eng::act::fadeTo(0.27f, 255));

    // The delegate may return no hero. The popup still opens from the catalogue entry, but nothing
    // is stored and the stat list is left out.
    eng::Ptr<HeroObject> hero = delegate->getHero(entry);
    if (hero) {
        player->ownedHeroes.push(hero.get());
        // The whole set: the drops, the gold and the potions used so far go
        // with the recruit, so the files never hold the one without the others.
        delegate->saveAll();
    }

    eng::Ptr<eng::Armature> look = eng::Armature::create(entry->aname);
    look->setPosition(200, 240);
    look->setScale(0);
    addChild(look, 1088, kPopupArmatureTag);
    look->play("attack1");
    look->setMovementHandler(&GameLayer::onMovementEvent);
    look->runAction(eng::act::scaleTo(0.5f, 1));

    eng::Ptr<eng::Sprite> type = eng::Sprite::fromFrame("herotype" + std::to_string(entry->type) + ".png");
    type->setPosition(-200, kPopupTypeY);
    addChild(type, 1088, kPopupTypeTag);
    type->runAction(eng::act::moveTo(0.5f, {100, kPopupTypeY}));

    eng::Ptr<eng::Label> name = eng::Label::create(entry->name, kFont);
    name->setPosition(680, kPopupNameY);
    addChild(name, 1088, kPopupNameTag);
    name->runAction(eng::act::moveTo(0.5f, {240, kPopupNameY}));

    if (hero) openInfo(hero.get());

    eng::Ptr<eng::MenuItem> receive =
        eng::MenuItem::fromFrames("btnormal.png", "", "", [this](eng::Node* s) { menuGetHeroCallback(s); });
    receive->setPosition(kReceiveAt);
    receive->setScale(kReceiveScale);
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
    constexpr int kBottom = 80;
    list->setTable(380, kPopupListTop - kBottom, kPopupListLeft, kBottom, 380, 30, true, 0, true);
    // Eight rows fit the view, so there is nothing to scroll: a touch on it
    // goes on to what lies under it.
    list->tableView->setTouchEnabled(false);
    addChild(list, 1088, kPopupListTag);
    // A plain pointer: the scene's child list keeps the ListApp alive. It must be set before the
    // loop, because openHeroInfo adds nothing while it is null.
    infoList = list.get();
    const int stats[8] = {hero->upc1, hero->upc2, hero->upc3, hero->upc4,
                          hero->upc5, hero->upc6, hero->upc7, hero->upc8};
    // Text ids and stats run in step: i = 3 takes text 43 and stats[2], which is upc3. A change to
    // the order of the array needs the same change in the texts.
    for (int i = 1; i <= 8; ++i) openHeroInfo(i, kTextFirstStat + i, stats[i - 1]);
    list->setPro(false);
}

void BattleScene::openHeroInfo(int index, int textId, int value) {
    // A stat of zero gets no row, so the list can be shorter than eight.
    if (value == 0 || !infoList) return;
    eng::Ptr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->value = index;
    row->amount = value;
    eng::Ptr<eng::Label> name = eng::Label::create(getText(textId), kFont);
    name->setScale(0.8f);
    // Half the scaled width is added so that the text starts at 10 whatever its length: a width of
    // 100 gives x = 50. The number below mirrors this and ends at 365.
    name->setPosition(name->contentSize().w * 0.8f / 2 + 10, 20);
    row->addChild(name, 600, 10);
    eng::Ptr<eng::Label> number = eng::Label::create(std::to_string(value), kFont);
    number->setScale(0.8f);
    number->setColor({255, 176, 64});
    number->setPosition(365 - number->contentSize().w * 0.8f / 2, 20);
    row->addChild(number, 600, 11);
    infoList->items.push(row.get());
}

void BattleScene::closeHeroPopup() {
    // Relies on the popup's tags being consecutive from the mask to the menu. A node added to the
    // popup needs a tag inside this range, or it stays on the scene after closing.
    for (int tag = kPopupMaskTag; tag <= kPopupMenuTag; ++tag) removeChildByTag(tag, true);
    // The list has just been removed, so the pointer must not outlive it.
    infoList = nullptr;
}

void BattleScene::menuGetHeroCallback(eng::Node*) {
    closeHeroPopup();
    // The popup may close after the wave's last kill froze the scene; the
    // scene then stays frozen until it unfreezes itself.
    if (!frozen_) setEnable(true);
}

void BattleScene::onOpenGilfFinish(eng::Node* node) { node->stopAllActions(); }
