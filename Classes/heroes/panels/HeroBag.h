#pragma once
#include <string>

#include "engine/Menu.h"
#include "frame/widgets/ControlObject.h"
#include "heroes/panels/HeroPanel.h"

class ItemObject;
class ItemObjectOpen;

// The bag: the 30 cells (6 columns by 5 rows) that show every owned item no
// hero wears, each in the cell of its `indexbag`, on the frame of its star,
// with the stack count of goods or the forge level ("+n") of equipment. A
// tapped cell reports actionDelegate(100, itid).
//
// The panel keeps no list: the owner changes the player's items and then calls
// the update that redraws the cells concerned. Every update finds the cell by
// the item's current `indexbag`; an item outside 0..29 changes nothing. The
// panel changes an item only in updateHero modes 1 and 2 (its `indexbag`
// becomes -1).
//
// Cell fields: `value2` the itid shown (0 empty), `value3` the stack count or
// the forge level, `flag1` whether a tap reports, `overlay` the forge mark.
class HeroBag : public HeroPanel {
public:
    static constexpr int kCells = 30;
    static constexpr int kColumns = 6;
    static constexpr int kCellMenuTag = 101;
    static constexpr int kTapCode = 100;
    static constexpr int kIconTag = 10;
    static constexpr int kLabelTag = 11;
    static constexpr int kMarkTag = 7;

    // Modes of updateHero.
    static constexpr int kLeft = 1;      // the item left the bag (sold)
    static constexpr int kPutOn = 2;     // the item was put on
    static constexpr int kCameBack = 3;  // the item came back at its new indexbag

    static eng::Ptr<HeroBag> create();
    bool init() override;

    // Builds the grid of every unworn item; the hero is not used.
    void setHero(HeroObject* hero) override;
    void setEnable(eng::Node* sender, bool on) override;
    // Redraws the cell of an item that left the bag, was put on or came back.
    // Mode 2 leaves the cell alone when it already shows the piece that was
    // swapped back into it. The hero is not used; other modes do nothing.
    void updateHero(HeroObject* hero, int mode, ItemObject* item);
    using HeroPanel::updateHero;  // the bag does not depend on the hero
    // Goods whose stack was created or grew.
    void addControlBag(ItemObject* item);
    // Goods whose stack shrank; at count 0 the cell empties (the owner removes
    // the item; its indexbag stays).
    void removeControlBag(ItemObject* item);
    // The forge mark of an item of which n pieces sit in the forge's slots:
    // none for 0, the grey mark and no taps when all of it is there, the check
    // mark for 1 or all but one. Goods show the pieces still free.
    void updateControlBag(ItemObject* item, int n);
    // Equipment after a forge success: the "+n" label follows its addition.
    void updateItemAddition(ItemObject* item);

    void menuItemCallback(ControlObject* cell);

    ControlObject* cell(int index) const { return cells.atInt(index); }
    std::string className() const override { return "HeroBag"; }

    int filledCount = 0;
    eng::RefList<ControlObject> cells;  // position = bag index
    ItemObject* scratchItem = nullptr;  // the item being placed while building

private:
    ControlObject* cellOf(const ItemObject* item) const;
    ItemObjectOpen* entryOf(const ItemObject* item) const;
    bool stacked(const ItemObject* item) const;
    // Fills an empty-looking cell with the item: value, frame of its star,
    // enabled, a new icon; with `withNumber` also its count or forge label.
    void show(ControlObject* cell, ItemObject* item, bool withNumber);
    void clear(ControlObject* cell);
    void setMark(ControlObject* cell, const std::string& frame);
    void removeMark(ControlObject* cell);
    // The cell's number label, made where it has none.
    eng::Label* numberLabel(ControlObject* cell, float y, eng::Rgb colour);
    static void setNumber(ControlObject* cell, const std::string& text, float y);
};
