/*
 * Checks the bag panel's cells against the player's items: which items get a cell, how it looks
 * and whether a tap is reported. Items made with ownItem() before open() are read while the panel
 * is built. Later changes are made on the item first and then passed to the bag through its update
 * calls, after which the same cell is inspected again. Taps on live cells end up in owner.answers
 * as a code and the item's own id.
 */
#include <string>
#include <vector>

#include "heroes/HeroPanelHarness.h"
#include "heroes/PanelText.h"
#include "heroes/panels/HeroBag.h"

namespace {

// Catalogue ids for ownItem(). The kind decides the cell's label: a stack shows its plain count,
// while equipment shows a plus sign and its forge level, or no label at level 0.
constexpr int kGem = 42;     // stacks
constexpr int kSword = 1;    // equipment, type 1
constexpr int kHelmet = 2;   // equipment, type 2

class HeroBagTest : public HeroPanelHarness {
protected:
    // The bag is opened without a hero, since its cells come from the player's items. Call this
    // after ownItem() for items that the first build should show.
    HeroBag* open() { return openPanel<HeroBag>(nullptr); }
    static eng::Label* label(ControlObject* c) { return child(c, HeroBag::kLabelTag); }
    static std::string mark(ControlObject* c) { return frameOf(c, HeroBag::kMarkTag); }
    // The cell must carry the item's own id, accept taps and draw the icon named after the
    // catalogue id: an item of id 42 needs itemicon42.png.
    static bool showsItem(ControlObject* c, const ItemObject& it) {
        return c->value2 == it.itid && c->enabled() && child<eng::Sprite>(c, HeroBag::kIconTag) &&
               frameOf(c, HeroBag::kIconTag) == "itemicon" + std::to_string(it.id) + ".png";
    }
    // An emptied cell must have lost its id, icon and label, be disabled and be back on the plain
    // frame, so a cell that was cleared halfway fails.
    static bool isEmpty(ControlObject* c) {
        return c->value2 == 0 && !c->enabled() && !child<eng::Sprite>(c, HeroBag::kIconTag) && !label(c) &&
               dynamic_cast<eng::Sprite*>(c->normalImage())->frameName() == "mvitem0.png";
    }
};

TEST_F(HeroBagTest, BuildsThirtyCellsAndShowsOnlyTheItemsLyingInTheBag) {
    // The star rating picks the cell's frame: 5 stars give mvitem5.png, checked below.
    itemEntry(kSword).star = 5;
    ItemObject* corner = ownItem(kSword, 501, 29);
    corner->addition = 3;
    ItemObject* worn = ownItem(kHelmet, 502, 4);
    // Its bag index still says 4, so it is the hero id that keeps this helmet out of cell 4.
    worn->hoid = 1000;
    ownItem(51, 503, -1);  // the active VIP card
    ItemObject* gems = ownItem(kGem, 504, 0, 7);
    ownItem(999, 505, 1);  // names no catalogue entry: an empty frame, still tappable
    HeroBag* bag = open();

    ASSERT_EQ(bag->cells.size(), 30u);
    // Five items are owned, but the worn helmet and the card at index -1 take no cell, which
    // leaves cells 0, 1 and 29.
    EXPECT_EQ(bag->filledCount, 3);
    ControlObject* last = bag->cell(29);
    EXPECT_EQ(last->tag(), 30);
    // Six columns, 60 apart, filled from the top row down: cell 29 is column 5 of row 4, so x = 60
    // + 5 * 60 = 360 and y = 300 - 4 * 60 = 60. Tags are the index plus one.
    EXPECT_EQ(last->position(), eng::Vec2(360, 60));
    EXPECT_EQ(bag->cell(0)->position(), eng::Vec2(60, 300));
    EXPECT_EQ(bag->cell(6)->position(), eng::Vec2(60, 240));
    EXPECT_FLOAT_EQ(last->scale(), 0.7f);
    EXPECT_TRUE(showsItem(last, *corner));
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(last->normalImage())->frameName(), "mvitem5.png");
    EXPECT_EQ(label(last)->text(), "+3");
    EXPECT_EQ(label(last)->color(), paneltext::kBlue);
    EXPECT_FLOAT_EQ(label(last)->position().y, 60);
    EXPECT_TRUE(showsItem(bag->cell(0), *gems));
    EXPECT_EQ(label(bag->cell(0))->text(), "7");
    EXPECT_EQ(label(bag->cell(0))->color(), paneltext::kWhite);
    EXPECT_FLOAT_EQ(label(bag->cell(0))->position().y, 20);
    EXPECT_TRUE(isEmpty(bag->cell(4))) << "a worn item is not in the bag";
    EXPECT_EQ(bag->cell(1)->value2, 505);

