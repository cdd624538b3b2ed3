/*
 * Drives the forge screen through bag cells, item popup, slots and buttons, and checks the chance,
 * stat gains, bag marks, sales and ways out. A piece goes into slot 1 and gems into slots 2 to 5;
 * a slot's value2 holds the itid of the item it was filled from, with 0 for empty. Forging
 * compares a random roll with the percentage and then draws the stat gains, so tests queue their
 * draws before pressing the button. The last fixture uses the real city and shop in place of
 * probes.
 */
#include <climits>
#include <string>
#include <vector>

#include "economy/loren.h"
#include "economy/shop.h"
#include "frame/ScreenFixture.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneClass.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/popups/ItemView.h"

namespace {

constexpr int kSword = 1;  // equipment, type 1
constexpr int kGem = 41;   // type 7
constexpr int kFood = 110; // type 11

// The forge on a started game with a bag of our own.
class ForgeScreenTest : public ScreenTest {
protected:
    // Probes stand in for the city and the shop, so a test can check that a screen was opened, and
    // with which argument, without running it.
    std::vector<int> probes() const override { return {models::kCity, models::kShop}; }
    void SetUp() override {
        ScreenTest::SetUp();
        player().ownedItems.clear();
        for (QuestObject* q : player().quests) q->isok = true;  // no notices over the message box
        // Starting from zero lets the sale test compare gold directly with a sum of prices.
        character().gold = 0;
    }
    DataObject& character() const { return *player().currentData; }

    // Builds an item from nothing instead of from the catalogue, so its stats are exactly those
    // passed in. The local Ptr ends with the call, so callers rely on ownedItems to keep the item
    // alive and must not use the returned pointer once the item is sold or used up.
    ItemObject* own(int id, int cell, int count = 1, std::vector<int> stats = {}) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        // Derived from the cell, so cell 1 gives 601: unique as long as no two items share a cell,
        // and never the 0 that marks an empty slot.
        it->itid = 600 + cell;
        it->indexbag = cell;
        it->count = count;
        // Pads a short list with zeros so that the eight reads below stay in range; {100} becomes
        // 100 and seven zeros.
        stats.resize(8);
        it->upc1 = stats[0], it->upc2 = stats[1], it->upc3 = stats[2], it->upc4 = stats[3];
        it->upc5 = stats[4], it->upc6 = stats[5], it->upc7 = stats[6], it->upc8 = stats[7];
        player().ownedItems.push(it.get());
        return it.get();
    }
    // A gem's power is carried in upc1, the same field that holds a piece's first stat.
    ItemObject* gem(int cell, int power, int count = 1) { return own(kGem, cell, count, {power}); }

    loren* openForge() {
        loren* f = open<loren>(models::kForge);
        // The screen ignores input while its mask fades, so the wait comes before any tap. A
        // failed open returns null, which callers have to assert on.
        if (f) wait(0.6);
        return f;
    }
    // A tap on the item's bag cell, then the popup's answer; the popup's
    // closing animation runs out.
    void answer(loren* f, ItemObject* item, int value) {
        // A failing ASSERT leaves only this helper, not the test that called it, so later errors
        // in the same test may just follow from this one.
        ASSERT_TRUE(f->bag()->cell(item->indexbag)->flag1) << "cell not tappable";
        f->bag()->cell(item->indexbag)->activate();
        auto* popup = dynamic_cast<ItemView*>(f->childByTag(loren::kPopupTag));
        ASSERT_TRUE(popup);
        EXPECT_FALSE(f->enabled);
        // Sends the answer straight to the screen, past the popup's own button, which is why
        // answers make no click sound.
        f->actionDelegate(loren::kTapCode, value);
        wait(0.6);
        EXPECT_FALSE(f->childByTag(loren::kPopupTag));
        EXPECT_TRUE(f->enabled);
    }
    void putIn(loren* f, ItemObject* item) { answer(f, item, loren::kPutIn); }
    void closeBox(loren* f) {
        control->removeChildByTag(100, true);
        f->setEnable(true);
    }

