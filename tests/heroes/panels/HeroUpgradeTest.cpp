/*
 * Drives the upgrade panel through a harness that supplies heroes, items, a recording owner and a
 * controllable random source. A test arranges a hero and its soul stack, opens the panel, taps,
 * and then compares the hero, the stack, the labels and the answers the owner received. Numbers
 * pushed to `random` are used up in the order they are drawn, so they have to be queued before the
 * tap that needs them.
 */
#include <string>
#include <vector>

#include "heroes/HeroPanelHarness.h"
#include "heroes/PanelText.h"
#include "heroes/panels/HeroUpgrade.h"

namespace {

constexpr int kHero = 3;
// A hero's soul item has the hero's id plus 60, so hero 3 is upgraded with item 63.
constexpr int kSoul = kHero + 60;

class HeroUpgradeTest : public HeroPanelHarness {
protected:
    HeroUpgrade* open(HeroObject* h) { return openPanel<HeroUpgrade>(h); }
    // Finds a preview row by the stat number in its value and joins the current value with the
    // range after an upgrade, as in "100 | 103-105". A stat without a row gives "<no row>" instead
    // of a failure, so absence can be compared too.
    static std::string range(HeroUpgrade* p, int k) {
        for (AppObject* r : p->previewList->items)
            if (r->value == k) return textOf(r, HeroUpgrade::kValueTag) + " | " + textOf(r, HeroUpgrade::kRangeTag);
        return "<no row>";
    }
    static eng::Label* countLabel(HeroUpgrade* p) { return p->soulCell()->label.get(); }
};

TEST_F(HeroUpgradeTest, ShowsBothPortraitsThePreviewRangesAndTheSouls) {
    HeroObject* h = ownHero(kHero, 8);
    h->upc2 = 0;
    ownItem(kSoul, 900, 3, 2);
    HeroUpgrade* p = open(h);
    EXPECT_EQ(frameOf(p, HeroUpgrade::kPortraitTag), "heroicon3.png");
    EXPECT_EQ(frameOf(p, HeroUpgrade::kNextPortraitTag), "heroicon3.png");
    EXPECT_EQ(frameOf(p, HeroUpgrade::kStarTag), "mvitem4.png");
    EXPECT_EQ(textOf(p, HeroUpgrade::kAdditionTag), "0");
    EXPECT_EQ(textOf(p, HeroUpgrade::kNextAdditionTag), "1");
    EXPECT_EQ(range(p, 1), "100 | 103-105");
    EXPECT_EQ(range(p, 2), "<no row>");
    EXPECT_EQ(range(p, 3), "1000 | 1010-1015");
    // Stats 4 and 6 do not grow with an upgrade, so their range is a single number.
    EXPECT_EQ(range(p, 4), "20 | 20");
    EXPECT_EQ(range(p, 6), "150 | 150");

    ControlObject* cell = p->soulCell();
    EXPECT_EQ(cell->value2, kSoul);
    EXPECT_EQ(cell->value3, 2);
    EXPECT_EQ(cell->icon->frameName(), "itemicon63.png");
    EXPECT_EQ(textOf(cell, HeroUpgrade::kSoulNameTag), "item63");
    EXPECT_EQ(countLabel(p)->text(), "t8: 2");
    EXPECT_EQ(countLabel(p)->color(), paneltext::kGreen);
    EXPECT_TRUE(p->upgradeButton->enabled());
}

// Each upgrade draws one number per stat it raises, in the order upc1, upc2, upc3.
TEST_F(HeroUpgradeTest, GainsStayWithinTheirRanges) {
    // r1 to r3 are the draws for the three stats. The results fit start + 3 + 2r for upc1 and upc2
    // and start + 10 + 5r for upc3, cut to an int: 50 + 3 + 2 x 0.5 = 54, while 1000 + 10 + 5 x
    // 0.199 = 1010.995 gives 1010.
    struct Case {
        float r1, r2, r3;
        int upc1, upc2, upc3;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 103, 53, 1010},
        {0.499f, 0.5f, 0.199f, 103, 54, 1010},
        {0.999f, 0.999f, 0.999f, 104, 54, 1014},
        {0.5f, 0.2f, 0.6f, 104, 53, 1013},
    };
    for (const Case& k : cases) {
        HeroObject* h = ownHero(kHero, 1);
        // Stat 2 must be above 0 here, or it would take no draw and r2 would go to upc3.
        h->upc2 = 50;
        ownItem(kSoul, 900, 0, 1);
        HeroUpgrade* p = open(h);
        random->push({k.r1, k.r2, k.r3});
        tap(p->upgradeButton);
        EXPECT_EQ(h->upc1, k.upc1);
        EXPECT_EQ(h->upc2, k.upc2);
        EXPECT_EQ(h->upc3, k.upc3);
        EXPECT_EQ(h->upc4, 20) << "the other stats stay";
        // An empty queue shows that all three pushed numbers were drawn.
        EXPECT_EQ(random->queued(), 0u);
        p->removeFromParent();
        player.ownedItems.clear();
    }

