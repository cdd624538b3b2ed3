/*
 * Walks from the real city to the roster and to the summoning screen, and checks on each way that
 * one screen has replaced the other. The shop alone stays a probe, so the city's own callbacks do
 * the switching. The city is looked up afresh after each return, because the earlier pointer
 * belongs to a model that has since been removed.
 */
#include "bases/city/citymain.h"
#include "heroes/screens/HeroScreensFixture.h"
#include "heroes/screens/heroopen.h"
#include "heroes/screens/herolist.h"

namespace {

// The real city in front of the two screens.
class HeroScreensRoadTest : public HeroScreensTest {
protected:
    std::vector<int> probes() const override { return {models::kShop}; }
    citymain* city() {
        // The cast gives null when the city is absent, so the callers test the result.
        wait(0.6);
        return dynamic_cast<citymain*>(control->childByTag(models::kCity));
    }
};

TEST_F(HeroScreensRoadTest, TheCityLeadsToTheRosterAndTheSummoningScreenAndTheyCloseBackToIt) {
    data().setName("Roamer");  // named: the city asks for no name
    control->addModel(models::kCity, 0);
    citymain* c = city();
    ASSERT_TRUE(c);
    c->menuAtkHeroCallback(nullptr);
    auto* roster = dynamic_cast<herolist*>(control->childByTag(models::kHeroList));
    ASSERT_TRUE(roster);
    EXPECT_FALSE(control->childByTag(models::kCity));
    EXPECT_EQ(roster->currentHero(), main);
    wait(0.6);
    back();
    EXPECT_FALSE(control->childByTag(models::kHeroList));

    c = city();
    ASSERT_TRUE(c);
    c->actionDelegate(90, 1);  // the summoning service character's bubble
    auto* summon = dynamic_cast<heroopen*>(control->childByTag(models::kSummon));
    ASSERT_TRUE(summon);
    EXPECT_FALSE(control->childByTag(models::kCity));
    summon->closeButton()->activate();
    EXPECT_FALSE(control->childByTag(models::kSummon));
    EXPECT_TRUE(city());
}

}  // namespace
