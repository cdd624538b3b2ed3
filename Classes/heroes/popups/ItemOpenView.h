#pragma once
#include <string>

#include "heroes/popups/ItemPopup.h"

// The detail popup of a catalogue entry, as the shop shows it: icon, name
// coloured by star, power, the detail rows with the buy price (in xu when the
// entry has a money price, else in gold), and two buttons: Buy (100, 1) and
// close. A touched equipment row reports (3, row number) to the owner.
class ItemOpenView : public ItemPopup {
public:
    static constexpr int kBuy = 1;

    static eng::Ptr<ItemOpenView> create();
    bool init() override;

    void setItem(ItemObjectOpen* entry);
    void menuBuyCallback(eng::Node* sender);

    std::string className() const override { return "ItemOpenView"; }

    ItemObjectOpen* entry = nullptr;  // not owned
    eng::MenuItem* buyButton = nullptr;

private:
    void addAppItem(const ItemObjectOpen& entry);
    void addAppItemUnused(const ItemObjectOpen& entry);
    void addBuyRow(int row, const ItemObjectOpen& entry);
};
