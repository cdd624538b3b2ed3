/*
 * Lets the character have one card active at a time, chosen from a grid and shown in a slot with
 * its stats. setPlayer builds the menu, the slot, the grid and the stat list, then shows the card
 * that is already active. A use button arrives at actionDelegate, which returns the old card
 * through putBackActiveCard before it activates the new one; a tap on the slot does the first half
 * alone. The link between character and card is the item's itid kept in vip, and the card's lc is
 * part of the character's lc while it is active, so activating and returning must mirror each
 * other.
 */
#include "economy/openvip.h"

#include <algorithm>
#include <climits>

#include "Constants/TextCap.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/ScreenChrome.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr int kShopVipTab = 8;
constexpr int kTextTitle = 25, kTextUse = 26, kTextStatFirst = 40, kTextShop = 70, kTextActivated = 72,
              kTextBagFull = 73;
constexpr int kStats = 8;
constexpr int kVipQuest = 5;
constexpr int kBagFull = 100;  // what the controller answers for a full bag
constexpr eng::Rgb kGreen{0, 255, 0}, kRed{255, 195, 185}, kStatRed{255, 160, 150};
constexpr float kCountScale = 0.85f;  // 14 px on a card drawn at 0.83: the rose of a none reads on the wood at that size

// k counts from 1, so k 3 reads stats[2], which is upc3. A k outside 1..8 gives 0, the value
// openHeroInfo shows no row for.
int statOf(const ItemObject& item, int k) {
    const int stats[kStats] = {item.upc1, item.upc2, item.upc3, item.upc4, item.upc5, item.upc6, item.upc7, item.upc8};
    return k >= 1 && k <= kStats ? stats[k - 1] : 0;
}

std::string iconOf(int id) { return "itemicon" + std::to_string(id) + ".png"; }

}  // namespace

eng::Ptr<openvip> openvip::create() { return eng::createNode<openvip>(); }

bool openvip::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    cards_.clear();
    InterfaceJNI::removeAds();
    return true;
}

// The cells are listed in cards_ as well as being children of the screen, so the list is emptied
// before the children are removed.
openvip::~openvip() {
    unscheduleAll();
    setKeypadEnabled(false);
    cards_.clear();
    textBuffer.clear();
    removeAllChildren(true);
    eng::logf("remove openvip game");
}

// The order matters: the shop button and the slot are added to menu_, the cells read the player's
// items, and updateAppItem uses both slot_ and list_ without a null check, so it can run only
// after addAppItem.
void openvip::setPlayer(PlayerClass* p) {
    player = p;
    ScreenChrome::addTitle(*this, capText(getText(kTextTitle), kTextCapacity), 400);
    ScreenChrome::addBackdrop(*this, kBackdropTag);
    menu_ = ScreenChrome::addCloseMenu(*this, [this](eng::Node* s) { menuCloseCallback(s); });

    eng::Ptr<eng::MenuItem> shop =
        eng::MenuItem::fromFrames("btnormal.png", "", "", [this](eng::Node* s) { menuShopCallback(s); });
    shop->setPosition(700, 40);
    eng::Ptr<eng::Label> caption = eng::Label::create(capText(getText(kTextShop), kTextCapacity));
    caption->setPosition(75, 38);
    shop->addChild(caption, 10, 0);
    menu_->addChild(shop);

    eng::Ptr<ControlObject> slot = ControlObject::create();
    slot->setPro(0, "mvshop1.png", "mvshop1_dis.png", nullptr, [this](ControlObject* s) { menuItemCallback(s); }, 200,
                 333);
    slot->setDisabledImage(eng::Sprite::fromFrame("mvshop1_dis.png"));
    slot->setAnchor({0.5f, 0.5f});
    slot->icon = eng::Sprite::fromFrame("itemtype8.png");
    slot->icon->setPosition(75, 72);
    slot->addChild(slot->icon, 5);
    // An empty slot does not take taps; it is enabled once a card is in it and disabled again by
    // returnCard.
    slot->setEnabled(false);
    menu_->addChild(slot);
    slot_ = slot.get();

    for (int id = kFirstCard; id < kFirstCard + kCards; ++id)
        addShopItem(id, 430 + 78 * ((id - kFirstCard) % 5), 350 - 140 * ((id - kFirstCard) / 5));
    addAppItem();

    DataObject* character = player->currentData;
    if (!character || character->vip < 1) {
        updateAppItem(nullptr);
    } else if (ItemObject* card = getItemByItid(character->vip)) {
        slot_->setEnabled(true);
        slot_->setIcon(iconOf(card->id));
        updateAppItem(card);
    }
    ScreenChrome::startMask(*this, [this] { updateBegin(); });
}