    static std::string text(const eng::Node* parent, int tag) {
        auto* l = dynamic_cast<const eng::Label*>(parent->childByTag(tag));
        return l ? l->text() : "<none>";
    }
    static std::string mark(const ControlObject* cell) {
        auto* s = dynamic_cast<const eng::Sprite*>(cell->childByTag(HeroBag::kMarkTag));
        return s ? s->frameName() : "";
    }
    static std::string count(const ControlObject* cell) {
        // The cell may keep a label that is no longer attached to it; such a label counts as no
        // text.
        return cell->label && cell->label->parent() == cell ? cell->label->text() : "";
    }
    int owned(int id) const {
        // Counts entries, not pieces: a stack of six gems adds 1.
        int n = 0;
        for (ItemObject* it : player().ownedItems) n += it->id == id;
        return n;
    }
};

TEST_F(ForgeScreenTest, TheChanceIsTheGemsPowerOverTheLevelsNeed) {
    // The need is 80 at +0 and grows by 60 a level: 140, 200, 260. The bar's value is the gems'
    // summed power, held at the need, so 400 at +1 becomes 140. The percentage is cut to a whole
    // number: 140 of 260 is 53.8 and shows 53. At 0 % the button stays off even with a gem in, as
    // 1 of 200 shows.
    struct Case {
        const char* name;
        int addition;
        std::vector<int> gems;
        int max, value, percent;
        bool forgeable;
    } cases[] = {
        {"no gem", 0, {}, 80, 0, 0, false},
        {"one gem of 20 at +0", 0, {20}, 80, 20, 25, true},
        {"+2 needs 200: 1 point is 0 %", 2, {1}, 200, 1, 0, false},
        {"+3: 60 and 80", 3, {60, 80}, 260, 140, 53, true},
        {"more than needed", 1, {100, 100, 100, 100}, 140, 140, 100, true},
        {"exactly what is needed", 0, {40, 40}, 80, 80, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the bag of the previous round has to go first.
        player().ownedItems.clear();
        ItemObject* sword = own(kSword, 0, 1, {100});
        sword->addition = c.addition;
        std::vector<ItemObject*> gems;
        // Cell 0 belongs to the sword, so the gems start at cell 1, each with its own itid.
        for (size_t i = 0; i < c.gems.size(); ++i) gems.push_back(gem(1 + static_cast<int>(i), c.gems[i]));
        loren* f = openForge();
        ASSERT_TRUE(f);
        EXPECT_EQ(text(f, loren::kChanceTag), "text 65: 0%");
        EXPECT_FALSE(f->forgeButton()->enabled());
        putIn(f, sword);
        for (ItemObject* g : gems) putIn(f, g);
        EXPECT_EQ(f->chanceBar()->max, c.max);
        EXPECT_EQ(f->chanceBar()->value, c.value);
        EXPECT_EQ(f->percent(), c.percent);
        EXPECT_EQ(text(f, loren::kChanceTag), "text 65: " + std::to_string(c.percent) + "%");
        EXPECT_EQ(f->forgeButton()->enabled(), c.forgeable);
        // Takes the screen down so that the next round opens one with empty slots.
        control->removeModel(models::kForge);
    }
}

TEST_F(ForgeScreenTest, ThePreviewShowsTheRangesOfTheNextSuccess) {
    // The zero in upc2 is there to be left out of the list, and upc4 is a stat that forging does
    // not raise.
    ItemObject* sword = own(kSword, 0, 1, {100, 0, 500, 7});
    loren* f = openForge();
    ASSERT_TRUE(f);
    putIn(f, sword);
    ASSERT_EQ(f->statList()->items.count(), 3);  // no row for upc2
    struct Row {
        int textId;
        // The text id follows the stat's position: upc1 has 41, upc3 has 43 and upc4 has 44. A
        // stat that stays as it is shows a single number instead of a range. At +0 the lower ends
        // are 1 % up: 100 to 101 and 500 to 505.
        std::string value, range;
    } rows[] = {{41, "100", "101-102"}, {43, "500", "505-507"}, {44, "7", "7"}};
    for (int i = 0; i < 3; ++i) {
        const AppObject* row = f->statList()->items.atInt(i);
        EXPECT_EQ(row->value, rows[i].textId);
        EXPECT_EQ(text(row, 10), rows[i].value);
        EXPECT_EQ(text(row, 12), "text " + std::to_string(rows[i].textId));
        EXPECT_EQ(text(row, 13), rows[i].range);
    }
    EXPECT_EQ(text(f, loren::kLevelTag), "+0");
    EXPECT_EQ(text(f, loren::kNextLevelTag), "+1");
    // The label on the slot is blank at +0, while the level label spells the zero out.
    EXPECT_EQ(text(f, loren::kSlotLevelTag), "");

    sword->addition = 2;
    // Writing the field does not redraw anything, so the screen is told to refresh. At +2 the
    // lower ends are 3 % up: 100 gives 103 and 500 gives 515.
    f->updateAppItem(sword);
    EXPECT_EQ(text(f->statList()->items.atInt(0), 13), "103-106");
    EXPECT_EQ(text(f->statList()->items.atInt(1), 13), "515-521");
    EXPECT_EQ(text(f, loren::kSlotLevelTag), "+2");
}

// Seeded outcomes: the roll decides, then three more draws raise the stats.
TEST_F(ForgeScreenTest, AForgeUsesTheGemsAndTheRollDecides) {
    // A power of 20 against a need of 80 is 25 %. The roll must be below the chance: 0.2 succeeds,
    // while 0.25 already fails. A failure takes one draw; a success here takes three, the roll and
    // one each for upc1 and upc3, since the empty upc2 draws nothing. Even a draw of 0.999 stays
    // under the preview's upper end: 101 of 101-102 and 506 of 505-507.
    struct Case {
        const char* name;
        int power;
        std::vector<float> draws;
        bool success;
        int upc1, upc3;
    } cases[] = {
        {"25 %, roll 0.2", 20, {0.2f, 0.0f, 0.99f}, true, 101, 506},
        {"25 %, roll 0.25 fails", 20, {0.25f}, false, 100, 500},
        {"25 %, roll 0.9 fails", 20, {0.9f}, false, 100, 500},
        {"certain, highest draws", 80, {0.999f, 0.999f, 0.999f}, true, 101, 506},
        {"certain, lowest draws", 400, {0.0f, 0.0f, 0.0f}, true, 101, 505},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().ownedItems.clear();
        ItemObject* sword = own(kSword, 0, 1, {100, 0, 500, 9});
        sword->lc = 40;
        ItemObject* g = gem(1, c.power);
        loren* f = openForge();
        ASSERT_TRUE(f);
        // Cleared after opening but before the items go in, so the check at the end also shows
        // that filling slots saves nothing.
        saveSets.clear();
        putIn(f, sword);
        putIn(f, g);
        ASSERT_TRUE(f->forgeButton()->enabled());
        const int drawsBefore = random->draws();
        for (float r : c.draws) random->push(r);
        f->forgeButton()->activate();

        // An exact match means that no queued number was left over and none was drawn beyond the
        // queue.
        EXPECT_EQ(random->draws() - drawsBefore, static_cast<int>(c.draws.size()));
        EXPECT_EQ(owned(kGem), 0);  // used up either way
        EXPECT_EQ(f->slot(2)->value2, 0);
        EXPECT_FALSE(f->slot(2)->enabled());
        EXPECT_FALSE(f->bag()->cell(1)->enabled());
        EXPECT_EQ(f->slot(1)->value2, sword->itid);  // the piece stays in
        // With the gems gone the chance is back at 0, so another press needs new gems even though
        // the piece is still in place.
        EXPECT_FALSE(f->forgeButton()->enabled());
        EXPECT_EQ(f->percent(), 0);
        EXPECT_EQ(sword->upc1, c.upc1);
        EXPECT_EQ(sword->upc2, 0);
        EXPECT_EQ(sword->upc3, c.upc3);
        EXPECT_EQ(sword->upc4, 9);
        EXPECT_EQ(sword->addition, c.success ? 1 : 0);
        // A success adds 10 to lc; a failure leaves it alone.
        EXPECT_EQ(sword->lc, c.success ? 50 : 40);
        // For equipment the cell's label carries the level, not a count, and is blank at +0.
        EXPECT_EQ(count(f->bag()->cell(0)), c.success ? "+1" : "");
        EXPECT_TRUE(dialogShows(c.success ? "text 69" : "text 68"));
        if (c.success) {
            EXPECT_TRUE(dialogShows("+1"));
            EXPECT_EQ(text(f, loren::kLevelTag), "+1");
            // The new preview starts from the raised stat and the new level: 101 at +1 shows
            // 103-105.
            EXPECT_EQ(text(f->statList()->items.atInt(0), 13), std::to_string(c.upc1 + 2) + "-" +
                                                                   std::to_string(c.upc1 + 4));
        }
        EXPECT_FALSE(f->enabled);  // under the message box
        // The gems are spent either way: the press is saved whole.
        EXPECT_EQ(saveSets, RecordingSaves::Sets{RecordingSaves::whole()});
        // The message box hangs on the control, not on the forge, so it is removed separately;
        // left there, its text could satisfy the next round's dialogShows.
        control->removeChildByTag(100, true);
        control->removeModel(models::kForge);
    }
}

TEST_F(ForgeScreenTest, ASuccessCompletesTheForgeQuest) {
    // The fixture marks every quest as done, so this one is reopened to make its completion
    // visible.
    player().quests.atInt(3)->isok = false;
    ItemObject* sword = own(kSword, 0, 1, {10});
    ItemObject* g = gem(1, 200);
    loren* f = openForge();
    ASSERT_TRUE(f);
    putIn(f, sword);
    putIn(f, g);
    // A power of 200 covers the need of 80, so a roll of 0.5 succeeds; the second number is for
    // the sword's only stat.
    random->push({0.5f, 0.5f});
    f->forgeButton()->activate();
    EXPECT_TRUE(player().quests.atInt(3)->isok);
    EXPECT_TRUE(control->childByTag(300));
}

TEST_F(ForgeScreenTest, BagCellsMarkWhatSitsInTheSlots) {
    ItemObject* sword = own(kSword, 0, 1, {10});
    // One stack of two fills two slots from a single bag cell, which lets the test see the cell
    // both partly and fully used.
    ItemObject* stack = gem(1, 20, 2);
    loren* f = openForge();
    ASSERT_TRUE(f);
    ControlObject* swordCell = f->bag()->cell(0);
    ControlObject* gemCell = f->bag()->cell(1);

    putIn(f, sword);
    EXPECT_EQ(mark(swordCell), "mvitem_dis.png");
    EXPECT_FALSE(swordCell->flag1);

    putIn(f, stack);
    EXPECT_EQ(mark(gemCell), "mvitem_check.png");
    // The label shows the pieces still free, here 2 less the 1 in a slot.
    EXPECT_EQ(count(gemCell), "1");
    EXPECT_EQ(f->slot(2)->value2, stack->itid);
    EXPECT_TRUE(f->slot(2)->childByTag(loren::kSlotEffectTag));
    EXPECT_EQ(f->slot(2)->icon->frameName(), "itemicon41.png");

    putIn(f, stack);  // the last piece: the cell greys and takes no taps
    EXPECT_EQ(f->slot(3)->value2, stack->itid);
    EXPECT_EQ(mark(gemCell), "mvitem_dis.png");
    EXPECT_EQ(count(gemCell), "0");
    EXPECT_FALSE(gemCell->flag1);
    // Two gems of 20 against 80.
    EXPECT_EQ(f->percent(), 50);

    // Slot 3 still holds the other piece, so the cell goes back to the check mark, not to no mark,
    // and the chance drops to 20 of 80.
    f->slot(2)->activate();  // take one out
    EXPECT_EQ(f->slot(2)->value2, 0);
    EXPECT_FALSE(f->slot(2)->enabled());
    EXPECT_EQ(f->slot(2)->icon->frameName(), "itemtype7.png");
    EXPECT_FALSE(f->slot(2)->childByTag(loren::kSlotEffectTag));
    EXPECT_EQ(mark(gemCell), "mvitem_check.png");
    EXPECT_EQ(count(gemCell), "1");
    EXPECT_TRUE(gemCell->flag1);
    EXPECT_EQ(f->percent(), 25);
    EXPECT_EQ(f->currentItem(), stack);

    // The free gem slot is taken first again.
    putIn(f, stack);
    EXPECT_EQ(f->slot(2)->value2, stack->itid);
    // Slots only reserve pieces. The stack's own count stays at 2 until a forging uses them up.
    EXPECT_EQ(stack->count, 2);
}

TEST_F(ForgeScreenTest, AFifthGemFindsNoSlot) {
    ItemObject* sword = own(kSword, 0, 1, {10});
    // Six pieces for four gem slots: the cell still has free pieces and takes the fifth tap, but
    // the put-in changes nothing. Two pieces stay free, and 4 times 20 just meets the need of 80.
    ItemObject* stack = gem(1, 20, 6);
    loren* f = openForge();
    ASSERT_TRUE(f);
    putIn(f, sword);
    for (int i = 0; i < 5; ++i) putIn(f, stack);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(f->slot(k)->value2, stack->itid) << k;
    EXPECT_EQ(f->getCountBag(stack), 4);
    EXPECT_EQ(count(f->bag()->cell(1)), "2");
    EXPECT_EQ(f->percent(), 100);
}

TEST_F(ForgeScreenTest, AStackInThreeSlotsIsUsedUpWhole) {
    ItemObject* sword = own(kSword, 0, 1, {10});
    // Three slots name the same stack, so the press has to take three pieces from one entry and
    // then drop the entry and clear its cell.
    ItemObject* stack = gem(1, 10, 3);
    loren* f = openForge();
    ASSERT_TRUE(f);
    putIn(f, sword);
    for (int i = 0; i < 3; ++i) putIn(f, stack);
    // The power of 30 against 80 gives 37 %, so 0.99 fails and no stat draw follows.
    random->push({0.99f});
    f->forgeButton()->activate();
    EXPECT_EQ(owned(kGem), 0);
    ControlObject* cell = f->bag()->cell(1);
    EXPECT_EQ(cell->value2, 0);
    EXPECT_FALSE(cell->enabled());
    EXPECT_EQ(mark(cell), "");
}

TEST_F(ForgeScreenTest, SellingFromTheForgeBag) {
    ItemObject* sword = own(kSword, 0, 1, {10});
    ItemObject* stack = gem(1, 10, 4);
    ItemObject* food = own(kFood, 2, 1);
    // The quick-slot refers to the item by itid, so it would name something no longer owned if the
    // sale left it filled.
    character().it3 = food->itid;  // a quick-slot names the food
    loren* f = openForge();
    ASSERT_TRUE(f);
    // The price is read from the catalogue, where an item stands at its id less one; the items
    // built by this fixture have no price set.
    const int gemPrice = player().itemCatalogue.atInt(kGem - 1)->price;
    const int swordPrice = player().itemCatalogue.atInt(kSword - 1)->price;
    const int foodPrice = player().itemCatalogue.atInt(kFood - 1)->price;
    // Gems can go in while the main slot is still empty.
    putIn(f, stack);
    putIn(f, stack);

    // One gem of a stack of 4 of which 2 sit in slots.
    answer(f, stack, loren::kSell);
    // The sale takes one of the free pieces: 3 are left, 2 of them in slots, so the cell shows 1.
    EXPECT_EQ(stack->count, 3);
    EXPECT_EQ(count(f->bag()->cell(1)), "1");
    EXPECT_EQ(character().gold, gemPrice);

    // Goods other than gems open in sell-only mode.
    f->bag()->cell(2)->activate();
    auto* popup = dynamic_cast<ItemView*>(f->childByTag(loren::kPopupTag));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->mode, 0);
    // An answer of 0 closes the popup without a sale, and the food is still there to be sold next.
    f->actionDelegate(loren::kTapCode, 0);
    EXPECT_FALSE(f->childByTag(loren::kPopupTag));
    answer(f, food, loren::kSell);
    EXPECT_EQ(owned(kFood), 0);
    EXPECT_EQ(f->bag()->cell(2)->value2, 0);
    EXPECT_EQ(character().it3, 0) << "the sold food's quick-slot is emptied";

    answer(f, sword, loren::kSell);
    EXPECT_EQ(owned(kSword), 0);
    EXPECT_EQ(f->bag()->cell(0)->value2, 0);
    EXPECT_EQ(character().gold, gemPrice + foodPrice + swordPrice);
    // The screen must let go of the sold sword, as the item may no longer exist.
    EXPECT_EQ(f->currentItem(), nullptr);
    EXPECT_TRUE(player().quests.atInt(6)->isok);  // untouched: no quest hook here
    EXPECT_TRUE(dialogTexts().empty());
}

