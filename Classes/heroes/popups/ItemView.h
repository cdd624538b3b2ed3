#pragma once
#include <string>

#include "heroes/popups/ItemPopup.h"

class HeroObject;
class ItemObject;

// The detail popup of an owned item: icon, name coloured by star, forge level,
// power (equipment) or stack count (goods), the detail rows, and three
// buttons: Sell (100, 1), the opener's action (100, mode) and close.
//
// Modes: 0 no action (the button shows text 19, disabled), 2 equip, 3
// unequip, 5 put into the forge. Any other mode is taken as 0.
//
// An equipment stat row turns grey, with text 114 before the value, when the
// item's wearer lacks that stat itself. An item whose catalogue id names no
// entry gets an empty panel: Sell and the action are disabled, close works.
class ItemView : public ItemPopup {
public:
    static constexpr int kSell = 1;
    static constexpr int kEquip = 2;
    static constexpr int kUnequip = 3;
    static constexpr int kIntoForge = 5;
    static constexpr int kForgeLevelTag = 1;

    static eng::Ptr<ItemView> create();
    bool init() override;

    void setItem(ItemObject* item, int mode);
    void menuSellCallback(eng::Node* sender);
    void menuActionCallback(eng::Node* sender);
    // The owned hero whose hoid the item names; null for 0 or no such hero.
    HeroObject* getHeroByHoid(int hoid) const;

    std::string className() const override { return "ItemView"; }

    int mode = 0;
    ItemObject* item = nullptr;  // not owned
    eng::MenuItem* sellButton = nullptr;
    eng::MenuItem* actionButton = nullptr;

private:
    void addAppItem(const ItemObjectOpen& entry);
    void addAppItemUnused(const ItemObjectOpen& entry);
};
