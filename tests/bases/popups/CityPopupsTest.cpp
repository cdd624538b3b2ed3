/*
 * Drives three popups (an item picker, a gold exchange and a gift egg) under the fixture's root
 * and checks the answers they send and the data they change. In each fixture, open() sets the
 * owner and the player before the popup joins the root, then waits 0.5 s so that the panel has
 * sprung open before a test touches it. The tag given to addChild (88, 333 or 335) comes back as
 * the code of the popup's answers; only a top-up answers with 200 instead. The value beside it is
 * the outcome, and closing sends 0 once the panel has sunk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "bases/PopupFixture.h"
#include "bases/popups/OpenGift.h"
#include "bases/popups/OpenSelectItem.h"
#include "bases/popups/OpenSilver.h"
#include "bases/popups/SpringPanel.h"
#include "frame/widgets/ControlObject.h"

namespace {

using Answers = std::vector<std::pair<int, int>>;

class ItemPickerTest : public PopupTest {
protected:
    // The raw pointer stays usable after the local Ptr is gone because the root holds the popup as
    // its child.
    OpenSelectItem* open() {
        eng::Ptr<OpenSelectItem> p = OpenSelectItem::create();
        p->setDelegate(&owner);
        p->setPlayer(&player);
        root->addChild(p, 500, 88);
        wait(0.5);
        return p.get();
    }
};

TEST_F(ItemPickerTest, ListsOnlyConsumablesSixToARowEachAnsweringItsOwnItid) {
    // Entries are numbered from 1 in the order they are added, so entry 1 has type 3 and entries 2
    // and 3 have type 10, the type the picker lists. The first argument of own() is that number,
    // the second the itid the answer must carry.
    catalogue({3, 10, 10});
    own(2, 501);
    own(1, 900);  // equipment: not offered
    for (int i = 1; i < 6; ++i) own(3, 501 + i);
    own(2, 507);  // the same consumable a second time: a cell of its own
    own(99, 950); // names no catalogue entry: left out
    OpenSelectItem* picker = open();

    // Stops here on a wrong count, since the loop below indexes seven cells. The skipped 900 and
    // 950 leave no gap: the cells run from 501 to 507 in the order the items were added.
    ASSERT_EQ(picker->cells.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ControlObject* c = picker->cells[i];
        EXPECT_EQ(c->value1, 501 + i) << "cell " << i;
        EXPECT_EQ(c->tag(), i + 1) << "cell " << i;
    }
    // Columns are 60 apart, so the sixth cell stands at 50 + 5 * 60 = 350; the seventh starts a
    // new row at x 50, 60 lower.
    EXPECT_EQ(picker->cells[0]->position(), eng::Vec2(50, 300));
    EXPECT_EQ(picker->cells[5]->position(), eng::Vec2(350, 300));
    EXPECT_EQ(picker->cells[6]->position(), eng::Vec2(50, 240));
    EXPECT_FLOAT_EQ(picker->cells[6]->scale(), 0.7f);
    // The icon follows the catalogue entry (2), while the answer below carries the itid (507).
    EXPECT_EQ(picker->cells[6]->icon->frameName(), "itemicon2.png");
    EXPECT_EQ(labelText(picker->parts.panel, OpenSelectItem::kEmptyLabelTag), "<none>");
    EXPECT_EQ(picker->parts.panel->position(), eng::Vec2(400, 240)) << "the panel has sprung open";

    picker->cells[6]->activate();
    EXPECT_EQ(owner.answers, (Answers{{88, 507}}));
}

TEST_F(ItemPickerTest, EmptyPickerShowsItsLineAndClosesWithZeroAfterSinking) {
    catalogue({10});
    own(1, 5, 0);
    // Clearing the list after own() leaves the player with no items at all, although the catalogue
    // still has a consumable.
    player.ownedItems.clear();
    OpenSelectItem* picker = open();
    EXPECT_TRUE(picker->cells.empty());
    EXPECT_EQ(labelText(picker->parts.panel, OpenSelectItem::kEmptyLabelTag), "t170");

    // Forgets the host calls made while opening, so that the list checked below holds only what
    // closing causes.
    hostCalls().clear();
    picker->menuCloseCallback(nullptr);
    EXPECT_FALSE(menuOf(picker->parts.panel, spring::kMenuTag)->enabled());
    wait(0.2);
    EXPECT_TRUE(owner.answers.empty()) << "answers only once the panel has gone";
    // With the 0.2 s above this makes 0.6 s, enough for the panel to sink to y -240 and for the
    // answer to follow.
    wait(0.4);
    EXPECT_EQ(owner.answers, (Answers{{88, 0}}));
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"removeAds"});
    EXPECT_EQ(picker->parts.panel->position(), eng::Vec2(400, -240));
}

class GoldExchangeTest : public PopupTest {
protected:
    OpenSilver* open() {
        eng::Ptr<OpenSilver> p = OpenSilver::create();
        p->setDelegate(&owner);
        p->setPlayer(&player);
        root->addChild(p, 500, 333);
        wait(0.5);
        return p.get();
    }
};

TEST_F(GoldExchangeTest, OptionsPricesAndGoldCaps) {
    struct Case {
        const char* name;
        int money, gold, option;
        bool exchangeable;
        int hintBefore;  // text id shown once the option is chosen
        int moneyAfter, goldAfter;
        int hintAfter;
    };
    // The rows give the rates: 350 buys 1000 gold, 580 buys 2000 (600 leaves 20) and 740 buys
    // 4000. The cap looks at the gold held before the exchange, so 999999 may still grow to
    // 1000999 while 1000000 is refused with text 61. Afterwards the hint turns to 122 when the new
    // total is large: 10500 gets it, 9000 keeps 121.
    const Case cases[] = {
        {"exactly the price", 350, 0, 1, true, 119, 0, 1000, 119},
        {"one short", 349, 0, 1, false, 119, 349, 0, 119},
        {"second rate", 600, 0, 2, true, 120, 20, 2000, 120},
        {"third rate", 740, 5000, 3, true, 121, 0, 9000, 121},
        {"gold at the cap", 1000, 999999, 1, true, 119, 650, 1000999, 122},
        {"gold past the cap", 1000, 1000000, 1, false, 61, 1000, 1000000, 61},
        {"past plenty of gold after it", 350, 9500, 1, true, 119, 0, 10500, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner is shared by all rows, so answers from the row before must go first.
        owner.answers.clear();
        data().money = c.money;
        data().gold = c.gold;
        OpenSilver* ex = open();
        EXPECT_FALSE(ex->exchangeItem->enabled()) << "nothing chosen yet";
        ex->optionItems[c.option - 1]->activate();
        EXPECT_EQ(ex->chosen, c.option);
        // Only the chosen option is switched off; the other two stay on so that the player can
        // change the choice.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ex->optionItems[k]->enabled(), k != c.option - 1) << "option " << k + 1;
        EXPECT_EQ(labelText(ex->parts.panel, OpenSilver::kHintTag), "t" + std::to_string(c.hintBefore));
        EXPECT_EQ(ex->exchangeItem->enabled(), c.exchangeable);

        // In the refused rows this presses a disabled item, which must leave money, gold and
        // answers as they were.
        ex->exchangeItem->activate();
        EXPECT_EQ(data().money, c.moneyAfter);
        EXPECT_EQ(data().gold, c.goldAfter);
        EXPECT_EQ(labelText(ex->parts.panel, OpenSilver::kHintTag), "t" + std::to_string(c.hintAfter));
        if (c.exchangeable) {
            EXPECT_EQ(owner.answers, (Answers{{333, OpenSilver::kOptions[c.option - 1].gold}}));
            EXPECT_FALSE(menuOf(ex->parts.panel, spring::kMenuTag)->enabled()) << "stays off until removed";
            EXPECT_FALSE(ex->exchangeItem->enabled());
        } else {
            EXPECT_TRUE(owner.answers.empty());
        }
        // An exchange leaves the popup in place with its menu off, so the test removes it before
        // the next row opens another.
        ex->removeFromParent();
    }
}

TEST_F(GoldExchangeTest, TopUpAndCloseAnswers) {
    OpenSilver* ex = open();
    // The answer is expected with no wait in between: a top-up doesn't sink the panel first, as
    // closing does.
    ex->topUpItem->activate();
    EXPECT_EQ(owner.answers, (Answers{{200, 1}}));
    EXPECT_FALSE(menuOf(ex->parts.panel, spring::kMenuTag)->enabled());
    owner.answers.clear();
    // Calling the callback directly gets past the menu that the top-up has just switched off.
    ex->menuCloseCallback(nullptr);
    wait(0.5);
    EXPECT_EQ(owner.answers, (Answers{{333, 0}}));
}

class GiftEggTest : public PopupTest {
protected:
    OpenGift* open() {
        eng::Ptr<OpenGift> p = OpenGift::create();
        p->setDelegate(&owner);
        p->setPlayer(&player);
        p->openGift(1);
        root->addChild(p, 1000, 335);
        wait(0.5);
        return p.get();
    }
};

TEST_F(GiftEggTest, RewardDraws) {
    struct Case {
        const char* name;
        bool ownsGem;
        std::vector<float> draws;
        int goldGained;
        int gemsAfter;  // count of the owned gem
        std::string line;
        std::string picture;
    };
    // The first draw picks the kind: 0.69 still gives gold, 0.7 gives the gem. The second sets the
    // amount as 5 plus the whole part of ten times the draw, so 0.99 gives 5 + 9 = 14. An owned
    // gem needs one draw only; without one, the gem draw falls back to gold and takes a second,
    // where 0.5 gives 10.
    const std::vector<Case> cases = {
        {"gold, lowest", true, {0.0f, 0.0f}, 5, 3, "t141 5", "mvgold.png"},
        {"gold, highest", true, {0.69f, 0.99f}, 14, 3, "t141 14", "mvgold.png"},
        {"gem owned", true, {0.7f}, 0, 4, "t141 1 item41", "itemicon41.png"},
        {"gem not owned: gold instead", false, {0.9f, 0.5f}, 10, 0, "t141 10", "mvgold.png"},
    };
    // Index 40 is entry 41, the one of type 7. The same number appears in own(41, ...), in
    // "item41" and in the picture's name.
    std::vector<int> types(41, 1);
    types[40] = 7;
    for (int t : types) catalogue({t});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.ownedItems.clear();
        ItemObject* gem = c.ownsGem ? own(41, 77, 3) : nullptr;
        data().gold = 100;
        OpenGift* gift = open();
        for (float d : c.draws) random->push(d);
        gift->openItem->activate();
        EXPECT_FALSE(menuOf(gift->parts.panel, spring::kMenuTag)->enabled()) << "off while it opens";
        wait(1.1);
        // An empty queue shows that the egg used up the draws prepared for this row.
        EXPECT_EQ(random->queued(), 0u);
        EXPECT_EQ(data().gold, 100 + c.goldGained);
        if (gem) {
            EXPECT_EQ(gem->count, c.gemsAfter);
        }
        EXPECT_EQ(labelText(gift->parts.panel, OpenGift::kRewardLabelTag), c.line);
        auto* picture = dynamic_cast<eng::Sprite*>(gift->parts.panel->childByTag(OpenGift::kPictureTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->frameName(), c.picture);
        EXPECT_EQ(gift->parts.panel->childByTag(OpenGift::kSpinnerTag)->className(), "Sprite") << "the frame";
        EXPECT_TRUE(menuOf(gift->parts.panel, spring::kMenuTag)->enabled());
        EXPECT_FALSE(gift->openItem->enabled()) << "the egg opens once";
        EXPECT_EQ(owner.answers, (Answers{{335, 1}})) << "opened, with the reward in place";
        gift->menuCloseCallback(nullptr);
        wait(0.5);
        // One popup answers twice: 1 when the egg has opened, 0 when the player closes it.
        EXPECT_EQ(owner.answers, (Answers{{335, 1}, {335, 0}}));
        owner.answers.clear();
        gift->removeFromParent();
    }
}

// Gold and the gem count come from the save files: at the top of the int
// range an egg's reward leaves them there.
TEST_F(GiftEggTest, RewardsStopAtTheTopOfTheRange) {
    std::vector<int> types(41, 1);
    types[40] = 7;
    for (int t : types) catalogue({t});
    struct Case { const char* name; bool ownsGem; float draw; };
    // The gold pass would add 5 to INT_MAX and the gem pass 1, and either sum would overflow a
    // signed int. Gold starts at the top in both passes, so it must stay there even when the draw
    // picks the gem.
    for (const Case& c : {Case{"gold", false, 0.0f}, Case{"gem", true, 0.7f}}) {
        SCOPED_TRACE(c.name);
        player.ownedItems.clear();
        ItemObject* gem = c.ownsGem ? own(41, 77, INT_MAX) : nullptr;
        data().gold = INT_MAX;
        OpenGift* gift = open();
        // A gold reward needs the second draw for its amount; the queue's length isn't checked
        // here, so one left over does no harm.
        random->push({c.draw, 0.0f});
        gift->openItem->activate();
        wait(1.1);
        EXPECT_EQ(data().gold, INT_MAX);
        if (gem) {
            EXPECT_EQ(gem->count, INT_MAX);
        }
        gift->removeFromParent();
    }
}

}  // namespace