// Gold comes from the save file: a sale at the top of the int range keeps it there.
TEST_F(ForgeScreenTest, ASaleAtTheTopOfTheGoldRangeStaysThere) {
    ItemObject* food = own(kFood, 2, 1);
    // Adding a price to INT_MAX directly would be signed overflow, which is undefined in C++. The
    // sale still goes through, and the food is gone.
    character().gold = INT_MAX;
    loren* f = openForge();
    ASSERT_TRUE(f);
    answer(f, food, loren::kSell);
    EXPECT_EQ(owned(kFood), 0);
    EXPECT_EQ(character().gold, INT_MAX);
}

// A piece forged again and again reaches the top of the int range: its preview
// and its next success stay there instead of overflowing.
TEST_F(ForgeScreenTest, APieceAtTheTopOfTheRangeForgesWithoutOverflow) {
    // One stat is at the limit and two are just below it, so the test covers both staying there
    // and arriving there. With lc at INT_MAX - 5, the usual gain of 10 would also pass the limit.
    ItemObject* sword = own(kSword, 0, 1, {INT_MAX, INT_MAX - 3, INT_MAX - 1});
    sword->addition = INT_MAX;
    sword->lc = INT_MAX - 5;
    // At 60 points a level the need is about 60 times INT_MAX, more than an int can hold; 100 / 60
    // is 1.67, cut to 1.
    ItemObject* g = gem(1, INT_MAX);  // a chance of 1 % at that level
    loren* f = openForge();
    ASSERT_TRUE(f);
    putIn(f, sword);
    const std::string top = std::to_string(INT_MAX);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text(f->statList()->items.atInt(i), 13), top + "-" + top) << i;
    putIn(f, g);
    // None of the three stats is zero, so each takes a draw after the roll.
    random->push({0.0f, 0.5f, 0.999f, 0.0f});  // the roll succeeds
    ASSERT_TRUE(f->forgeButton()->enabled());
    f->forgeButton()->activate();
    EXPECT_EQ(sword->upc1, INT_MAX);
    EXPECT_EQ(sword->upc2, INT_MAX);
    EXPECT_EQ(sword->upc3, INT_MAX);
    EXPECT_EQ(sword->addition, INT_MAX);
    EXPECT_EQ(sword->lc, INT_MAX);
}

