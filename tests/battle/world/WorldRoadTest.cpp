#include <gtest/gtest.h>

#include "bases/city/citymain.h"
#include "bases/popups/OpenName.h"
#include "battle/world/MapClassWorld.h"
#include "battle/world/OpenWorld.h"
#include "battle/world/mapworld.h"
#include "engine/Menu.h"
#include "frame/StartupFixture.h"
#include "frame/records/WorldObject.h"
#include "frame/widgets/ControlObject.h"

namespace {

// The real game, headless: a new character goes from the city into a world
// through the world list, fights there for a while and comes back with the
// close button.
class WorldRoadTest : public StartupTest {
protected:
    void startCity() {
        launchToTitle();
        tap(500, 180);
        wait(kPopInSeconds);
        ASSERT_NE(screen(models::kCreateChar), nullptr);
        tap(400, 100);
        ASSERT_EQ(control->currentModel, models::kCity);
        wait(0.6);
        ASSERT_NE(city(), nullptr);
        auto* name = dynamic_cast<OpenName*>(city()->childByTag(citymain::kNameTag));
        ASSERT_NE(name, nullptr);
        name->menuCloseCallback(nullptr);
        wait(0.5);
    }
    citymain* city() const { return dynamic_cast<citymain*>(screen(models::kCity)); }
    mapworld* world() const { return dynamic_cast<mapworld*>(screen(models::kWorldBattle)); }
};

TEST_F(WorldRoadTest, FromTheCityIntoAWorldAndBackWithTheCloseButton) {
    startCity();
    ASSERT_TRUE(city()->enabled);
    city()->menuAtkMapCallback(nullptr);
    auto* list = dynamic_cast<OpenWorld*>(city()->childByTag(OpenWorld::kAnswerCode));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->worldButtons.size(), 2u);
    // From the city the home carries the house.
    auto* home = dynamic_cast<eng::Sprite*>(list->worldButtons[0]->normalImage());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->frameName(), "home.png");

    eng::Stage::get().tapNode(list->worldButtons[1]);
    wait(0.05);
    ASSERT_NE(world(), nullptr);
    EXPECT_EQ(city(), nullptr);
    EXPECT_EQ(world()->world(), player().worlds.atInt(1));

    // Past the fade, then a few seconds of the fight.
    wait(0.6);
    EXPECT_GE(world()->field()->heroUnits.count(), 4);
    wait(3.0);
    ASSERT_NE(world(), nullptr) << "a new character does not fall in three seconds";
    EXPECT_FALSE(world()->field()->foeUnits.empty());
    for (MonterObject* m : world()->field()->foeUnits) {
        EXPECT_GE(m->lv, player().worlds.atInt(1)->lvr);
        EXPECT_LE(m->lv, player().worlds.atInt(1)->lvr + 4);
    }

    tap(760, 440);  // close
    wait(0.05);
    EXPECT_EQ(world(), nullptr);
    ASSERT_NE(city(), nullptr);
    EXPECT_EQ(control->currentModel, models::kCity);
}

}  // namespace