    tap(bag->cell(0));
    tap(bag->cell(4));  // empty: disabled
    // One answer for two taps: the gems report their own id, 504, and the disabled cell adds
    // nothing.
    EXPECT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{100, 504}}));
}

TEST_F(HeroBagTest, EquipmentWithoutForgeLevelHasNoLabelUntilTheFirstForgeSuccess) {
    ItemObject* sword = ownItem(kSword, 501, 3);
    HeroBag* bag = open();
    ControlObject* c = bag->cell(3);
    EXPECT_EQ(label(c), nullptr);

    // Level 1 has to create the missing label and level 2 has to rewrite it. A second label under
    // the same tag would draw over the first, hence the count.
    for (int level : {1, 2}) {
        sword->addition = level;
        bag->updateItemAddition(sword);
        ASSERT_NE(label(c), nullptr);
        EXPECT_EQ(label(c)->text(), "+" + std::to_string(level));
        EXPECT_EQ(label(c)->color(), paneltext::kBlue);
        EXPECT_EQ(c->value3, level);
        EXPECT_EQ(countTagged(c, HeroBag::kLabelTag), 1) << "one label only";
    }
}

// A stack of 5 with n pieces in the forge's slots.
TEST_F(HeroBagTest, ForgeMarksOfAStackOfFive) {
    // One step in the forge: n pieces taken from the stack, then the label, mark and tap result
    // expected. The rows run in order on one bag, and a row can depend on the mark left by the row
    // before, so they cannot be reordered freely.
    struct Case {
        int n;
        const char* shown;
        const char* mark;
        bool taps;
    } cases[] = {
        {0, "5", "<none>", true},
        {1, "4", "mvitem_check.png", true},
        {3, "2", "mvitem_check.png", true},  // neither 1 nor all but one: the mark of n = 1 stays
        {4, "1", "mvitem_check.png", true},
        {5, "0", "mvitem_dis.png", false},
        {4, "1", "mvitem_check.png", true},  // one piece taken out again
        {0, "5", "<none>", true},
    };
    ItemObject* gems = ownItem(kGem, 700, 8, 5);
    HeroBag* bag = open();
    ControlObject* c = bag->cell(8);
    for (const Case& k : cases) {
        // Cleared per row, so the size below counts this row's tap alone.
        owner.answers.clear();
        // The stack itself keeps its count of 5; the label is that count less n, so n = 3 shows 2.
        bag->updateControlBag(gems, k.n);
        EXPECT_EQ(label(c)->text(), k.shown) << "n = " << k.n;
        EXPECT_EQ(mark(c), k.mark) << "n = " << k.n;
        tap(c);
        EXPECT_EQ(owner.answers.size(), k.taps ? 1u : 0u) << "n = " << k.n;
    }
}

// Equipment is a single piece, so n = 1 already uses it up and the cell gets the closed mark at
// once. The one answer at the end comes from the second tap, after n = 0 has reopened the cell.
TEST_F(HeroBagTest, ForgeMarkOfEquipmentClosesItToTaps) {
    ItemObject* sword = ownItem(kSword, 501, 2);
    sword->addition = 2;
    HeroBag* bag = open();
    ControlObject* c = bag->cell(2);
    bag->updateControlBag(sword, 1);
    EXPECT_EQ(mark(c), "mvitem_dis.png");
    EXPECT_EQ(label(c)->text(), "+2") << "equipment keeps its forge level";
    tap(c);
    bag->updateControlBag(sword, 0);
    EXPECT_EQ(mark(c), "<none>");
    tap(c);
    EXPECT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{100, 501}}));
}

