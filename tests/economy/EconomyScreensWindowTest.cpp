#include "economy/openquest.h"
#include "economy/openvip.h"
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
    screen->actionDelegate(openvip::kUseCode, 54);
    control->removeChildByTag(100, true);
    control->removeChildByTag(300, true);
    shoot("vip.png");
}

TEST_F(EconomyScreensWindowTest, TheQuestScreen) {
    for (int i = 0; i < player().quests.count(); ++i) player().quests.atInt(i)->isok = i < 2;
    player().quests.atInt(0)->isget = true;
    ASSERT_TRUE(open<openquest>(11));
    shoot("quests.png");
}

}  // namespace
