#pragma once
#include <cstddef>
#include <string>

#include "engine/Menu.h"
#include "frame/control/GameLayer.h"
#include "frame/widgets/ControlObject.h"

class HeroObjectOpen;
class ItemObjectOpen;
class RankObject;

// What the ranking screen and the opponent view share: the frame (title,
// background, close menu, VIP icon, name, experience bar, level and power
// labels, the 3 x 3 formation grid and the six item slots) and the detail
// panel of one ranking entry. The opponent view mirrors the grid and its hero
// armatures.
//
// Use: a derived screen calls buildFrame from setPlayer, adds what is its
// own, then startMask; the mask's end calls updateBegin. showEntry rebuilds
// the panel for an entry.
class RankView : public GameLayer {
public:
    static constexpr int kTitleTag = 5, kTitleLabelTag = 1;
    static constexpr int kCloseMenuTag = 76;
    static constexpr int kVipTag = 50, kNameTag = 51, kExpTag = 52, kLevelTag = 53, kPowerTag = 54;
    static constexpr int kCellMenuTag = 101, kSlotMenuTag = 102;
    static constexpr int kArmatureTag = 49;  // class armature; a cell's hero; a slot's glow
    static constexpr int kSlotLabelTag = 1;
    static constexpr int kMaskTag = 552;
    static constexpr int kCells = 9, kSlots = 6;
    static constexpr std::size_t kTextCapacity = 70;

    bool init() override;
    ~RankView() override;

    // Flag, Back key and the close, cell and slot menus; enabling also hides
    // the advertisement banner.
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;
    // End of the opening fade: the mask goes and the Back key comes on.
    virtual void updateBegin();
    virtual void menuCloseCallback(eng::Node* sender) = 0;

    // First catalogue entry with that id, or null.
    HeroObjectOpen* getHeroById(int id) const;
    ItemObjectOpen* getItemById(int id) const;

    // ---- inspection ------------------------------------------------------------
    ControlObject* cell(int number) const;  // 1..9, or null
    ControlObject* slot(int number) const;  // 1..6, or null
    eng::Menu* closeMenu() const { return closeMenu_; }

protected:
    // mirrored: the opponent view, titled as such, with its grid facing the other way.
    void buildFrame(bool mirrored);
    void startMask();
    // Class armature, finishing effect, VIP frame, name, experience, level,
    // power, then the grid and the slots from the entry.
    void showEntry(const RankObject& entry);
    // A hero on the grid; nothing for id 0, an id the catalogue lacks or a
    // cell outside 1..9.
    void showHero(int heroId, int cellNumber);
    // An item in its slot: the type's empty look for id 0 or an unknown id.
    void showItem(int itemId, int plus, int slotNumber);
    // The text of `id`, cut to the screen's text capacity.
    std::string text(int id);
    std::string formatted(const char* pattern, int n) const;

    eng::Menu* closeMenu_ = nullptr;  // child
    eng::Menu* cellMenu_ = nullptr;   // child
    eng::Menu* slotMenu_ = nullptr;   // child
    eng::RefList<ControlObject> cells_;
    eng::RefList<ControlObject> slots_;

private:
    bool mirrored_ = false;
};
