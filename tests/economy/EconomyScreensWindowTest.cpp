/*
 * Sets up player data, opens four economy screens in a window and has a picture of each taken by
 * shoot. The tests assert only that the items and screens exist; what a picture shows is not
 * compared here. Items and player values are put in place before the screen opens, and the card
 * and forge tests then send it actions.
 */
#include "economy/loren.h"
#include "economy/openquest.h"
#include "economy/openvip.h"
#include "economy/shop.h"
#include "frame/ScreenWindowFixture.h"

namespace {

using EconomyScreensWindowTest = ScreenWindowTest<ScreenTest>;

TEST_F(EconomyScreensWindowTest, TheVipCardScreenWithAnActiveCard) {
    eng::Ptr<ItemObject> card = control->getItem(player().itemCatalogue.atInt(53));  // card 54
    ASSERT_TRUE(card);
    card->count = 2;
    player().ownedItems.push(card.get());
    eng::Ptr<ItemObject> other = control->getItem(player().itemCatalogue.atInt(51));  // card 52
    ASSERT_TRUE(other);
    player().ownedItems.push(other.get());
    openvip* screen = open<openvip>(10);
    ASSERT_TRUE(screen);
    // Here 54 is the item's id, the catalogue index 53 plus one.
    screen->actionDelegate(openvip::kUseCode, 54);
    // Both children hang on the control itself and would otherwise stay in the picture.
    control->removeChildByTag(100, true);
    control->removeChildByTag(300, true);
    shoot("vip.png");
}

TEST_F(EconomyScreensWindowTest, TheQuestScreen) {
    // Gives three row states: quest 0 done and collected, quest 1 done only, the rest open.
    for (int i = 0; i < player().quests.count(); ++i) player().quests.atInt(i)->isok = i < 2;
    player().quests.atInt(0)->isget = true;
    ASSERT_TRUE(open<openquest>(11));
    shoot("quests.png");
}

TEST_F(EconomyScreensWindowTest, TheShopOnItsFirstTab) {
    player().currentData->money = 900;
    player().currentData->gold = 1200;
    ASSERT_TRUE(open<shop>(7, 1));
    shoot("shop.png");
}

TEST_F(EconomyScreensWindowTest, TheForgeWithAPieceAndTwoGems) {
    player().ownedItems.clear();
    auto own = [&](int id, int cell, int count) {
        eng::Ptr<ItemObject> it = control->getItem(player().itemCatalogue.atInt(id - 1));
        EXPECT_TRUE(it);
        if (!it) return static_cast<ItemObject*>(nullptr);
        it->indexbag = cell;
        it->count = count;
        player().ownedItems.push(it.get());
        return it.get();
    };
    ItemObject* sword = own(3, 0, 1);
    ItemObject* gems = own(43, 1, 3);
    own(21, 2, 1);
    own(101, 3, 5);
    own(110, 4, 2);
    ASSERT_TRUE(sword && gems);
    sword->addition = 2;
    loren* forge = open<loren>(8);
    ASSERT_TRUE(forge);
    wait(0.6);
    // The gem stack is listed twice, so two of its three pieces go in.
    for (ItemObject* it : {sword, gems, gems}) {
        forge->actionDelegate(loren::kTapCode, it->itid);
        forge->actionDelegate(loren::kTapCode, loren::kPutIn);
        wait(0.6);
    }
    shoot("forge.png");
}

}  // namespace