TEST_F(ForgeScreenTest, ANewMainPieceReleasesTheOldOneAndTappingTheMainSlotEmptiesIt) {
    ItemObject* first = own(kSword, 0, 1, {10});
    // At +2 the need is 200, so the drop to 80 below shows that the bar follows the new piece at
    // +0.
    first->addition = 2;
    ItemObject* second = own(kSword + 1, 1, 1, {20});
    ItemObject* g = gem(2, 200);
    loren* f = openForge();
    ASSERT_TRUE(f);
    putIn(f, first);
    EXPECT_EQ(text(f, loren::kSlotLevelTag), "+2");
    putIn(f, g);
    putIn(f, second);
    // The replaced piece is free again: its mark is gone and its cell takes taps.
    EXPECT_EQ(mark(f->bag()->cell(0)), "");
    EXPECT_TRUE(f->bag()->cell(0)->flag1);
    EXPECT_EQ(mark(f->bag()->cell(1)), "mvitem_dis.png");
    EXPECT_EQ(f->slot(1)->value2, second->itid);
    EXPECT_EQ(f->chanceBar()->max, 80);
    EXPECT_EQ(text(f, loren::kSlotLevelTag), "");
    EXPECT_EQ(text(f, loren::kLevelTag), "+0");

    f->slot(1)->activate();
    EXPECT_EQ(f->slot(1)->value2, 0);
    EXPECT_EQ(f->slot(1)->icon->frameName(), "itemtype1.png");
    EXPECT_EQ(f->statList()->items.count(), 0);
    for (int tag : {loren::kLevelTag, loren::kNextLevelTag, loren::kSlotLevelTag}) EXPECT_EQ(text(f, tag), "") << tag;
    EXPECT_FALSE(f->forgeButton()->enabled());
    // The gem of 200 is still in its slot, but without a piece there is no level to measure it
    // against.
    EXPECT_EQ(f->percent(), 0);
    EXPECT_EQ(mark(f->bag()->cell(1)), "");
    EXPECT_EQ(f->slot(2)->value2, g->itid);  // the gem stays
    EXPECT_EQ(clicks(), clicks0 + 3);  // the three bag taps; the answers and the slot tap are silent
}

