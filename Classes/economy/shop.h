#pragma once
#include <cstddef>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ControlObject.h"

class ItemObjectOpen;
class ListApp;

// The shop (model 7): eleven tabs, one per item type, each listing the
// catalogue entries of that type three to a row, every cell with its price in
// xu (when the entry has a money price) or in gold and a buy button that is
// live only while the character can pay. The button opens the catalogue-item
// popup; its Buy answer buys one piece: a full bag refuses, the price is
// taken, every cell is gated again against what is left, and the piece joins
// the bag (goods onto their stack), and the character's whole set is saved.
// Close and the Back key return to the city.
//
// The argument of model 7 is the tab shown first; a number that names no tab
// opens tab 1.
class shop : public GameLayer, public ActionDelegate {
public:
    static constexpr int kBackdropTag = 0;
    static constexpr int kTitleX = 160;
    static constexpr int kTabPanelTag = 30;
    static constexpr int kCloseMenuTag = 76, kTabMenuTag = 101;
    static constexpr int kNameTag = 333, kDescriptionTag = 334;
    static constexpr int kBuyCode = 60, kListCode = 13;
    static constexpr int kPriceTag = 1, kIconTag = 11;
    static constexpr int kTypes = 11;
    static constexpr int kPerRow = 3;
    static constexpr std::size_t kTextCapacity = 70;

    static eng::Ptr<shop> create();
    bool init() override;
    ~shop() override;

    // Builds the fixed frame: title, backdrop, tab panel, shop-keeper, the two
    // close buttons and the opening mask.
    void setPlayer(PlayerClass* p) override;
    // Builds the list, the header and the tabs, and shows the tab of `type`.
    void setType(int type);
    // Flag, Back key, the two menus, the list and every cell built affordable.
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;
    void updateBegin();

    void menuTypeCallback(ControlObject* tab);
    void menuCloseCallback(eng::Node* sender);
    // Lists the catalogue entries of one type.
    void openlistmap(int type);
    void addShopItem(AppObject* row, ItemObjectOpen* entry, int x, int y);

    // ---- ActionDelegate ------------------------------------------------------------
    // (60, catalogue id) from a cell's buy button; (100, 1) buy or (100, 0)
    // closed from the popup.
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // ---- inspection ------------------------------------------------------------
    ControlObject* tab(int type) const;
    // The cell of that catalogue id on the tab on show, or null.
    AppObject* cell(int id) const;
    const eng::RefList<AppObject>& cells() const { return cells_; }
    ListApp* list() const { return list_; }
    int typeShown() const { return type_; }
    ItemObjectOpen* currentEntry() const { return entry_; }
    std::string className() const override { return "shop"; }

private:
    // Whether the character can pay the entry by the cell's rule: xu when its
    // money price is 1 or more, else gold.
    bool affordable(const ItemObjectOpen& entry) const;
    enum class Paid { Nothing, Money, Gold };
    // Takes the price by the buying rule; Nothing when it cannot be paid.
    Paid pay(const ItemObjectOpen& entry);
    void refund(const ItemObjectOpen& entry, Paid paid);
    // The buying of one piece after the popup's Buy.
    void buy();
    void regate();

    ItemObjectOpen* entry_ = nullptr;  // the entry whose popup is open; not owned
    eng::RefList<ControlObject> tabs_; // index = type - 1
    eng::RefList<AppObject> cells_;    // the cells of the tab on show
    ListApp* list_ = nullptr;          // child
    eng::Menu* closeMenu_ = nullptr;   // child
    eng::Menu* tabMenu_ = nullptr;     // child
    int type_ = 0;
};
