/*
 * Shows the player's unworn items in a grid of tappable cells and keeps the cells in step with
 * changes. setHero builds the grid from the player's items, so the player has to be set first; the
 * update methods then change single cells, found through the item's indexbag. A cell's value2
 * holds the itid of its item, with 0 for an empty cell, and is what a tap sends to the delegate.
 * filledCount follows every filling and clearing.
 */
#include "heroes/panels/HeroBag.h"

#include "engine/Services.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "heroes/PanelText.h"

namespace {
constexpr const char* kEmptyFrame = "mvitem0.png";
constexpr const char* kPartlyInForge = "mvitem_check.png";
constexpr const char* kAllInForge = "mvitem_dis.png";
constexpr float kCellSize = 75;
constexpr float kCellScale = 0.7f;
constexpr float kLabelScale = 1;  // 14 px on a cell drawn at 0.7: the counts and levels are coloured small text
constexpr float kLabelRight = 70;  // the label's centre is this minus half its width
constexpr float kCountY = 20;
constexpr float kAdditionY = 60;
// Sets the drawing order inside a cell: icon at -5, forge mark over it at -2, number on top at 10.
constexpr int kIconZ = -5;
constexpr int kLabelZ = 10;
constexpr int kMarkZ = -2;
// Type 6 still shows its addition level, type 7 shows a count.
constexpr int kLastStackedBelow = 6;  // catalogue types above this stack in `count`

std::string starFrame(int star) { return "mvitem" + std::to_string(star) + ".png"; }
}  // namespace

eng::Ptr<HeroBag> HeroBag::create() { return eng::createNode<HeroBag>(); }

bool HeroBag::init() {
    if (!eng::Sprite::init()) return false;
    filledCount = 0;
    return true;
}

ItemObjectOpen* HeroBag::entryOf(const ItemObject* item) const {
    return player && item ? Catalogue::item(*player, item->id) : nullptr;
}

// An item without a catalogue entry counts as not stacked.
bool HeroBag::stacked(const ItemObject* item) const {
    const ItemObjectOpen* entry = entryOf(item);
    return entry && entry->type > kLastStackedBelow;
}

// Null means the item has no cell in the bag; the callers then leave the grid alone.
ControlObject* HeroBag::cellOf(const ItemObject* item) const { return item ? cells.atInt(item->indexbag) : nullptr; }

void HeroBag::setHero(HeroObject*) {
    filledCount = 0;
    cells.clear();
    // A repeated call replaces the old grid, so counter, cell list and menu are all reset before
    // the new cells are made.
    removeChildByTag(kCellMenuTag);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < kCells; ++i) {
        eng::Ptr<ControlObject> c = ControlObject::create();
        c->setPro(i + 1, kEmptyFrame, kEmptyFrame, this, [this](ControlObject* s) { menuItemCallback(s); },
                  60 + (i % kColumns) * 60, 300 - (i / kColumns) * 60);
        c->setContentSize({kCellSize, kCellSize});
        c->setAnchor({0.5f, 0.5f});
        c->setDisabledImage(eng::Sprite::fromFrame(kEmptyFrame));
        // Drawn at 0.7, a cell of 75 takes up 52.5, which leaves a gap of 7.5 in the grid's step
        // of 60.
        c->setScale(kCellScale);
        // Empty cells take no taps until show fills them.
        c->setEnabled(false);
        c->value2 = 0;
        c->flag1 = true;
        cells.push(c);
        menu->addChild(c);
    }
    if (player) {
        for (ItemObject* item : player->ownedItems) {
            if (item->hoid >= 1) continue;
            ControlObject* c = cellOf(item);
            if (!c) continue;  // -1 for an active VIP card
            scratchItem = item;
            show(c, item, true);
            ++filledCount;
        }
    }
    scratchItem = nullptr;
    addChild(menu, 0, kCellMenuTag);
}

void HeroBag::setEnable(eng::Node*, bool on) {
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kCellMenuTag))) menu->setEnabled(on);
}

// Fills a cell but leaves filledCount to the caller. Without withNumber, value3 and the label are
// the caller's to set as well.
void HeroBag::show(ControlObject* c, ItemObject* item, bool withNumber) {
    const ItemObjectOpen* entry = entryOf(item);
    c->value2 = item->itid;
    c->removeChildByTag(kIconTag);
    c->removeChildByTag(kLabelTag);
    c->label.reset();
    // A missing catalogue entry gives star 0, whose frame is the same as that of an empty cell.
    c->setNormal(starFrame(entry ? entry->star : 0));
    c->setEnabled(true);
    // The icon is centred in the cell's own unscaled space, 37.5 being half of 75.
    c->icon = getSprite(kIconTag, "itemicon" + std::to_string(item->id) + ".png", 37.5f, 37.5f);
    c->addChild(c->icon, kIconZ, kIconTag);
    if (!withNumber) return;
    if (stacked(item)) {
        c->value3 = item->count;
        if (c->value3 > 0) {
            numberLabel(c, kCountY, paneltext::kWhite);
            setNumber(c, std::to_string(c->value3), kCountY);
        }
    } else {
        c->value3 = item->addition;
        if (c->value3 > 0) {
            numberLabel(c, kAdditionY, paneltext::kBlue);
            setNumber(c, paneltext::plus(c->value3), kAdditionY);
        }
    }
}

