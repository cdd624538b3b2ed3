/*
 * Checks the stat panel: one row per stat above 0, the hero type, and four buttons that spend
 * potential points. The points left are the hero's level less the sum of km1 to km4. A press takes
 * one number from the scripted random source, changes the hero, refreshes the panel and then
 * reports to the owner. Expected texts such as t7 stand for entry 7 of the text table.
 */
#include <string>
#include <vector>

#include "heroes/HeroPanelHarness.h"
#include "heroes/panels/HeroInfo.h"

namespace {

class HeroInfoTest : public HeroPanelHarness {
protected:
    HeroInfo* open(HeroObject* h) { return openPanel<HeroInfo>(h); }
    // Lists the stat numbers of the rows from top to bottom.
    static std::vector<int> rows(HeroInfo* p) {
        std::vector<int> ks;
        for (AppObject* r : p->statList->items) ks.push_back(r->value);
        return ks;
    }
    // Returns a marker for a missing row, so that it cannot be mistaken for a row with an empty
    // value.
    static std::string valueOf(HeroInfo* p, int k) {
        for (AppObject* r : p->statList->items)
            if (r->value == k) return textOf(r, HeroInfo::kStatValueTag);
        return "<no row>";
    }
    // Not the opposite of allEnabled(): a mix of live and dead buttons fails both.
    static bool allDisabled(HeroInfo* p) {
        for (ControlObject* b : p->buttons)
            if (b->enabled()) return false;
        return true;
    }
    static bool allEnabled(HeroInfo* p) {
        for (ControlObject* b : p->buttons)
            if (!b->enabled()) return false;
        return true;
    }
};

TEST_F(HeroInfoTest, ShowsTheTypeOneRowPerStatTheHeroHasAndThePointsLeft) {
    // Level 6 with 2 + 1 points spent leaves 3. Type 4 is named by text 54, and stat 1 by text 41.
    HeroObject* h = ownHero(3, 6);  // type 4
    h->km2 = 2;
    h->km4 = 1;
    HeroInfo* p = open(h);
    EXPECT_EQ(frameOf(p, HeroInfo::kTypeIconTag), "herotype4.png");
    EXPECT_EQ(textOf(p, HeroInfo::kTypeTextTag), "t54");
    EXPECT_EQ(rows(p), (std::vector<int>{1, 3, 4, 6})) << "stats at 0 get no row";
    EXPECT_EQ(textOf(p->statList->items.front(), HeroInfo::kStatNameTag), "t41");
    EXPECT_EQ(valueOf(p, 3), "1000");
    EXPECT_EQ(textOf(p, HeroInfo::kPointsTag), "t7: 3");
    EXPECT_EQ(textOf(p->button(2), 1), "2");
    EXPECT_EQ(p->button(4)->position(), eng::Vec2(358, 35));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(HeroInfoTest, TheLastPointSpentDisablesEveryButton) {
    HeroObject* h = ownHero(1, 1);
    // Set before the tap so that the owner records the hero's state at the moment of the answer;
    // seen[0] below then proves that the gain came before the report.
    owner.watched = h;
    HeroInfo* p = open(h);
    EXPECT_EQ(textOf(p, HeroInfo::kPointsTag), "t7: 1");
    // Kind 3 adds 5 hit points at the bottom of the random range: 1000 becomes 1005.
    random->push(0.0f);
    tap(p->button(3));
    ASSERT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{31, 0}}));
    EXPECT_EQ(owner.seen[0].upc3, 1005) << "reported once the point is spent";
    EXPECT_EQ(h->km3, 1);
    EXPECT_EQ(h->upc3, 1005);
    EXPECT_EQ(textOf(p, HeroInfo::kPointsTag), "t7: 0");
    EXPECT_TRUE(allDisabled(p));
    tap(p->button(1));
    EXPECT_EQ(owner.answers.size(), 1u);

    p->updateHero(h);  // a refresh keeps them disabled
    EXPECT_TRUE(allDisabled(p));
}

