#pragma once
#include <array>
#include <string>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/control/Models.h"
#include "frame/widgets/ControlObject.h"

class HeroObject;
class HeroPanel;
class ItemObject;
class ItemObjectOpen;
class ListApp;
class RuneClass;

// The hero roster (model 5): a list of the owned heroes at the bottom; the
// selected hero on the left (portrait, type, name coloured by star, EXP bar,
// level, power) with the six equipment slots of what it wears; on the right
// one of four panels chosen by tabs: stats (1), skills (2), upgrade (3), bag
// (4). The list, the panels, the item detail popup and the dismissal confirm
// popup all answer through actionDelegate.
//
// What the roster does with the answers: a bag cell or a filled slot opens the
// item popup (sell, put on with the swap of the piece worn in that slot, take
// off); a panel's improvement adds 5 to the hero's power (and the
// character's, for a team member) and completes its quest; the upgrade
// panel's soul leads to the shop; the dismiss button turns a hero into its
// souls after a ladder of refusals. Each of these (an improvement, a sale, a
// piece put on or taken off, a dismissal) saves the character's whole set.
//
// While a popup or the message box stands the roster is disabled, so its
// buttons, slots, list and panel cannot start a second action. Close and the
// Back key (once the opening mask has faded) return to the city.
//
// Slot fields: `value1` the slot number 1..6 (the item type it takes),
// `value2` the catalogue id of the piece worn (0 empty), `value3` its forge
// level; `icon` the item or empty-slot icon, `label` the "+n" text.
class herolist : public GameLayer, public ActionDelegate {
public:
    static constexpr int kModel = models::kHeroList;
    static constexpr int kTitleTag = 5, kLeftPanelTag = 30, kMenuTag = 76;
    static constexpr int kTypeIconTag = 50, kNameTag = 51, kExpBarTag = 52, kLevelTag = 53, kPowerTag = 54;
    static constexpr int kSlotMenuTag = 101, kPortraitTag = 49, kStarGlowTag = 49;
    static constexpr int kItemPopupTag = 55, kConfirmTag = 88;
    static constexpr int kBadgeTag = 33;
    static constexpr int kSlots = 6;
    // Answer codes.
    static constexpr int kListCode = 2, kSkillCode = 30, kPointCode = 31, kUpgradeCode = 32;
    static constexpr int kItemCode = 100, kShopCode = 200, kConfirmCode = 88;
    // Tabs.
    static constexpr int kStatsTab = 1, kSkillsTab = 2, kUpgradeTab = 3, kBagTab = 4;
    static constexpr int kPowerBonus = 5;

    static eng::Ptr<herolist> create();
    bool init() override;
    ~herolist() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;
    void updateBegin();

    // Builds the hero list and selects its first hero.
    void openlistmap();
    // Redraws a slot from its fields; item and entry are null for an empty one.
    void updateitem(ControlObject* slot, ItemObject* item, ItemObjectOpen* entry);
    void menuTab1Callback(eng::Node* sender);
    void menuTab2Callback(eng::Node* sender);
    void menuTab3Callback(eng::Node* sender);
    void menuBagCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    void menuItemCallback(ControlObject* slot);
    void menuSoudCallback(eng::Node* sender);

    // ---- ActionDelegate ------------------------------------------------------------
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // Moves an item's stats onto the hero (sign 1) or off it (-1) and redraws
    // its slot. A stat the hero lacks (0 or less) stays as it is.
    void updateherodis(HeroObject* hero, ItemObject* item, ItemObjectOpen* entry, int sign);
    // Takes off the piece the hero wears in the slot of `entry` and gives it
    // the lower of the first free cell and the cell `item` is about to leave.
    // False when that slot was empty.
    bool checkherodis(HeroObject* hero, ItemObject* item, ItemObjectOpen* entry);
    ItemObject* getItemByItid(int itid) const;
    HeroObject* getHeroByItid(int hoid) const;
    // The first owned item of that catalogue id, or null.
    ItemObject* getItemById(int id) const;
    // Whether any owned item is worn by the hero.
    bool wearsItems(const HeroObject& hero) const;

    // ---- inspection ------------------------------------------------------------
    HeroObject* currentHero() const { return hero_; }
    int currentTab() const { return tab_; }
    ListApp* heroList() const { return list_; }
    ControlObject* slot(int number) const { return slots_.atInt(number - 1); }
    HeroPanel* panel() const;
    eng::MenuItem* tabItem(int k) const { return k >= 1 && k <= 3 ? tabItems_[k - 1] : nullptr; }
    eng::MenuItem* sideItem(int k) const { return k >= 1 && k <= 3 ? sideItems_[k - 1] : nullptr; }
    eng::MenuItem* bagItem() const { return bagItem_; }
    eng::MenuItem* dismissItem() const { return dismissItem_; }
    ItemObject* currentItem() const { return item_; }
    std::string className() const override { return "herolist"; }

private:
    void buildButtons();
    void buildSlots();
    // The selection of the list's answer 2: nothing for the hero already shown.
    void selectHero(int hoid);
    void openTab(int k);
    void bonus(int code, int value);
    void openItemPopup(ItemObject* item, int mode);
    void answerItemPopup(int value);
    void sell();
    void equip();
    void unequip();
    void answerDismissal(int hoid);
    void showPower();
    void dialogLine(int textId, const std::string& second = "");
    ItemObjectOpen* entryOf(const ItemObject* item) const;
    eng::Label* label(int tag) const;

    HeroObject* hero_ = nullptr;          // the selected hero; one of the owned heroes
    ItemObject* item_ = nullptr;          // the item of the open popup; one of the owned items
    ItemObjectOpen* entry_ = nullptr;     // its catalogue entry
    ListApp* list_ = nullptr;             // child
    RuneClass* expBar_ = nullptr;         // child
    eng::Menu* menu_ = nullptr;           // child, tag 76
    eng::Menu* slotMenu_ = nullptr;       // child, tag 101
    eng::RefList<ControlObject> slots_;   // slots 1..6, children of the slot menu
    eng::MenuItem* dismissItem_ = nullptr;
    eng::MenuItem* bagItem_ = nullptr;
    std::array<eng::MenuItem*, 3> tabItems_{};
    std::array<eng::MenuItem*, 3> sideItems_{};
    int tab_ = 0;
};
