/*
 * Runs the shop against the shipped catalogue with prices, balances and bag contents set by each
 * test. A purchase goes from a cell's buy code to a popup, and from the popup's answer to payment,
 * grant, save and message; the tests follow that path and check the shared player data at its end.
 * They also cover tab choice, which cells can be bought, and when the back key may close the
 * screen. Prices and owned items are set before the shop is opened, because its cells reflect
 * them.
 */
#include <string>
#include <vector>

#include "economy/shop.h"
#include "frame/ScreenFixture.h"
#include "frame/WidgetFixture.h"
#include "frame/widgets/ListApp.h"
#include "heroes/popups/ItemOpenView.h"

namespace {


// The shop on a started game with the shipped catalogue and a bag of our own.
class ShopScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        player().ownedItems.clear();
        // With the quests reset to not done, a purchase is able to complete one, and the buying
        // test can tell that it did.
        for (QuestObject* q : player().quests) q->isok = false;
        // Both balances start at zero, so each test states the funds it depends on.
        character().money = 0;
        character().gold = 0;
    }
    DataObject& character() const { return *player().currentData; }
    // Works because catalogue ids run from 1 in list order: id 41 sits at index 40. An id of 0
    // would ask for index -1.
    ItemObjectOpen* entry(int id) const { return player().itemCatalogue.atInt(id - 1); }
    // Changes the player's own catalogue entry, so a price stays in force for later cases of the
    // same test until it is set again.
    void price(int id, int om, int og) const {
        entry(id)->priceom = om;
        entry(id)->priceog = og;
    }
    ItemObject* own(int id, int cell, int count = 1) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        it->itid = 9000 + player().ownedItems.count();
        it->indexbag = cell;
        it->count = count;
        player().ownedItems.push(it.get());
        return it.get();
    }
    // Counts entries rather than units: a gem stack of 5 is 1, while two swords are 2.
    int owned(int id) const {
        int n = 0;
        for (ItemObject* it : player().ownedItems) n += it->id == id;
        return n;
    }
    const eng::Label* header(shop* s, int tag) const { return dynamic_cast<const eng::Label*>(s->childByTag(tag)); }
    // A cell without a button counts as not buyable rather than being dereferenced.
    static bool buyable(const AppObject* cell) { return cell->button && cell->button->enabled(); }
    // The cell's buy button, then the popup's answer (1 buy, 0 close).
    void press(shop* s, int id, int answer) {
        // The code is sent straight to the screen, so the popup opens even for a cell whose button
        // is greyed; the buying test needs this for prices the player cannot meet. A failed ASSERT
        // here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(s->cell(id));
        s->actionDelegate(shop::kBuyCode, id);
        auto* popup = dynamic_cast<ItemOpenView*>(s->childByTag(ItemOpenView::kPopupTag));
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->entry, entry(id));
        // Buying presses the popup's real button, while closing sends answer 0 directly to the
        // shop.
        if (answer == 1) popup->buyButton->activate();
        else s->actionDelegate(ItemOpenView::kAnswerCode, 0);
    }
};

