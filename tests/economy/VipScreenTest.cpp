/*
 * Drives the VIP card screen by its action codes and its slot, then checks both what it shows and
 * what it writes to the player's data. SetUp empties the player's items and resets vip, vip1 and
 * lc, so each test states its whole starting position through card() and fillBag(). Cards must be
 * added before the screen is opened. The state under test is spread over the card's indexbag and
 * the character's vip (the card's itid), vip1 (its id less 50) and lc (the power), and these have
 * to change together.
 */
#include <string>
#include <vector>

#include "economy/openvip.h"
#include "frame/ScreenFixture.h"
#include "frame/widgets/ListApp.h"

namespace {


// The VIP card screen on a started game with cards of our own.
class VipScreenTest : public ScreenTest {
protected:
    // The models the last test looks up with probe() after leaving the VIP screen.
    std::vector<int> probes() const override { return {models::kCity, models::kShop}; }

    void SetUp() override {
        ScreenTest::SetUp();
        player().ownedItems.clear();
        character().vip = 0;
        character().vip1 = 0;
        character().lc = 1000;
        // Quests start as not done, so a later isok can only come from the test's own actions.
        for (QuestObject* q : player().quests) q->isok = false;
    }
    DataObject& character() const { return *player().currentData; }

    // An owned card of catalogue id `id` in bag cell `cell`.
    ItemObject* card(int id, int count, int cell, int lc, std::vector<int> stats) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        // The itid differs from the id on purpose of comparison: card 53 has itid 7053, so a vip
        // holding the id instead would fail the checks.
        it->itid = 7000 + id;
        it->count = count;
        it->indexbag = cell;
        it->lc = lc;
        // Pads a short list with zeros, so {} is a card without stats and {1} sets upc1 alone; the
        // eight reads below need eight entries.
        stats.resize(8);
        it->upc1 = stats[0], it->upc2 = stats[1], it->upc3 = stats[2], it->upc4 = stats[3];
        it->upc5 = stats[4], it->upc6 = stats[5], it->upc7 = stats[6], it->upc8 = stats[7];
        player().ownedItems.push(it.get());
        return it.get();
    }
    void fillBag(int from) {
        // Fills cells up to 29, the last of the 30. Each filler gets its own itid, 8000 plus its
        // cell, in place of the 7001 that card() would give them all.
        for (int c = from; c < 30; ++c) card(1, 1, c, 0, {})->itid = 8000 + c;
    }
    static const eng::Label* countLabel(const AppObject* cell) {
        // If the first child found under the count tag is the icon itself, there is no count
        // label, and the result is null. The cast also gives null for a child that is no label.
        return dynamic_cast<const eng::Label*>(cell->childByTag(openvip::kCountTag) == cell->icon.get()
                                                   ? nullptr
                                                   : cell->childByTag(openvip::kCountTag));
    }
    static bool glows(const AppObject* cell) { return cell->childByTag(openvip::kGlowTag) != nullptr; }
};

TEST_F(VipScreenTest, TheCellsShowTheOwnedCountsAndOnlyOwnedCardsCanBeUsed) {
    // One owned card among the cells looked at: 53 must show a green 2 and be usable, while the
    // others show 0 in the second colour and stay disabled.
    card(53, 2, 0, 50, {});
    openvip* screen = open<openvip>(models::kVip);
    ASSERT_TRUE(screen);
    struct Case {
        int id;
        eng::Vec2 at;
        std::string count;
        eng::Rgb colour;
        bool usable;
    } cases[] = {
        {51, {430, 350}, "0", {255, 195, 185}, false}, {53, {586, 350}, "2", {0, 255, 0}, true},
        {55, {742, 350}, "0", {255, 195, 185}, false}, {56, {430, 210}, "0", {255, 195, 185}, false},
        {60, {742, 210}, "0", {255, 195, 185}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AppObject* cell = screen->cardCell(c.id);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->position(), c.at);
        const eng::Label* count = countLabel(cell);
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), c.count);
        EXPECT_EQ(count->color(), c.colour);
        EXPECT_EQ(cell->button->enabled(), c.usable);
        EXPECT_EQ(cell->icon->frameName(), "itemicon" + std::to_string(c.id) + ".png");
    }
    // With vip at 0 the slot shows its placeholder picture, cannot be tapped and lists no stats.
    EXPECT_FALSE(screen->activeSlot()->enabled());
    EXPECT_EQ(screen->activeSlot()->icon->frameName(), "itemtype8.png");
    EXPECT_EQ(screen->statList()->items.count(), 0);
}

