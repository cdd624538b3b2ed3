/*
 * Fills the shared item popup for a catalogue entry that can be bought. setItem builds the frame,
 * then the rows for equipment or other goods, then the power line, and ends with finish, which
 * adds the buttons and starts the opening animation. Buying itself is left to the delegate.
 */
#include "heroes/popups/ItemOpenView.h"

#include "frame/records/ItemObjectOpen.h"
#include "heroes/PanelText.h"
#include "heroes/StatBlock.h"

namespace {
constexpr int kPowerCaption = 6;
constexpr int kBuyText = 18;
constexpr int kBuyPriceCaption = 49;
constexpr int kStats = 8;
}  // namespace

eng::Ptr<ItemOpenView> ItemOpenView::create() { return eng::createNode<ItemOpenView>(); }

bool ItemOpenView::init() { return eng::Sprite::init(); }

void ItemOpenView::setItem(ItemObjectOpen* e) {
    entry = e;
    buildFrame(entry);
    if (entry) {
        if (isEquipment(entry)) addAppItem(*entry);
        else addAppItemUnused(*entry);
        addLine(paneltext::captioned(text(kPowerCaption), entry->lc));
    }
    eng::Ptr<eng::MenuItem> buy =
        makeButton("btnormal_dis.png", kBuyText, 208, 45, [this](eng::Node* s) { menuBuyCallback(s); });
    // Without an entry the popup still opens, but with no list and nothing to buy.
    buy->setEnabled(entry != nullptr);
    buyButton = buy.get();
    finish({buy.get()});
}

void ItemOpenView::addAppItem(const ItemObjectOpen& e) {
    makeList(false);
    addClassRow(e);
    addTypeRow(e, true);
    for (int k = 1; k <= kStats; ++k) {
        const int v = statOf(e, k);
        // Zero stats are skipped, yet the others keep their row numbers.
        if (v != 0) addStatRow(k, v, std::to_string(v), paneltext::kOrange, false);
    }
    addBuyRow(kPriceRow, e);
}

void ItemOpenView::addAppItemUnused(const ItemObjectOpen& e) {
    makeList(true);
    addTypeRow(e, false);
    addDescriptionRow(e);
    addBuyRow(kGoodsPriceRow, e);
}

void ItemOpenView::addBuyRow(int row, const ItemObjectOpen& e) {
    // Money wins when both prices are set; an entry with neither shows 0 gold.
    if (e.priceom >= 1) addPriceRow(row, kBuyPriceCaption, e.priceom, "mvmoney.png");
    else addPriceRow(row, kBuyPriceCaption, e.priceog, "mvgold.png");
}

void ItemOpenView::menuBuyCallback(eng::Node*) { answer(kBuy); }