    // Many upgrades from the seeded source: every gain within its range.
    eng::Stage::get().setRandom(std::make_unique<eng::SeededRandom>(11));
    // The draws now come from the seeded source, so `random` is not touched again in this test.
    HeroObject* h = ownHero(kHero, 1);
    h->upc2 = 10;
    ownItem(kSoul, 901, 0, 200);
    HeroUpgrade* p = open(h);
    for (int i = 0; i < 200; ++i) {
        const int a = h->upc1, b = h->upc2, c = h->upc3;
        tap(p->upgradeButton);
        ASSERT_GE(h->upc1 - a, 3);
        ASSERT_LE(h->upc1 - a, 4);
        ASSERT_GE(h->upc2 - b, 3);
        ASSERT_LE(h->upc2 - b, 4);
        ASSERT_GE(h->upc3 - c, 10);
        ASSERT_LE(h->upc3 - c, 14);
    }
    EXPECT_EQ(h->addition, 200);
}

TEST_F(HeroUpgradeTest, EachUpgradeSpendsASoulAndReportsOnlyOnceItHappened) {
    HeroObject* h = ownHero(kHero, 1);
    h->upc2 = 0;
    ItemObject* souls = ownItem(kSoul, 900, 0, 2);
    // The owner notes the state of the watched hero when an answer arrives, which is how the order
    // of upgrade and answer can be checked afterwards.
    owner.watched = h;
    HeroUpgrade* p = open(h);

    random->push({0.0f, 0.0f});
    tap(p->upgradeButton);
    ASSERT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{32, 0}}));
    EXPECT_EQ(owner.seen[0].addition, 1) << "the owner hears of the upgrade after it";
    EXPECT_EQ(souls->count, 1);
    EXPECT_EQ(h->upc2, 0) << "a stat the hero lacks does not grow";
    EXPECT_EQ(random->draws(), 2) << "no number is drawn for the missing stat";
    EXPECT_EQ(textOf(p, HeroUpgrade::kAdditionTag), "1");
    EXPECT_EQ(textOf(p, HeroUpgrade::kNextAdditionTag), "2");
    EXPECT_EQ(range(p, 1), "103 | 106-108");
    EXPECT_EQ(countLabel(p)->text(), "t8: 1");

    // No numbers are queued for this tap, so its gains are not compared, just the soul it spends.
    tap(p->upgradeButton);
    EXPECT_EQ(owner.answers.size(), 2u);
    EXPECT_FALSE(player.ownedItems.contains(souls)) << "the last soul leaves the owned items";
    EXPECT_EQ(p->soulCell()->value3, 0);
    EXPECT_EQ(countLabel(p)->text(), "t8: 0");
    EXPECT_EQ(countLabel(p)->color(), paneltext::kRed);
    EXPECT_FALSE(p->upgradeButton->enabled());

    // Without a soul nothing happens and nothing is reported.
    p->menuUpgradeCallback(nullptr);
    // The direct call went past the disabled button, so the callback itself has to refuse when
    // there is no soul.
    EXPECT_EQ(h->addition, 2);
    EXPECT_EQ(owner.answers.size(), 2u);
}

TEST_F(HeroUpgradeTest, WithoutSoulsTheButtonIsOffButTheSoulLeadsToTheShop) {
    HeroObject* h = ownHero(kHero, 1);
    ownItem(kSoul + 1, 900, 0, 5);  // another hero's souls
    HeroUpgrade* p = open(h);
    EXPECT_EQ(countLabel(p)->text(), "t8: 0");
    EXPECT_EQ(countLabel(p)->color(), paneltext::kRed);
    EXPECT_FALSE(p->upgradeButton->enabled());
    tap(p->upgradeButton);
    tap(p->soulCell());
    // The single answer comes from the soul cell; the tap on the disabled button before it adds
    // none.
    EXPECT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{200, 9}}));
    EXPECT_EQ(h->addition, 0);
}

TEST_F(HeroUpgradeTest, AnotherHeroGetsItsOwnRowsAndSoul) {
    HeroObject* a = ownHero(kHero, 1);
    HeroObject* b = ownHero(5, 1);
    b->upc2 = 40;
    b->addition = 4;
    ownItem(65, 900, 0, 3);
    HeroUpgrade* p = open(a);
    // Switching the hero of an open panel has to replace the rows, the portrait and the soul: hero
    // 5 looks for item 65, of which three are owned.
    p->updateHero(b);
    EXPECT_EQ(range(p, 2), "40 | 43-45");
    EXPECT_EQ(textOf(p, HeroUpgrade::kAdditionTag), "4");
    EXPECT_EQ(frameOf(p, HeroUpgrade::kPortraitTag), "heroicon5.png");
    EXPECT_EQ(p->soulCell()->value2, 65);
    EXPECT_EQ(countLabel(p)->text(), "t8: 3");
    EXPECT_TRUE(p->upgradeButton->enabled());
}

TEST_F(HeroUpgradeTest, AHeroWhoseSoulIsNotInTheCatalogueCanStillBeShown) {
    HeroObject* h = ownHero(70, 1);  // soul id 130: past the end of the catalogue
    HeroUpgrade* p = open(h);
    EXPECT_EQ(p->soulCell()->value2, 130);
    EXPECT_EQ(textOf(p->soulCell(), HeroUpgrade::kSoulNameTag), "");
    EXPECT_FALSE(p->upgradeButton->enabled());
    tap(p->soulCell());
    EXPECT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{200, 9}}));
}

TEST_F(HeroUpgradeTest, APreviewRowTouchChangesNothing) {
    HeroObject* h = ownHero(kHero, 1);
    HeroUpgrade* p = open(h);
    tap(p->previewList->items.front());
    // The list passes a row touch on as code 3 with the row's value, here stat 1.
    EXPECT_EQ(owner.answers, (std::vector<PanelOwner::Answer>{{3, 1}}));
    EXPECT_EQ(h->addition, 0);
}

}  // namespace
