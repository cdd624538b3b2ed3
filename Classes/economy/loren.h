#pragma once
#include <cstddef>
#include <string>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/widgets/ControlObject.h"

class HeroBag;
class ItemObject;
class ItemObjectOpen;
class ListApp;
class RuneClass;

// The forge (model 8): one piece of equipment in the main slot and up to four
// gems in the gem slots raise the piece's forge level. The bar shows the
// chance, the gems' power over 60 x level + 80; the forge button uses up the
// slotted gems and rolls: a success raises the level by one, the first three
// stats by random amounts within the previewed ranges and the power by 10.
//
// The bag panel on the right shows every unworn item; a tapped cell opens the
// item popup to put the piece in (equipment and gems) or to sell it. Slots
// only name their item by itid: the item stays in its bag cell, which shows
// how much of it sits in the slots. A press (a success or a failure: the gems
// are spent either way) and a sale save the character's whole set. Close and
// the Back key return to the city; the shop button opens the shop's gem tab.
class loren : public GameLayer, public ActionDelegate {
public:
    static constexpr int kBackdropTag = 0;
    static constexpr int kTitleX = 200;
    static constexpr int kListTag = 5, kListCode = 3;
    static constexpr int kButtonMenuTag = 76, kSlotMenuTag = 101;
    static constexpr int kBarTag = 52, kChanceTag = 53;
    static constexpr int kLevelTag = 62, kNextLevelTag = 63, kSlotLevelTag = 99;
    static constexpr int kBagTag = 44, kPopupTag = 55;
    static constexpr int kTapCode = 100;
    static constexpr int kSlotEffectTag = 49;
    static constexpr int kMainSlot = 1, kSlots = 5;
    static constexpr int kSell = 1, kPutIn = 5;
    static constexpr std::size_t kTextCapacity = 70;

    static eng::Ptr<loren> create();
    bool init() override;
    ~loren() override;

    void setPlayer(PlayerClass* p) override;
    // Flag, Back key, the button and slot menus and the bag's cells.
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;
    void updateBegin();

    // A tap on a filled slot takes its item out.
    void menuItemCallback(ControlObject* slot);
    void menuRenCallback(eng::Node* sender);
    void menuShopCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    void addAppItem();
    // The main item's forge levels and the preview of its stats, or none for null.
    void updateAppItem(ItemObject* item);
    void openHeroInfo(int row, int textId, int value, int level);
    // The chance of the slotted gems for the main item.
    void updateNgocItem();

    // ---- ActionDelegate ------------------------------------------------------------
    // (100, itid) from a bag cell; (100, 0 closed / 1 sell / 5 put in) from the popup.
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    ItemObject* getItemByItid(int itid) const;
    // How many of the five slots hold the item.
    int getCountBag(const ItemObject* item) const;

    // ---- inspection ------------------------------------------------------------
    ControlObject* slot(int number) const { return slots_.atInt(number - 1); }
    eng::MenuItem* forgeButton() const { return forgeButton_; }
    RuneClass* chanceBar() const { return bar_; }
    HeroBag* bag() const { return bag_; }
    ListApp* statList() const { return list_; }
    // The chance shown, 0..100.
    int percent() const { return percent_; }
    ItemObject* currentItem() const { return current_; }
    std::string className() const override { return "loren"; }

private:
    ItemObjectOpen* entryOf(const ItemObject* item) const;
    void setLabel(int tag, const std::string& text);
    // Puts the item into the slot: its icon, its itid and the slot's effect.
    void fillSlot(ControlObject* slot, ItemObject* item);
    // Empties the slot: its empty icon back, no itid, no effect, disabled.
    void emptySlot(ControlObject* slot);
    void putIn(ItemObject* item, const ItemObjectOpen& entry);
    void sell(ItemObject* item, const ItemObjectOpen& entry);
    void removeOwned(ItemObject* item);

    ItemObject* current_ = nullptr;      // the popup's item or the one last taken out
    ItemObjectOpen* entry_ = nullptr;    // the catalogue entry of the popup's item
    ListApp* list_ = nullptr;            // child
    eng::MenuItem* forgeButton_ = nullptr;
    eng::Menu* buttonMenu_ = nullptr;    // child
    eng::Menu* slotMenu_ = nullptr;      // child
    RuneClass* bar_ = nullptr;           // child
    HeroBag* bag_ = nullptr;             // child
    eng::RefList<ControlObject> slots_;  // slot n at n - 1
    int percent_ = 0;
};