TEST_F(ForgeScreenTest, ThePopupOffersTheForgeForEquipmentAndGems) {
    ItemObject* sword = own(kSword, 0, 1, {10});
    ItemObject* g = gem(1, 10);
    ItemObject* food = own(kFood, 2);
    loren* f = openForge();
    ASSERT_TRUE(f);
    // The first element is spelled out as a pair so that the list's type can be deduced; the
    // braces after it rely on that.
    for (auto [item, mode] : {std::pair{sword, 5}, {g, 5}, {food, 0}}) {
        f->bag()->cell(item->indexbag)->activate();
        auto* popup = dynamic_cast<ItemView*>(f->childByTag(loren::kPopupTag));
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->mode, mode);
        // While the popup stands, the slots, the buttons and the bag are off.
        EXPECT_FALSE(dynamic_cast<eng::Menu*>(f->childByTag(loren::kSlotMenuTag))->enabled());
        EXPECT_FALSE(dynamic_cast<eng::Menu*>(f->childByTag(loren::kButtonMenuTag))->enabled());
        // Closes through the popup's own callback, with no answer given, and the screen must still
        // become usable again.
        popup->menuCloseCallback(nullptr);
        wait(0.6);
        EXPECT_FALSE(f->childByTag(loren::kPopupTag));
        EXPECT_TRUE(f->enabled);
    }
}