void openvip::updateBegin() { ScreenChrome::endMask(*this); }

// The shop button and the slot sit inside menu_, so they are switched along with it. The card
// buttons are not, which is why actionDelegate tests enabled itself.
void openvip::setEnable(bool on) {
    GameLayer::setEnable(on);
    if (menu_) menu_->setEnabled(on);
    if (on) InterfaceJNI::removeAds();
}

void openvip::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

// ---- the cards -------------------------------------------------------------------------
void openvip::addShopItem(int id, int x, int y) {
    eng::Ptr<AppObject> cell = AppObject::create();
    cell->setPro("mvitem1.png", x, y);
    cell->setContentSize({75, 75});
    cell->setAnchor({0.5f, 0.5f});
    cell->setScale(0.83f);
    // This id is what the use button hands to actionDelegate, and what cardCell searches for.
    cell->value = id;

    ItemObject* owned = getItemById(id);
    cell->amount = owned ? owned->count : 0;
    eng::Ptr<eng::Label> count = eng::Label::create(std::to_string(cell->amount));
    count->setPosition(37.5f, -7);
    count->setScale(kCountScale);
    count->setColor(cell->amount >= 1 ? kGreen : kRed);
    cell->addChild(count, 100, kCountTag);
    cell->active = cell->amount >= 1;

    DataObject* character = player->currentData;
    // Owning the card is not enough: the owned item must be the very one vip names. The active
    // card glows and its button is off, so it cannot be activated a second time.
    if (character && character->vip > 0 && owned && owned->itid == character->vip) {
        cell->active = false;
        addGlow(cell.get());
    }
    if (eng::Ptr<eng::Sprite> icon = getSprite(kCountTag, iconOf(id), 37.5f, 37.5f)) {
        cell->icon = icon;
        cell->addChild(icon, -5, kCountTag);
    }
    cell->setDelegate(this, kUseCode);
    cell->addButton("btsmall.png", "btsmall_dis.png", kTextUse, 37, -40, cell->active);
    cell->setButtonScale(0.75f);
    // The caption at 12 px on screen.
    if (eng::Node* caption = cell->button ? cell->button->childByTag(0) : nullptr) caption->setScale(0.95f);
    addChild(cell, 0);
    cards_.push(cell.get());
}

// Any earlier glow goes first, so repeated calls leave a single one on the cell.
void openvip::addGlow(AppObject* cell) {
    cell->removeChildByTag(kGlowTag, true);
    eng::Ptr<eng::Armature> glow = eng::Armature::create("ronglian1");
    glow->setScale(0.9f);
    glow->setPosition(36, 36);
    cell->addChild(glow, 50, kGlowTag);
    glow->playIndex(0);
    glow->setMovementHandler(&GameLayer::onMovementEvent);
}

AppObject* openvip::cardCell(int id) const {
    for (AppObject* cell : cards_)
        if (cell->value == id) return cell;
    return nullptr;
}

// ---- the stat list -----------------------------------------------------------------------
void openvip::addAppItem() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(380, 170, 2, 75, 380, 30, true, kListCode, true);
    addChild(list, 10, kListTag);
    list_ = list.get();
}

// Passing null empties the list and takes the mark off the slot. The old mark is removed in either
// case, or switching cards would pile up marks. Stat k is named by text 40 + k, so the eight stats
// use texts 41 to 48.
void openvip::updateAppItem(ItemObject* card) {
    slot_->removeChildByTag(kGlowTag, true);
    list_->items.clear();
    if (card) {
        for (int k = 1; k <= kStats; ++k) openHeroInfo(kTextStatFirst + k, statOf(*card, k));
        eng::Ptr<eng::Armature> mark = eng::Armature::create("ui_xuanzhong");
        mark->setPosition(75, 72);
        slot_->addChild(mark, 150, kGlowTag);
        mark->playIndex(0);
    }
    list_->setPro(false);
}

