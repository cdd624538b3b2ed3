/*
 * Uses a VIP card through its screen, opens a battle and compares unit stats with the heroes' own,
 * then puts the card back and compares again. The choice is held in the character's vip and vip1,
 * which outlast the screen. Each screen or battle model is therefore removed before the next one
 * opens.
 */
#include "battle/BattleFixture.h"
#include "battle/field/MapClassPlay.h"
#include "economy/openvip.h"

namespace {

// A card used on the VIP screen is what the next battle hands the character
// and every guard-post hero; a card put back gives nobody anything.
TEST_F(BattleTest, TheCardUsedOnTheVipScreenReachesTheNextBattle) {
    DataObject& character = *player().currentData;
    character.vip = 0;
    character.vip1 = 0;
    ItemObject* card = player().ownedItems.back();
    ASSERT_EQ(card->itid, kCardItid);
    card->count = 1;
    // Cell 0 means the card lies in the bag; a card in use has -1 here.
    card->indexbag = 0;

    control->addModel(models::kVip, 0);
    auto* screen = dynamic_cast<openvip*>(control->childByTag(models::kVip));
    ASSERT_TRUE(screen);
    screen->actionDelegate(openvip::kUseCode, kCardId);
    ASSERT_EQ(character.vip, kCardItid);
    EXPECT_EQ(character.vip1, kCardId - 50);
    // Children 100 and 300, the message and the quest notice, hang on control and not on the
    // screen, so removing the model alone is not relied on to clear them.
    control->removeChildByTag(100, true);
    control->removeChildByTag(300, true);
    control->removeModel(models::kVip);

    play* b = openBattle();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->battlefield->mainUnit->upc1, mainHero->upc1 + card->upc1);
    EXPECT_EQ(b->battlefield->mainUnit->upc3, mainHero->upc3 + card->upc3);
    EXPECT_EQ(b->battlefield->heroUnits.atInt(1)->upc1, fedHero->upc1 + card->upc1);
    control->removeModel(models::kBattle);

    control->addModel(models::kVip, 0);
    screen = dynamic_cast<openvip*>(control->childByTag(models::kVip));
    ASSERT_TRUE(screen);
    screen->activeSlot()->activate();
    EXPECT_EQ(character.vip, 0);
    control->removeModel(models::kVip);

    b = openBattle();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->battlefield->mainUnit->upc1, mainHero->upc1);
    EXPECT_EQ(b->battlefield->heroUnits.atInt(1)->upc1, fedHero->upc1);
}

}  // namespace