TEST_F(ShopScreenTest, TheArgumentPicksTheTabAndANumberWithoutATabPicksTheFirst) {
    // Arguments outside the tabs (0, 12, -4) must give the same result as 1. Rows hold three
    // cells, rounded up: 23 cells make 8 rows, 10 make 4 and 2 make 1.
    struct Case {
        int argument, shown, cells, rows;
        bool described;
    } cases[] = {
        {1, 1, 23, 8, false}, {7, 7, 10, 4, true}, {9, 9, 12, 4, true}, {11, 11, 2, 1, true},
        {0, 1, 23, 8, false}, {12, 1, 23, 8, false}, {-4, 1, 23, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        shop* s = open<shop>(models::kShop, c.argument);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->typeShown(), c.shown);
        // The tab on show is the one disabled, so it cannot be pressed again.
        for (int t = 1; t <= shop::kTypes; ++t) EXPECT_EQ(s->tab(t)->enabled(), t != c.shown) << t;
        EXPECT_EQ(s->cells().count(), c.cells);
        EXPECT_EQ(s->list()->items.count(), c.rows);
        // The last row holds what is left over, from x 80 on.
        const int last = (c.cells - 1) % 3;
        // Columns are 155 apart. With 23 cells the last has column 22 % 3 = 1 and stands at x 235;
        // with 12 it has column 2 and stands at 390.
        EXPECT_EQ(s->cells().atInt(c.cells - 1)->position(), (eng::Vec2{80.0f + 155 * last, 88}));
        const eng::Label* name = header(s, shop::kNameTag);
        const eng::Label* description = header(s, shop::kDescriptionTag);
        // Text numbers follow the type: tab 7 is named by text 102 and described by text 108. Tabs
        // without a description keep the description label, but empty.
        EXPECT_EQ(name->text(), "text " + std::to_string(95 + c.shown));
        EXPECT_EQ(name->color(), c.described ? (eng::Rgb{255, 255, 255}) : (eng::Rgb{255, 186, 0}));
        EXPECT_EQ(description->text(), c.described ? "text " + std::to_string(101 + c.shown) : "");
        if (c.described) {
            // Both labels are placed by their centre and drawn at 0.8 scale, so half of each
            // scaled width gives the facing edges, which must be 5 apart.
            const float nameRight = name->position().x + name->contentSize().w * 0.8f / 2;
            const float descriptionLeft = description->position().x - description->contentSize().w * 0.8f / 2;
            EXPECT_NEAR(descriptionLeft - nameRight, 5, 0.01);
        }
        control->removeModel(models::kShop);
    }
}

TEST_F(ShopScreenTest, ATabPressListsItsTypeInCatalogueOrder) {
    shop* s = open<shop>(models::kShop, 1);
    ASSERT_TRUE(s);
    s->tab(11)->activate();
    EXPECT_EQ(s->typeShown(), 11);
    EXPECT_FALSE(s->tab(11)->enabled());
    EXPECT_TRUE(s->tab(1)->enabled());
    // Fatal on purpose: the lines below index the two cells directly.
    ASSERT_EQ(s->cells().count(), 2);
    EXPECT_EQ(s->cells().atInt(0)->value, 110);
    EXPECT_EQ(s->cells().atInt(1)->value, 111);
    EXPECT_EQ(s->cells().atInt(1)->position(), (eng::Vec2{235, 88}));
    EXPECT_EQ(clicks(), clicks0);  // tabs make no sound
}