TEST_F(VipScreenTest, UsingACardMakesItActiveAndReplacingItBringsTheOldOneBack) {
    ItemObject* c53 = card(53, 2, 0, 300, {10, 0, 20, 0, 0, 5, 0, 0});
    ItemObject* c58 = card(58, 1, 1, 900, {1, 2, 3, 4, 5, 6, 7, 8});
    openvip* screen = open<openvip>(models::kVip);
    ASSERT_TRUE(screen);

    // Follows the use of 53 with nothing active before: vip1 is 53 - 50 = 3 and lc is 1000 + 300 =
    // 1300. The card leaves its cell although its count is 2.
    screen->actionDelegate(openvip::kUseCode, 53);
    EXPECT_EQ(character().vip, c53->itid);
    EXPECT_EQ(character().vip1, 3);
    EXPECT_EQ(character().lc, 1300);
    EXPECT_EQ(c53->indexbag, -1);
    EXPECT_TRUE(screen->activeSlot()->enabled());
    EXPECT_EQ(screen->activeSlot()->icon->frameName(), "itemicon53.png");
    EXPECT_EQ(screen->statList()->items.count(), 3);  // one row per stat that is not 0
    EXPECT_TRUE(screen->activeSlot()->childByTag(openvip::kGlowTag));
    EXPECT_FALSE(screen->cardCell(53)->button->enabled());
    EXPECT_TRUE(glows(screen->cardCell(53)));
    // Quest 5 is done; its notice takes the place of the activation message.
    EXPECT_TRUE(player().quests.atInt(5)->isok);
    EXPECT_TRUE(control->childByTag(300));

    // Replacing: 53 goes back to the first free cell; the power is taken back
    // (never below 0) before the new card's is added.
    character().lc = 100;
    control->removeChildByTag(100, true);
    // The message was removed directly, so the screen is enabled again by hand before the next
    // use.
    screen->setEnable(true);
    screen->actionDelegate(openvip::kUseCode, 58);
    // Cell 0 was freed when 53 was used and 58 sat in cell 1, so 0 is the first free one.
    EXPECT_EQ(c53->indexbag, 0);
    EXPECT_EQ(c58->indexbag, -1);
    EXPECT_EQ(character().vip, c58->itid);
    EXPECT_EQ(character().vip1, 8);
    EXPECT_EQ(character().lc, 900);
    EXPECT_TRUE(screen->cardCell(53)->button->enabled());
    EXPECT_FALSE(glows(screen->cardCell(53)));
    EXPECT_TRUE(glows(screen->cardCell(58)));
    EXPECT_EQ(screen->statList()->items.count(), 8);
    EXPECT_TRUE(dialogShows("text 72"));
    // The catalogue is indexed from 0, so card 58 is entry 57.
    EXPECT_TRUE(dialogShows(player().itemCatalogue.atInt(57)->name));
}

TEST_F(VipScreenTest, TappingTheSlotPutsTheActiveCardBack) {
    // Sets up a card already in use without going through the screen: indexbag -1, vip its itid
    // and vip1 54 - 50 = 4. The screen has to build its slot, stats and glow from this data when
    // it opens.
    ItemObject* c54 = card(54, 1, -1, 500, {1});
    character().vip = c54->itid;
    character().vip1 = 4;
    character().lc = 200;  // less than the card's power
    openvip* screen = open<openvip>(models::kVip);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->activeSlot()->enabled());
    EXPECT_EQ(screen->statList()->items.count(), 1);
    EXPECT_TRUE(glows(screen->cardCell(54)));
    EXPECT_FALSE(screen->cardCell(54)->button->enabled());

    screen->activeSlot()->activate();
    EXPECT_EQ(c54->indexbag, 0);
    EXPECT_EQ(character().vip, 0);
    EXPECT_EQ(character().vip1, 0);
    // 200 - 500 would be -300; the power stops at 0.
    EXPECT_EQ(character().lc, 0);
    EXPECT_FALSE(screen->activeSlot()->enabled());
    EXPECT_EQ(screen->activeSlot()->icon->frameName(), "itemtype8.png");
    EXPECT_EQ(screen->statList()->items.count(), 0);
    EXPECT_TRUE(screen->cardCell(54)->button->enabled());
    EXPECT_FALSE(glows(screen->cardCell(54)));
}

TEST_F(VipScreenTest, AFullBagBlocksUsingAndReturningACard) {
    ItemObject* c52 = card(52, 1, -1, 100, {1});
    card(57, 1, 0, 100, {1});
    // Card 57 holds cell 0 and the fillers 1 to 29, so all 30 cells are taken while 52 is active
    // outside the bag.
    fillBag(1);
    character().vip = c52->itid;
    character().vip1 = 2;
    openvip* screen = open<openvip>(models::kVip);
    ASSERT_TRUE(screen);

    // Refused although 57 would leave cell 0 itself: the active 52 needs a free cell before the
    // exchange. Nothing may be half done, so vip, vip1, lc and the indexbag of 52 are checked
    // after both attempts.
    screen->actionDelegate(openvip::kUseCode, 57);
    EXPECT_TRUE(dialogShows("text 73"));
    control->removeChildByTag(100, true);
    screen->setEnable(true);
    screen->activeSlot()->activate();
    EXPECT_TRUE(dialogShows("text 73"));
    EXPECT_EQ(character().vip, c52->itid);
    EXPECT_EQ(character().vip1, 2);
    EXPECT_EQ(character().lc, 1000);
    EXPECT_EQ(c52->indexbag, -1);
}

TEST_F(VipScreenTest, TheShopButtonOpensTheVipTabAndCloseReturnsToTheCity) {
    openvip* screen = open<openvip>(models::kVip);
    ASSERT_TRUE(screen);
    wait(0.6);
    ASSERT_GE(screen->childByTag(openvip::kListTag) ? 1 : 0, 1);
    // The shop item is the menu's second.
    auto* menu = dynamic_cast<eng::Menu*>(screen->childByTag(76));
    ASSERT_TRUE(menu);
    // Menu children count from 0, so index 1 is the second item.
    dynamic_cast<eng::MenuItem*>(menu->children()[1].get())->activate();
    ASSERT_TRUE(probe(models::kShop));
    EXPECT_EQ(probe(models::kShop)->argument, 8);
    EXPECT_FALSE(control->childByTag(models::kVip));

    // The shop is taken away before the VIP screen is opened afresh for the second way out, by
    // key.
    control->removeModel(models::kShop);
    ASSERT_TRUE(open<openvip>(models::kVip));
    wait(0.6);
    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(probe(models::kCity));
    EXPECT_FALSE(control->childByTag(models::kVip));
}

}  // namespace