TEST_F(ForgeScreenTest, TheShopButtonOpensTheGemTabAndCloseReturnsToTheCity) {
    // Opens without the fixture's wait, so that the key arrives during the fade and must be
    // ignored.
    loren* f = open<loren>(models::kForge);
    ASSERT_TRUE(f);
    eng::Stage::get().keyReleased(6);  // the mask still fades
    EXPECT_TRUE(control->childByTag(models::kForge));
    wait(0.6);
    auto* menu = dynamic_cast<eng::Menu*>(f->childByTag(loren::kButtonMenuTag));
    ASSERT_TRUE(menu);
    // The menu's second entry is the one that leads to the shop.
    dynamic_cast<eng::MenuItem*>(menu->children()[1].get())->activate();
    ASSERT_TRUE(probe(models::kShop));
    // The argument picks the shop's tab; 7 is also the type of the gems.
    EXPECT_EQ(probe(models::kShop)->argument, 7);
    EXPECT_FALSE(control->childByTag(models::kForge));

    control->removeModel(models::kShop);
    // The shop button closed the first forge, so the way back to the city needs a new one.
    ASSERT_TRUE(openForge());
    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(probe(models::kCity));
    EXPECT_FALSE(control->childByTag(models::kForge));
    // The one click is the shop button's; leaving by key is silent.
    EXPECT_EQ(clicks(), clicks0 + 1);
}