// Lowers filledCount, so it may be called only on a cell that was counted as filled.
void HeroBag::clear(ControlObject* c) {
    c->removeChildByTag(kIconTag);
    c->removeChildByTag(kLabelTag);
    c->icon.reset();
    c->label.reset();
    c->value2 = 0;
    --filledCount;
    c->setNormal(kEmptyFrame);
    c->setEnabled(false);
}

// Reuses the label while it is still a child of the cell. Colour applies only when a label is
// made, so switching from a white count to a blue level needs the old label removed first.
eng::Label* HeroBag::numberLabel(ControlObject* c, float y, eng::Rgb colour) {
    if (c->label && c->label->parent() == c) return c->label.get();
    c->label = paneltext::add(c, "", kLabelScale, colour, kLabelZ, kLabelTag);
    c->label->setPosition(kLabelRight, y);
    return c->label.get();
}

void HeroBag::setNumber(ControlObject* c, const std::string& text, float y) {
    c->label->setText(text);
    // Keeps the right edge at 70 as the text grows: a width of 20 puts the centre at 60, a width
    // of 30 at 55. The label's scale is 1, so its width needs no factor.
    c->label->setPosition(kLabelRight - c->label->contentSize().w / 2, y);
}

void HeroBag::setMark(ControlObject* c, const std::string& frame) {
    removeMark(c);
    c->overlay = getSprite(kMarkTag, frame, 37.5f, 37.5f);
    c->addChild(c->overlay, kMarkZ, kMarkTag);
}

void HeroBag::removeMark(ControlObject* c) {
    c->removeChildByTag(kMarkTag);
    c->overlay.reset();
}

void HeroBag::updateHero(HeroObject*, int mode, ItemObject* item) {
    ControlObject* c = cellOf(item);
    if (!c) return;
    switch (mode) {
        case kLeft:
            clear(c);
            item->indexbag = -1;
            break;
        // In a swap the returning piece may have been shown here first: from 5 filled, kCameBack
        // makes 6 and this case brings it back to 5, leaving the returned piece's picture in
        // place.
        case kPutOn:
            // After a swap the piece taken off may already lie in this cell.
            if (c->value2 == item->itid) clear(c);
            else --filledCount;
            // Cleared only after the cell was looked up through it; from now on cellOf finds no
            // cell for this item.
            item->indexbag = -1;
            break;
        // The item must already have its new indexbag, as the cell is found through it.
        case kCameBack:
            ++filledCount;
            show(c, item, true);
            break;
        default:
            break;
    }
}

void HeroBag::addControlBag(ItemObject* item) {
    ControlObject* c = cellOf(item);
    if (!c) return;
    // An empty cell is filled and counted here; one already in use only gets its new count below.
    if (c->value2 == 0) {
        ++filledCount;
        show(c, item, false);
        numberLabel(c, kCountY, paneltext::kWhite);
    }
    c->value3 = item->count;
    c->flag1 = true;
    numberLabel(c, kCountY, paneltext::kWhite);
    setNumber(c, std::to_string(c->value3), kCountY);
}

void HeroBag::removeControlBag(ItemObject* item) {
    ControlObject* c = cellOf(item);
    if (!c) return;
    // clear leaves the mark alone, so it is removed here for both outcomes.
    removeMark(c);
    c->value3 = item->count;
    c->flag1 = true;
    // The count is read as what remains after the removal, so 0 empties the cell.
    if (item->count < 1) {
        clear(c);
        return;
    }
    numberLabel(c, kCountY, paneltext::kWhite);
    setNumber(c, std::to_string(item->count), kCountY);
}

// Shows n pieces as lying in the forge without changing the item's count. With a count of 3, n = 1
// shows 2 and the partial mark, and n = 3 shows 0 and the full mark and makes the cell ignore
// taps.
void HeroBag::updateControlBag(ItemObject* item, int n) {
    ControlObject* c = cellOf(item);
    if (!c) return;
    if (stacked(item)) {
        numberLabel(c, kCountY, paneltext::kWhite);
        setNumber(c, std::to_string(item->count - n), kCountY);
    }
    c->flag1 = true;
    // The order matters for a count of 1: n = 0 must remove the mark before the count - 1 test
    // could match, and n = 1 must count as all. Values in between, such as 3 of 5, keep the mark
    // set at 1 or at count - 1.
    if (n == 0) {
        removeMark(c);
    } else if (n == item->count) {
        setMark(c, kAllInForge);
        c->flag1 = false;
    } else if (n == item->count - 1 || n == 1) {
        setMark(c, kPartlyInForge);
    }
}

void HeroBag::updateItemAddition(ItemObject* item) {
    ControlObject* c = cellOf(item);
    if (!c) return;
    if (item->addition == 1) {
        // The first level: the cell had no label.
        c->removeChildByTag(kLabelTag);
        c->label.reset();
    }
    numberLabel(c, kAdditionY, paneltext::kBlue);
    c->value3 = item->addition;
    setNumber(c, paneltext::plus(c->value3), kAdditionY);
}

void HeroBag::menuItemCallback(ControlObject* c) {
    // A cell whose pieces are all in the forge stays enabled but does not answer.
    if (!c->flag1) return;
    eng::logf("%d", c->value2);
    if (delegate) delegate->actionDelegate(kTapCode, c->value2);
}
