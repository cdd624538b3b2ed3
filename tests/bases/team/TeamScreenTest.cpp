/*
 * Tests the team screen that stands between the city and a battle: its reward slots, the timed run
 * from pressing fight to the battle, and closing back to the city. openTeam() sets the player's
 * mode and level before it opens the screen, and probes for the city and battle models show which
 * one was opened next. The fight test stops the clock twice, once while the curtain still covers
 * the screen and once after the last step, to prove that saving comes before the battle.
 */
#include <pugixml.hpp>

#include "bases/home/HomeFixture.h"
#include "bases/team/team.h"

namespace {
// Time to wait after opening before a test picks from the lists or closes the screen.
constexpr double kMask = 0.6;
// The curtain calls back 2.5 s after it closes; each bar step takes 0.3 s.
constexpr double kThroughStep4 = 2.5 + 5 * 0.3 - 0.15;
// This is 4.6 s, against 3.85 s for the mark above, which falls halfway between two bar steps so
// that small timing differences don't matter.
constexpr double kAllSteps = 2.5 + 7 * 0.3;

// Counts exact matches over the whole log, not only lines added since the last call, so the totals
// grow from 5 to 6.
int countLines(const std::string& s) {
    int n = 0;
    for (const std::string& l : eng::logger().lines()) n += l == s;
    return n;
}
}  // namespace

class TeamTest : public HomeTest {
protected:
    std::vector<int> probes() const override { return {models::kCity, models::kBattle}; }
    team* openTeam(int mode, int levelIndex = 0) {
        player().battleMode = mode;
        player().battleLevelIndex = levelIndex;
        return open<team>(12);
    }
    static std::vector<std::string> slotIcons(team* t) {
        // Slots are tags 0..5; their icons stand on the slots' places.
        std::vector<std::string> out;
        for (int tag = 0; tag <= 5; ++tag) {
            auto* slot = dynamic_cast<eng::Sprite*>(t->childByTag(tag));
            // A tag from 0 to 5 counts as a slot only if its sprite has the slot frame; without
            // slots the result is empty, as mode 2 expects.
            if (!slot || slot->frameName() != "mvitem5.png") continue;
            for (const auto& c : t->children())
                if (auto* s = dynamic_cast<eng::Sprite*>(c.get());
                    s && s != slot && c->tag() == eng::kNoTag && c->position() == slot->position() && c->localZ() == 5)
                    out.push_back(s->frameName());
        }
        return out;
    }
};

TEST_F(TeamTest, RewardSlotsOnlyForACampaignFight) {
    LevelObject* level = player().levels.atInt(1);
    // A zero item shows as gold, as the second slot does here, and the sixth slot shows gold
    // although only five items are set.
    level->it1 = 7, level->it2 = 0, level->it3 = 20, level->it4 = 41, level->it5 = 101;
    struct Case { int mode; std::vector<std::string> icons; };
    const Case cases[] = {
        {0, {"itemicon7.png", "mvgold.png", "itemicon20.png", "itemicon41.png", "itemicon101.png", "mvgold.png"}},
        {2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        team* t = openTeam(c.mode, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(slotIcons(t), c.icons);
        control->removeModel(models::kTeam);
    }
}

TEST_F(TeamTest, FightRunsTheStepsOnceInOrderAndSavesTeamAndFoodBeforeTheBattle) {
    control->setSaveFiles(std::make_unique<SaveFiles>());
    clearTeam();
    HeroObject* joiner = giveHero(5, 0, 12);
    // The meal times lie 900 s ahead, so the picked rice goes uneaten and must return to the bag.
    joiner->timerice = joiner->timewater = eng::clock().unixSeconds() + 900;  // not hungry: the rice stays
    dropOwned(110);
    ItemObject* rice = giveItem(110, 4);
    team* t = openTeam(0);
    wait(kMask);
    pick(t, t->dragonList, 50, rowOf(t->dragonList, joiner->hoid));
    pick(t, t->foodList, 60, rowOf(t->foodList, rice->itid));
    // Picking moves the hero to status 4 and takes one rice out of the bag, 4 to 3. Without both,
    // the save checks below would prove nothing.
    ASSERT_EQ(joiner->status, 4);
    ASSERT_EQ(rice->count, 3);

    t->menuFightCallback(nullptr);
    t->menuCloseCallback(nullptr);  // disabled by the fight: nothing
    EXPECT_EQ(probe(models::kCity), nullptr);
    wait(kThroughStep4);
    ASSERT_NE(control->childByTag(models::kTeam), nullptr) << "still under the curtain";
    EXPECT_EQ(probe(models::kBattle), nullptr);
    EXPECT_EQ(countLines("------load team"), 5);

    const int id = player().currentData->id;
    pugi::xml_document heroes = parse(SaveFiles::heroFile(id));
    bool saved = false;
    for (pugi::xml_node row : heroes.first_child().children("a"))
        if (row.attribute("hoid").as_int() == joiner->hoid)
            saved = row.attribute("status").as_int() == 4 && row.attribute("timerice").as_uint() == joiner->timerice;
    EXPECT_TRUE(saved) << "the new team member and its meal time are on disk";
    pugi::xml_document items = parse(SaveFiles::itemFile(id));
    // Stays -1 if the file has no row for the rice, which tells a missing item from a count of 0.
    int riceOnDisk = -1;
    for (pugi::xml_node row : items.first_child().children("a"))
        if (row.attribute("itid").as_int() == rice->itid) riceOnDisk = row.attribute("count").as_int();
    EXPECT_EQ(riceOnDisk, 4) << "the uneaten rice went back to the bag before the save";

    // Waits the remaining 0.75 s, up to 4.6 s after the fight began.
    wait(kAllSteps - kThroughStep4);
    EXPECT_EQ(countLines("------load team"), 6);
    EXPECT_EQ(control->childByTag(models::kTeam), nullptr);
    EXPECT_NE(probe(models::kBattle), nullptr);
    // Still 4: the rice was given back once, and the later steps did not add it again.
    EXPECT_EQ(rice->count, 4);
    EXPECT_EQ(probe(models::kCity), nullptr);
}

TEST_F(TeamTest, CloseLeavesOnlyTheCity) {
    team* t = openTeam(0);
    wait(kMask);
    t->menuCloseCallback(nullptr);
    EXPECT_EQ(control->childByTag(models::kTeam), nullptr);
    EXPECT_NE(probe(models::kCity), nullptr);
    // Counts every remaining screen, so a leftover of some other kind fails the test too.
    int screens = 0;
    // The fixture's loading screen (model 0) aside.
    for (const auto& c : control->children()) screens += dynamic_cast<GameLayer*>(c.get()) && c->tag() != 0 ? 1 : 0;
    EXPECT_EQ(screens, 1);
}