// The road by taps on the window: a bag cell, the popup's forge button, the
// forge button.
TEST_F(ForgeScreenTest, TapsPutAPieceInAndForgeIt) {
    ItemObject* sword = own(kSword, 0, 1, {10});
    ItemObject* g = gem(1, 500);
    loren* f = openForge();
    ASSERT_TRUE(f);
    // Taps the node's middle in world coordinates through the stage, so the tap must find its
    // target by position, unlike activate, which is called on the node directly.
    auto tap = [](eng::Node* n) {
        eng::Stage::get().tap(n->toWorld({n->contentSize().w / 2, n->contentSize().h / 2}));
    };
    for (ItemObject* item : {sword, g}) {
        tap(f->bag()->cell(item->indexbag));
        auto* popup = dynamic_cast<ItemView*>(f->childByTag(loren::kPopupTag));
        ASSERT_TRUE(popup);
        // Lets the popup finish opening before its button is tapped.
        wait(0.6);
        tap(popup->actionButton);
        wait(0.6);
        EXPECT_FALSE(f->childByTag(loren::kPopupTag));
    }
    EXPECT_EQ(f->percent(), 100);
    // The power of 500 makes success certain; the second draw raises the single stat from 10 to
    // 11.
    random->push({0.5f, 0.5f});
    tap(f->forgeButton());
    EXPECT_EQ(sword->addition, 1);
    EXPECT_EQ(sword->upc1, 11);
}