// Gains per kind, with the press's one random number.
TEST_F(HeroInfoTest, PotentialGainsByKind) {
    // The presses build on one another, so the columns hold the hero's totals and not the gain of
    // a press. The start is 100, 0, 1000, 20 and 0. The rows at 0.49 and 0.5 pin the step between
    // gaining 2 and 3 hit points: 1008 to 1010, and 1005 to 1008.
    struct Press {
        int kind;
        float r;
        int upc1, upc2, upc3, upc4, upc5;  // after the press
    } presses[] = {
        {1, 0.0f, 101, 0, 1002, 20, 0},   // km1 1: attack +1
        {1, 0.99f, 101, 0, 1005, 20, 0},  // km1 2: only hit points (+2.98 truncated)
        {1, 0.5f, 101, 0, 1008, 20, 0},   // km1 3
        {1, 0.49f, 102, 0, 1010, 20, 0},  // km1 4: attack again
        {2, 0.7f, 102, 0, 1013, 20, 0},   // no magic attack: it stays 0
        {3, 0.0f, 102, 0, 1018, 20, 0},   // +5
        {3, 0.999f, 102, 0, 1027, 20, 0}, // +9
        {4, 0.3f, 102, 0, 1027, 21, 1},   // km4 1: both defences, even from 0
        {4, 0.3f, 102, 0, 1027, 21, 1},   // km4 2: nothing
        {4, 0.3f, 102, 0, 1027, 22, 2},   // km4 3
    };
    // Level 20 outlasts the ten presses, so no button is disabled on the way.
    HeroObject* h = ownHero(1, 20);
    HeroInfo* p = open(h);
    int n = 0;
    for (const Press& k : presses) {
        // One number is queued per tap, before the tap that uses it.
        random->push(k.r);
        tap(p->button(k.kind));
        ++n;
        EXPECT_EQ(h->upc1, k.upc1) << "press " << n;
        EXPECT_EQ(h->upc2, k.upc2) << "press " << n;
        EXPECT_EQ(h->upc3, k.upc3) << "press " << n;
        EXPECT_EQ(h->upc4, k.upc4) << "press " << n;
        EXPECT_EQ(h->upc5, k.upc5) << "press " << n;
    }
    EXPECT_EQ(owner.answers.size(), 10u);
    EXPECT_EQ(h->km1 + h->km2 + h->km3 + h->km4, 10);
    EXPECT_EQ(textOf(p->button(4), 1), "3");
    EXPECT_EQ(textOf(p, HeroInfo::kPointsTag), "t7: 10");
    EXPECT_EQ(valueOf(p, 3), "1027") << "rows follow the hero";
    EXPECT_EQ(valueOf(p, 5), "<no row>") << "a stat that had no row gets one only when the rows are rebuilt";

    // Showing another hero and coming back forces the rows to be rebuilt, and the defence that
    // grew from 0 to 2 gets its row.
    HeroObject* other = ownHero(2, 1);
    p->updateHero(other);
    p->updateHero(h);
    EXPECT_EQ(valueOf(p, 5), "2");
}

TEST_F(HeroInfoTest, UpdateHeroRefreshesInPlaceOrRebuildsForAnotherHero) {
    HeroObject* a = ownHero(1, 3);
    HeroObject* b = ownHero(4, 2);  // type 5
    b->upc2 = 50;
    // Both points of this level 2 hero are spent, so switching to it must disable the buttons, and
    // switching back to the hero with 3 points must enable them again.
    b->km1 = 2;
    HeroInfo* p = open(a);
    // Kept to compare the row object itself, which tells a refresh in place from a rebuild with
    // equal contents.
    AppObject* firstRow = p->statList->items.front();
    a->upc1 = 333;
    p->updateHero(a);
    EXPECT_EQ(p->statList->items.front(), firstRow) << "same hero: the rows stay";
    EXPECT_EQ(valueOf(p, 1), "333");

    p->updateHero(b);
    EXPECT_EQ(p->hero, b);
    EXPECT_EQ(rows(p), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(frameOf(p, HeroInfo::kTypeIconTag), "herotype5.png");
    EXPECT_EQ(textOf(p, HeroInfo::kTypeTextTag), "t55");
    EXPECT_EQ(textOf(p, HeroInfo::kPointsTag), "t7: 0");
    EXPECT_TRUE(allDisabled(p));
    p->updateHero(a);
    EXPECT_TRUE(allEnabled(p));
}

// The count is not clamped: 2 - 4 shows as -2, and the buttons are disabled below 0 just as they
// are at 0.
TEST_F(HeroInfoTest, MorePointsSpentThanLevelsShowsANegativeCount) {
    HeroObject* h = ownHero(1, 2);
    h->km1 = 4;
    HeroInfo* p = open(h);
    EXPECT_EQ(textOf(p, HeroInfo::kPointsTag), "t7: -2");
    EXPECT_TRUE(allDisabled(p));
}

TEST_F(HeroInfoTest, DisabledPanelSpendsNothing) {
    HeroObject* h = ownHero(1, 5);
    HeroInfo* p = open(h);
    p->setEnable(nullptr, false);
    tap(p->button(1));
    EXPECT_EQ(h->km1, 0);
    p->setEnable(nullptr, true);
    tap(p->button(1));
    EXPECT_EQ(h->km1, 1);
}

// The type comes from the catalogue but the stats come from the hero, so the rows survive when the
// catalogue has no entry for id 40.
TEST_F(HeroInfoTest, AHeroMissingFromTheCatalogueShowsNoTypeButItsStats) {
    HeroObject* h = ownHero(40, 2);
    HeroInfo* p = open(h);
    EXPECT_EQ(textOf(p, HeroInfo::kTypeTextTag), "");
    EXPECT_EQ(rows(p).size(), 4u);
}

}  // namespace