void openvip::openHeroInfo(int textId, int value) {
    // Stats the card does not have are left out, so a row's position says nothing about which stat
    // it shows.
    if (value == 0) return;
    eng::Ptr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->value = textId;
    eng::Ptr<eng::Label> name = eng::Label::create(capText(getText(textId), kTextCapacity));
    name->setScale(0.8f);
    name->setColor(kGreen);
    name->setPosition(name->contentSize().w / 2 + 30, 20);
    row->addChild(name, 600, 10);
    eng::Ptr<eng::Label> number = eng::Label::create(std::to_string(value));
    number->setScale(0.8f);
    number->setColor(kStatRed);
    number->setPosition(355 - number->contentSize().w / 2, 20);
    row->addChild(number, 600, 13);
    list_->items.push(row.get());
}

// ---- activating and returning -------------------------------------------------------------
void openvip::returnCard(ItemObject* card, int cell) {
    DataObject& character = *player->currentData;
    card->indexbag = cell;
    slot_->setEnabled(false);
    slot_->setIcon("itemtype8.png");
    character.vip = 0;
    character.vip1 = 0;
    // The difference is worked out as long long and then kept at 0 or above: 130 - 30 gives 100,
    // while 20 - 30 gives 0.
    character.lc = std::max(0, static_cast<int>(std::clamp<long long>(static_cast<long long>(character.lc) - card->lc,
                                                                       INT_MIN, INT_MAX)));
    if (AppObject* old = cardCell(card->id)) {
        old->active = true;
        if (old->button) old->button->setEnabled(true);
        old->removeChildByTag(kGlowTag, true);
    }
}

void openvip::actionDelegate(int code, int value) {
    if (!enabled) return;
    delegate->openSound(kClick);
    // The code is tested first, so an event with another code, such as one from the stat list,
    // never puts the active card back.
    if (code != kUseCode || !putBackActiveCard()) return;
    DataObject& character = *player->currentData;
    ItemObject* card = getItemById(value);
    if (!card) return;
    if (AppObject* cell = cardCell(value)) {
        cell->setDisable("btsmall_dis.png");
        addGlow(cell);
    }
    // An index of -1 takes the card out of the bag cells, so its cell is free for something else
    // while the card stays in ownedItems.
    card->indexbag = -1;
    // vip holds the itid and not the catalogue id, so getItemByItid finds this same item again on
    // return.
    character.vip = card->itid;
    character.vip1 = card->id - 50;
    character.lc = static_cast<int>(std::clamp<long long>(static_cast<long long>(character.lc) + card->lc, INT_MIN, INT_MAX));
    slot_->setIcon(iconOf(card->id));
    slot_->setEnabled(true);
    updateAppItem(card);

    const ItemObjectOpen* entry = Catalogue::item(*player, card->id);
    delegate->openDialog(1, getText(kTextActivated), entry ? entry->name : std::string());
    delegate->openQuest(kVipQuest);
    // One save at the end covers both the return of the old card and the activation of the new
    // one.
    delegate->saveAll();
}

// Answers false, with nothing changed, when there is no current character or the bag is full. True
// means no owned card is active any more, also when none was active before.
bool openvip::putBackActiveCard() {
    if (!player->currentData) return false;
    // The cell is asked for before vip is looked at, so a full bag refuses the action even if
    // there is no card to return.
    const int free = delegate->getItIndexBag();
    if (free == kBagFull) {
        delegate->openDialog(1, getText(kTextBagFull), "");
        return false;
    }
    if (player->currentData->vip > 0)
        if (ItemObject* card = getItemByItid(player->currentData->vip)) returnCard(card, free);
    return true;
}

// Takes the active card out without choosing another. A refusal leaves the stat list as it was and
// saves nothing.
void openvip::menuItemCallback(eng::Node*) {
    if (!putBackActiveCard()) return;
    updateAppItem(nullptr);
    delegate->saveAll();
}

// Goes through addModel directly because the shop has to be told which tab to open.
void openvip::menuShopCallback(eng::Node*) {
    delegate->addModel(models::kShop, kShopVipTab);
    delegate->removeModel(models::kVip);
}

void openvip::menuCloseCallback(eng::Node*) { leaveTo(models::kCity, models::kVip); }

std::string openvip::getText(int id) { return delegate->getText(id); }

// Finds by catalogue id, which several owned items may share; the first one wins. Use
// getItemByItid when one particular item is meant, as with the active card.
ItemObject* openvip::getItemById(int id) const {
    for (ItemObject* it : player->ownedItems)
        if (it->id == id) return it;
    return nullptr;
}

ItemObject* openvip::getItemByItid(int itid) const {
    for (ItemObject* it : player->ownedItems)
        if (it->itid == itid) return it;
    return nullptr;
}
