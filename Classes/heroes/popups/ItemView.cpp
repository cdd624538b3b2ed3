/*
 * Fills the shared item popup for an item the player owns, with a sell button and an action button
 * chosen by mode. setItem looks up the catalogue entry through the player, so setPlayer has to
 * come first. Names, type and price come from that entry, while stats, power, count and forge
 * level come from the item itself. The callbacks change no data and only send their answer to the
 * delegate.
 */
#include "heroes/popups/ItemView.h"

#include "frame/records/Catalogue.h"
#include "frame/records/HeroObject.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "heroes/PanelText.h"
#include "heroes/StatBlock.h"

namespace {
constexpr int kPowerCaption = 6;
constexpr int kCountCaption = 8;
constexpr int kSellText = 15;
constexpr int kSellPriceCaption = 50;
constexpr int kLacksStat = 114;
constexpr int kStats = 8;
constexpr eng::Rgb kLackingGrey{180, 180, 180};  // readable on the navy panel

// The action button's caption by mode; mode 0 (and anything unknown) has none to offer.
int actionText(int mode) {
    switch (mode) {
        case ItemView::kEquip: return 16;
        case ItemView::kUnequip: return 17;
        case ItemView::kIntoForge: return 14;
        default: return 19;
    }
}
bool offersAction(int mode) {
    return mode == ItemView::kEquip || mode == ItemView::kUnequip || mode == ItemView::kIntoForge;
}
}  // namespace

eng::Ptr<ItemView> ItemView::create() { return eng::createNode<ItemView>(); }

bool ItemView::init() {
    if (!eng::Sprite::init()) return false;
    mode = 0;
    return true;
}

HeroObject* ItemView::getHeroByHoid(int hoid) const {
    // A hoid of 0 stands for no hero, so an item that nobody wears finds no wearer.
    if (!player || hoid == 0) return nullptr;
    for (HeroObject* h : player->ownedHeroes)
        if (h->hoid == hoid) return h;
    return nullptr;
}

void ItemView::setItem(ItemObject* it, int m) {
    item = it;
    // An unknown mode is turned into 0 here, so the later checks need only compare with 0.
    mode = offersAction(m) ? m : 0;
    const ItemObjectOpen* entry = item && player ? Catalogue::item(*player, item->id) : nullptr;
    buildFrame(entry);
    if (entry) {
        if (item->addition > 0) {
            eng::Label* level =
                paneltext::add(panel, paneltext::plus(item->addition), 1, paneltext::kWhite, 110, kForgeLevelTag);
            level->setPosition(265, 370);
        }
        if (isEquipment(entry)) {
            addAppItem(*entry);
            addLine(paneltext::captioned(text(kPowerCaption), item->lc));
        } else {
            addAppItemUnused(*entry);
            addLine(paneltext::captioned(text(kCountCaption), item->count));
        }
    }

    eng::Ptr<eng::MenuItem> sell =
        makeButton("btsmall_dis.png", kSellText, 148, 45, [this](eng::Node* s) { menuSellCallback(s); });
    eng::Ptr<eng::MenuItem> action =
        makeButton("btsmall_dis.png", actionText(mode), 268, 45, [this](eng::Node* s) { menuActionCallback(s); });
    sell->setEnabled(entry != nullptr);
    // The button is shown in mode 0 too, but cannot be pressed.
    action->setEnabled(entry != nullptr && mode != 0);
    sellButton = sell.get();
    actionButton = action.get();
    finish({sell.get(), action.get()});
}

void ItemView::addAppItem(const ItemObjectOpen& entry) {
    makeList(true);
    addClassRow(entry);
    addTypeRow(entry, true);
    const HeroObject* wearer = getHeroByHoid(item->hoid);
    for (int k = 1; k <= kStats; ++k) {
        const int v = statOf(*item, k);
        if (v == 0) continue;
        // A stat the wearer has at 0 or below is greyed, name included: 12 on the item reads as 12
        // behind the bracketed note. With no wearer the rows are all green.
        if (wearer && statOf(*wearer, k) <= 0)
            addStatRow(k, v, "(" + text(kLacksStat) + ") " + std::to_string(v), kLackingGrey, true);
        else
            addStatRow(k, v, std::to_string(v), paneltext::kGreen, false);
    }
    addPriceRow(kPriceRow, kSellPriceCaption, entry.price, "mvgold.png");
}

void ItemView::addAppItemUnused(const ItemObjectOpen& entry) {
    makeList(true);
    addTypeRow(entry, false);
    addDescriptionRow(entry);
    addPriceRow(kGoodsPriceRow, kSellPriceCaption, entry.price, "mvgold.png");
}

void ItemView::menuSellCallback(eng::Node*) { answer(kSell); }

void ItemView::menuActionCallback(eng::Node*) {
    // The mode doubles as the answer code, so its values must stay distinct from kClosed and
    // kSell.
    if (mode != 0) answer(mode);
}