// The caller changes the item's count first, then calls addControlBag() or removeControlBag(),
// which bring the cell in line with the new count.
TEST_F(HeroBagTest, StacksGrowIntoEmptyCellsAndEmptyThemWhenTheyRunOut) {
    HeroBag* bag = open();
    ItemObject* food = ownItem(110, 800, 12, 1);
    bag->addControlBag(food);
    ControlObject* c = bag->cell(12);
    EXPECT_TRUE(showsItem(c, *food));
    EXPECT_EQ(label(c)->text(), "1");
    EXPECT_EQ(bag->filledCount, 1);
    food->count = 4;
    bag->addControlBag(food);
    EXPECT_EQ(label(c)->text(), "4");
    EXPECT_EQ(bag->filledCount, 1) << "a grown stack fills no new cell";

    // Puts a forge mark on the cell so that the removal below has something to clear.
    bag->updateControlBag(food, 1);
    food->count = 3;
    bag->removeControlBag(food);
    EXPECT_EQ(label(c)->text(), "3");
    EXPECT_EQ(mark(c), "<none>");
    // At 0 the cell is emptied, but the item keeps its bag index of 12, because dropping the item
    // is left to its owner.
    food->count = 0;
    bag->removeControlBag(food);
    EXPECT_TRUE(isEmpty(c));
    EXPECT_EQ(bag->filledCount, 0);
    EXPECT_EQ(food->indexbag, 12) << "the owner removes the item";
}

TEST_F(HeroBagTest, UpdateHeroModesIncludingTheSwapThatKeepsACell) {
    ItemObject* sold = ownItem(kSword, 501, 0);
    ItemObject* newPiece = ownItem(kSword, 502, 5);
    newPiece->addition = 1;
    ItemObject* oldPiece = ownItem(kSword, 503, -1);
    oldPiece->hoid = 1000;
    oldPiece->addition = 4;
    HeroBag* bag = open();
    // The worn oldPiece is not counted; only the pieces in cells 0 and 5 are.
    ASSERT_EQ(bag->filledCount, 2);

    // Unlike removeControlBag(), this mode also resets the item's bag index to -1.
    bag->updateHero(nullptr, HeroBag::kLeft, sold);
    EXPECT_TRUE(isEmpty(bag->cell(0)));
    EXPECT_EQ(sold->indexbag, -1);
    EXPECT_EQ(bag->filledCount, 1);

    // Putting on newPiece over oldPiece: the old one comes back into the new
    // one's cell first, then the new one leaves the bag.
    oldPiece->hoid = 0;
    oldPiece->indexbag = 5;
    // From here cell 5 carries item 503. The kPutOn call for 502 must then take newPiece out of
    // the bag without clearing a cell that now belongs to another item, and the filled count stays
    // at 1 through both calls.
    bag->updateHero(nullptr, HeroBag::kCameBack, oldPiece);
    bag->updateHero(nullptr, HeroBag::kPutOn, newPiece);
    ControlObject* c = bag->cell(5);
    EXPECT_TRUE(showsItem(c, *oldPiece));
    EXPECT_EQ(label(c)->text(), "+4");
    EXPECT_EQ(countTagged(c, HeroBag::kLabelTag), 1);
    EXPECT_EQ(newPiece->indexbag, -1);
    EXPECT_EQ(bag->filledCount, 1);

    // Putting on without a swap clears the cell.
    bag->updateHero(nullptr, HeroBag::kPutOn, oldPiece);
    EXPECT_TRUE(isEmpty(c));
    EXPECT_EQ(bag->filledCount, 0);

    bag->updateHero(nullptr, 7, newPiece);  // an unknown mode changes nothing
    EXPECT_EQ(newPiece->indexbag, -1);
    EXPECT_EQ(bag->filledCount, 0);
}

// The single answer at the end also shows that the tap made while the bag was disabled is dropped,
// not kept and reported later.
TEST_F(HeroBagTest, DisabledBagReportsNothing) {
    ownItem(kGem, 504, 0, 2);
    HeroBag* bag = open();
    bag->setEnable(nullptr, false);
    tap(bag->cell(0));
    EXPECT_TRUE(owner.answers.empty());
    bag->setEnable(nullptr, true);
    tap(bag->cell(0));
    EXPECT_EQ(owner.answers.size(), 1u);
}

}  // namespace