TEST_F(ShopScreenTest, CellsShowTheirPriceInXuOrGoldAndOnlyWhatCanBePaidIsBuyable) {
    character().money = 999;
    character().gold = 100000;
    // A price in xu of 1 or more decides the currency, otherwise the gold price is shown as it
    // stands, even when negative. Entry 4 therefore stays unbuyable at 1000 xu against 999,
    // although its gold price of 50 could easily be paid.
    price(1, 0, 500);     // gold
    price(4, 1000, 50);   // xu: the gold price is not looked at
    price(5, 999, 0);     // xu, just enough
    price(6, 0, 0);       // nothing to pay: shown as 0 gold
    price(7, -5, -1);
    shop* s = open<shop>(models::kShop, 1);
    ASSERT_TRUE(s);
    struct Case {
        int id, amount;
        const char* icon;
        bool buyable;
    } cases[] = {
        {1, 500, "mvgold.png", true}, {4, 1000, "mvmoney.png", false}, {5, 999, "mvmoney.png", true},
        {6, 0, "mvgold.png", true},   {7, -1, "mvgold.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AppObject* cell = s->cell(c.id);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->amount, c.amount);
        EXPECT_EQ(cell->active, c.buyable);
        EXPECT_EQ(buyable(cell), c.buyable);
        std::string icon, label;
        // The price icon and its number share one tag, so a lookup by tag could return only one of
        // them. Walking the children finds both and tells them apart by type.
        for (const auto& child : cell->children()) {
            if (child->tag() != shop::kPriceTag) continue;
            if (auto* l = dynamic_cast<const eng::Label*>(child.get())) label = l->text();
            else if (auto* sp = dynamic_cast<const eng::Sprite*>(child.get())) icon = sp->frameName();
        }
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(label, std::to_string(c.amount));
    }
}

// What one Buy does, from the payment rule to the grant.
TEST_F(ShopScreenTest, BuyingPaysByTheRuleAndGrantsOnePiece) {
    // The gem and the card join a stack that is already owned, while the sword takes a new entry
    // every time.
    constexpr int kGem = 41, kSword = 1, kCard = 51;
    // Xu is tried first and gold second, and a price below 1 cannot be used to pay. With prices
    // 400 and 100 and funds of 300 xu and 150 gold, xu falls short, so gold drops to 50. A full
    // bag refuses before anything is paid, even when the piece could have joined an owned stack.
    struct Case {
        const char* name;
        int id, om, og, money, gold;
        int stack;      // count of a stack already owned; 0 none
        bool bagFull;
        // piecesAfter counts entries, so a gem bought onto a stack of 4 leaves 1 piece with a
        // count of 5. stackAfter is compared only when the case starts with a stack.
        int moneyAfter, goldAfter, piecesAfter, stackAfter;
        const char* dialog;  // "" none
        bool quest;
    } cases[] = {
        {"xu", kSword, 400, 0, 450, 10, 0, false, 50, 10, 1, 0, "text 67", true},
        {"gold", kSword, 0, 500, 10, 800, 0, false, 10, 300, 1, 0, "text 67", true},
        {"xu short, gold pays", kSword, 400, 100, 300, 150, 0, false, 300, 50, 1, 0, "text 67", true},
        {"neither enough", kSword, 400, 100, 300, 50, 0, false, 300, 50, 0, 0, "", false},
        {"both prices below 1", kSword, 0, 0, 300, 50, 0, false, 300, 50, 0, 0, "", false},
        {"gem onto its stack", kGem, 0, 820, 0, 1000, 4, false, 0, 180, 1, 5, "text 67", true},
        {"new gem stack", kGem, 0, 820, 0, 1000, 0, false, 0, 180, 1, 1, "text 67", true},
        {"equipment never stacks", kSword, 0, 500, 0, 600, 1, false, 0, 100, 2, 1, "text 67", true},
        {"card onto its stack", kCard, 716, 0, 800, 0, 1, false, 84, 0, 1, 2, "text 67", true},
        {"bag full", kSword, 0, 500, 0, 600, 0, true, 0, 600, 0, 0, "text 66", false},
        {"bag full, stack owned", kGem, 0, 820, 0, 1000, 2, true, 0, 1000, 1, 2, "text 66", false},
    };
    // Each case runs twice: with quest 1 already done, so that the message box
    // stays up, and with it open, whose notice then takes the box's place.
    for (const Case& c : cases)
        for (bool questOpen : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(questOpen);
            player().ownedItems.clear();
            // The flag is set on every quest, since the previous pass may have completed one.
            for (QuestObject* q : player().quests) q->isok = !questOpen;
            // Tags 100 and 300 are the message box and the quest notice. Either one left from the
            // previous pass would satisfy or spoil the checks below.
            control->removeChildByTag(100, true);
            control->removeChildByTag(300, true);
            price(c.id, c.om, c.og);
            character().money = c.money;
            character().gold = c.gold;
            // A stack takes cell 0 and the filler then starts at cell 1, so a full bag has exactly
            // 30 cells used. The filler has id 2, which no case buys, so it does not disturb
            // owned().
            ItemObject* stack = c.stack ? own(c.id, 0, c.stack) : nullptr;
            if (c.bagFull)
                for (int cell = stack ? 1 : 0; cell < 30; ++cell) own(kSword + 1, cell);
            // The shop opens on the piece's own type, because press() needs its cell to be listed.
            shop* s = open<shop>(models::kShop, entry(c.id)->type);
            ASSERT_TRUE(s);
            // Cleared after opening, so only what the purchase itself saves is compared.
            saveSets.clear();
            press(s, c.id, 1);

            EXPECT_FALSE(s->childByTag(ItemOpenView::kPopupTag));
            EXPECT_EQ(character().money, c.moneyAfter);
            EXPECT_EQ(character().gold, c.goldAfter);
            EXPECT_EQ(owned(c.id), c.piecesAfter);
            if (stack) {
                EXPECT_EQ(stack->count, c.stackAfter);
            }
            if (questOpen) {
                EXPECT_EQ(player().quests.atInt(1)->isok, c.quest);
                EXPECT_EQ(control->childByTag(300) != nullptr, c.quest);
            } else if (*c.dialog) {
                EXPECT_TRUE(dialogShows(c.dialog));
                if (std::string(c.dialog) == "text 67") {
                    EXPECT_TRUE(dialogShows(entry(c.id)->name));
                }
            } else {
                // When nothing can be paid there is no message, and the shop has to take input
                // again at once.
                EXPECT_TRUE(dialogTexts().empty());
                EXPECT_TRUE(s->enabled);
            }
            // A buy is saved whole at once; a refused one saves nothing.
            EXPECT_EQ(saveSets, c.quest ? RecordingSaves::Sets{RecordingSaves::whole()} : RecordingSaves::Sets{});
            control->removeModel(models::kShop);
        }
}

// Services that find room in the bag but hand out no item, so that a paid
// piece never arrives; the messages are kept.
struct NoItemGameplay : FakeGameplay {
    // Keeps only the first line of each message and opens no box, so the test can compare the
    // exact list of messages.
    void openDialog(int, const std::string& line1, const std::string&) override { dialogs.push_back(line1); }
    std::vector<std::string> dialogs;
};

// A paid piece that never reaches the bag costs nothing: the price goes back
// in the currency it was paid in, and the bag-full message says why.
TEST_F(ShopScreenTest, APieceThatNeverArrivesIsPaidBackInItsCurrency) {
    constexpr int kSword = 1;
    struct Case {
        const char* name;
        int om, og, money, gold;
    } cases[] = {
        {"paid in xu", 400, 0, 450, 10},
        {"paid in gold", 0, 500, 10, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        price(kSword, c.om, c.og);
        character().money = c.money;
        character().gold = c.gold;
        shop* s = open<shop>(models::kShop, entry(kSword)->type);
        ASSERT_TRUE(s);
        NoItemGameplay none;
        s->setDelegate(&none);
        press(s, kSword, 1);
        s->setDelegate(control.get());
        // Checking both balances shows that the refund used the right currency. Returning 400 xu
        // as gold would leave 50 and 410 instead of 450 and 10.
        EXPECT_EQ(character().money, c.money);
        EXPECT_EQ(character().gold, c.gold);
        EXPECT_EQ(owned(kSword), 0);
        // The text reads t66 here because it comes from the fake services; the real control gives
        // the same message as "text 66".
        EXPECT_EQ(none.dialogs, std::vector<std::string>{"t66"});
        control->removeModel(models::kShop);
    }
}

TEST_F(ShopScreenTest, ABuyGatesEveryCellAgainstWhatIsLeft) {
    character().money = 1000;
    character().gold = 600;
    price(1, 0, 500);
    price(2, 0, 600);
    price(4, 400, 0);
    price(5, 700, 0);
    price(9, 500, 0);
    shop* s = open<shop>(models::kShop, 1);
    ASSERT_TRUE(s);
    // Every price is within the starting funds, with entry 2 costing exactly the 600 gold held, so
    // any cell that greys later does so because of the purchase.
    for (int id : {1, 2, 4, 5, 9}) EXPECT_TRUE(buyable(s->cell(id))) << id;

    press(s, 4, 1);  // 600 xu left
    EXPECT_EQ(character().money, 600);
    control->removeChildByTag(100, true);
    control->removeChildByTag(300, true);
    // A disabled shop greys its cells whatever they cost, so it has to be enabled before the price
    // checks mean anything.
    s->setEnable(true);
    EXPECT_TRUE(buyable(s->cell(4)));
    EXPECT_FALSE(buyable(s->cell(5)));  // 700 xu
    EXPECT_TRUE(buyable(s->cell(9)));
    // The flag and the button are checked separately, since the button also follows the shop's
    // enabled state.
    EXPECT_FALSE(s->cell(5)->active);
    EXPECT_TRUE(buyable(s->cell(1)));  // gold cells unchanged
    EXPECT_TRUE(buyable(s->cell(2)));

    // A disabled shop greys everything; enabling brings back only what can be paid.
    s->setEnable(false);
    EXPECT_FALSE(buyable(s->cell(4)));
    s->setEnable(true);
    EXPECT_TRUE(buyable(s->cell(4)));
    // Enabling must apply the price rule again: 600 xu still pays for entry 4 at 400 but not for
    // entry 5 at 700.
    EXPECT_FALSE(buyable(s->cell(5)));
}

TEST_F(ShopScreenTest, ClosingThePopupOnlyEnablesTheShopAgain) {
    character().gold = 10000;
    shop* s = open<shop>(models::kShop, 1);
    ASSERT_TRUE(s);
    press(s, 1, 0);
    EXPECT_FALSE(s->childByTag(ItemOpenView::kPopupTag));
    EXPECT_TRUE(s->enabled);
    EXPECT_EQ(character().gold, 10000);
    EXPECT_EQ(owned(1), 0);
    EXPECT_TRUE(dialogTexts().empty());
    // One click in total, so the closing answer adds none.
    EXPECT_EQ(clicks(), clicks0 + 1);  // the buy button's

    // While the popup stands only its answer acts: another buy press is ignored.
    s->actionDelegate(shop::kBuyCode, 1);
    const int clicksWithPopup = clicks();
    s->actionDelegate(shop::kBuyCode, 2);
    EXPECT_EQ(clicks(), clicksWithPopup);
    // The second press must not replace the chosen entry, or the answer to the popup on show would
    // buy entry 2 instead of entry 1.
    EXPECT_EQ(s->currentEntry(), entry(1));
    EXPECT_EQ(dynamic_cast<ItemOpenView*>(s->childByTag(ItemOpenView::kPopupTag))->entry, entry(1));
}

TEST_F(ShopScreenTest, TheBackKeyClosesToTheCityOnlyOnceTheMaskIsGoneAndNoPopupStands) {
    shop* s = open<shop>(models::kShop, 8);
    ASSERT_TRUE(s);
    // Sent straight after opening, while the mask is still up, so the shop must stay.
    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(control->childByTag(models::kShop));
    wait(0.6);
    s->actionDelegate(shop::kBuyCode, 51);
    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(control->childByTag(models::kShop));
    // Once the popup is answered nothing blocks the key, and the same press that was ignored twice
    // now closes the shop.
    s->actionDelegate(ItemOpenView::kAnswerCode, 0);
    eng::Stage::get().keyReleased(6);
    EXPECT_FALSE(control->childByTag(models::kShop));
    ASSERT_TRUE(probe(models::kCity));
}

// The whole road by taps on the window: the cell's button, then the popup's Buy.
TEST_F(ShopScreenTest, TapsBuyAPiece) {
    character().gold = 700;
    price(2, 0, 600);
    shop* s = open<shop>(models::kShop, 1);
    ASSERT_TRUE(s);
    wait(0.6);
    auto tap = [](eng::Node* n) {
        // The middle of the node is converted to world coordinates, so the tap goes through the
        // real hit test instead of calling the button.
        eng::Stage::get().tap(n->toWorld({n->contentSize().w / 2, n->contentSize().h / 2}));
    };
    tap(s->cell(2)->button.get());
    auto* popup = dynamic_cast<ItemOpenView*>(s->childByTag(ItemOpenView::kPopupTag));
    ASSERT_TRUE(popup);
    // The popup gets the same pause as the shop had after opening before it is tapped.
    wait(0.6);
    // The answer removes the popup, so its pointer must not be used after this tap.
    tap(popup->buyButton);
    EXPECT_EQ(character().gold, 100);
    EXPECT_EQ(owned(2), 1);
    // The 100 gold left no longer covers the price of 600, so the same cell has to grey.
    EXPECT_FALSE(buyable(s->cell(2)));
}

}  // namespace