// The road through the real city: its shop-keeper (service kind 2) opens the
// shop on its first tab and its smith (kind 3) the forge; both close back.
class CityRoadTest : public ForgeScreenTest {
protected:
    // With no probes the real city and shop are opened, which the className checks below depend
    // on.
    std::vector<int> probes() const override { return {}; }
};

TEST_F(CityRoadTest, TheCitysServiceCharactersLeadToTheShopAndTheForgeAndBack) {
    constexpr int kServiceCode = 90;
    struct Case {
        int kind, model;
        const char* screen;
    } cases[] = {{2, models::kShop, "shop"}, {3, models::kForge, "loren"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        control->addModel(models::kCity, 0);
        auto* city = dynamic_cast<GameLayer*>(control->childByTag(models::kCity));
        ASSERT_TRUE(city);
        wait(0.6);
        city->setEnable(true);  // past the name popup of a new character
        // The city is held as a GameLayer, so a cast across to its ActionDelegate side is needed
        // to send it the service code.
        dynamic_cast<ActionDelegate*>(city)->actionDelegate(kServiceCode, c.kind);
        eng::Node* screen = control->childByTag(c.model);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->className(), c.screen);
        EXPECT_FALSE(control->childByTag(models::kCity));
        // In the forge round this cast gives null and the tab check is skipped.
        if (auto* s = dynamic_cast<shop*>(screen)) {
            EXPECT_EQ(s->typeShown(), 1);
        }
        wait(0.6);
        // The key closes the screen only once the fade is over, hence the wait before it.
        eng::Stage::get().keyReleased(6);
        EXPECT_FALSE(control->childByTag(c.model));
        ASSERT_TRUE(control->childByTag(models::kCity));
        EXPECT_EQ(control->childByTag(models::kCity)->className(), "citymain");
        // Leaves no city behind, so the next round's lookup by tag finds the one it adds itself.
        control->removeModel(models::kCity);
    }
}

}  // namespace
