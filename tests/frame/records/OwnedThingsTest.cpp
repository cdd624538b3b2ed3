/*
 * Checks how owned heroes and items are made from catalogue entries: their random stats, instance
 * ids and bag cells, and the catalogue lookup by id. Most tests queue the random draws beforehand,
 * so the order of the pushes must match the order in which the control code draws. Making a thing
 * does not add it to the player's lists; a test pushes it where later calls have to see it.
 */
#include <climits>
#include <set>

#include "frame/FrameFixture.h"
#include "frame/records/Catalogue.h"

namespace {

using OwnedTest = FrameTest;

constexpr float kAlmostOne = 0.99999994f;  // the largest draw below 1

// A cell of -1 stands for an item that is worn and takes no place in the bag.
eng::Ptr<ItemObject> ownedItem(int cell, int itid = 0) {
    eng::Ptr<ItemObject> item = ItemObject::create();
    item->indexbag = cell;
    item->itid = itid;
    return item;
}

TEST_F(OwnedTest, LowestFreeBagCell) {
    // Cells 0, 1 and 3 are taken and the worn item does not count, so 2 is the lowest free one.
    for (int cell : {0, 1, 3, -1}) player().ownedItems.push(ownedItem(cell));
    EXPECT_EQ(control->getItIndexBag(), 2);
    EXPECT_TRUE(player().bagScratch.empty());

    player().ownedItems.clear();
    // Fills cells 29 down to 0. With none of the 30 free the index comes back as 100, and getItem
    // then gives null and leaves the list as it was.
    for (int cell = 29; cell >= 0; --cell) player().ownedItems.push(ownedItem(cell, cell + 1));
    EXPECT_EQ(control->getItIndexBag(), 100);
    eng::Ptr<ItemObjectOpen> entry = ItemObjectOpen::create();
    EXPECT_EQ(control->getItem(entry), nullptr);
    EXPECT_EQ(player().ownedItems.count(), 30);
    EXPECT_TRUE(player().bagScratch.empty());
}

TEST_F(OwnedTest, NewHeroStatsStayInTheirRanges) {
    eng::Ptr<HeroObjectOpen> entry = HeroObjectOpen::create();
    entry->id = 4;
    entry->lc = 321;
    entry->upc2 = 30;
    entry->upc3 = 500;  // upc1, upc4, upc5 stay 0 and draw nothing
    struct Case { float r; int upc2, upc3, upc678; };
    // The lowest and the highest draw show both ends of each range: 30 to 34 for upc2, 500 to 549
    // for upc3 and 0 to 4 for upc6 to upc8, which are drawn although the entry holds 0 there.
    for (Case c : {Case{0.0f, 30, 500, 0}, Case{kAlmostOne, 34, 549, 4}}) {
        SCOPED_TRACE(c.r);
        for (int i = 0; i < 5; ++i) random->push(c.r);  // upc2, upc3, upc6, upc7, upc8
        // The id takes two draws that count alike: 0.25 and 0.5 have the mean 0.375, and 1 + 20000
        // * 0.375 = 7501.
        random->push({0.25f, 0.5f});                  // the instance id
        eng::Ptr<HeroObject> hero = control->getHero(entry);
        ASSERT_TRUE(hero);
        // An empty queue proves that the zero stats used no draw; an extra one would have shifted
        // the values after it.
        EXPECT_EQ(random->queued(), 0u);
        EXPECT_EQ(hero->upc1, 0);
        EXPECT_EQ(hero->upc2, c.upc2);
        EXPECT_EQ(hero->upc3, c.upc3);
        EXPECT_EQ(hero->upc4, 0);
        EXPECT_EQ(hero->upc5, 0);
        EXPECT_EQ(hero->upc6, c.upc678);
        EXPECT_EQ(hero->upc7, c.upc678);
        EXPECT_EQ(hero->upc8, c.upc678);
        EXPECT_EQ(hero->hoid, 7501);
        EXPECT_EQ(hero->id, 4);
        EXPECT_EQ(hero->lc, 321);
        EXPECT_EQ(hero->lv, 1);
        EXPECT_EQ(hero->exp, 0);
        EXPECT_EQ(hero->count, 1);
        EXPECT_EQ(hero->skc1, 1);
        EXPECT_EQ(hero->skc2 + hero->skc3 + hero->skc4, 0);
        EXPECT_EQ(player().ownedHeroes.count(), 0);  // the caller adds it
    }
}

TEST_F(OwnedTest, NewItemStatsStayInTheirRanges) {
    eng::Ptr<ItemObjectOpen> entry = ItemObjectOpen::create();
    entry->id = 12;
    entry->lc = 55;
    entry->upc1 = 7;
    entry->upc3 = 20;
    entry->upc4 = 3;  // upc2 and upc5 stay 0 and draw nothing
    entry->upc6 = 90;
    entry->upc7 = 5;
    entry->upc8 = 10;
    player().ownedItems.push(ownedItem(0, 1));
    struct Case { float r; int upc1, upc3; };
    for (Case c : {Case{0.0f, 7, 20}, Case{kAlmostOne, 8, 29}}) {
        SCOPED_TRACE(c.r);
        // An item draws its id before its stats, the other way round from a hero.
        random->push({0.5f, 0.25f});                  // the instance id
        for (int i = 0; i < 3; ++i) random->push(c.r);  // upc1, upc3, upc4
        eng::Ptr<ItemObject> item = control->getItem(entry);
        ASSERT_TRUE(item);
        EXPECT_EQ(random->queued(), 0u);
        EXPECT_EQ(item->itid, 7501);
        EXPECT_EQ(item->upc1, c.upc1);
        EXPECT_EQ(item->upc2, 0);
        EXPECT_EQ(item->upc3, c.upc3);
        // This stat uses a draw, but a base of 3 is too small to gain anything even from the
        // highest one.
        EXPECT_EQ(item->upc4, 3);
        EXPECT_EQ(item->upc5, 0);
        EXPECT_EQ(item->upc6, 90);
        EXPECT_EQ(item->upc7, 5);
        EXPECT_EQ(item->upc8, 10);
        // Cell 0 is taken by the item pushed above. The second round gets cell 1 again because the
        // first item was never added to the bag.
        EXPECT_EQ(item->indexbag, 1);
        EXPECT_EQ(item->id, 12);
        EXPECT_EQ(item->lc, 55);
        EXPECT_EQ(item->lv, 1);
        EXPECT_EQ(item->count, 1);
        // Below 1 no hero can be meant, since hero ids start at 1.
        EXPECT_LT(item->hoid, 1);
    }
}

TEST_F(OwnedTest, InstanceIdIsDrawnAgainWhileTaken) {
    eng::Ptr<HeroObjectOpen> heroEntry = HeroObjectOpen::create();
    eng::Ptr<ItemObjectOpen> itemEntry = ItemObjectOpen::create();
    eng::Ptr<HeroObject> owned = HeroObject::create();
    owned->hoid = 7501;
    player().ownedHeroes.push(owned);
    player().ownedItems.push(ownedItem(0, 7501));

    for (int i = 0; i < 3; ++i) random->push(0.0f);  // upc6..upc8
    // The taken pair must be used up in full before the second pair is read; two zeros then give
    // the lowest id.
    random->push({0.25f, 0.5f, 0.0f, 0.0f});          // 7501 is taken, then 1
    EXPECT_EQ(control->getHero(heroEntry)->hoid, 1);

    random->push({0.5f, 0.25f, kAlmostOne, kAlmostOne});  // 7501 is taken, then 20000
    EXPECT_EQ(control->getItem(itemEntry)->itid, 20000);
}

TEST_F(OwnedTest, InstanceIdsStayUniqueOverManyDraws) {
    eng::Ptr<HeroObjectOpen> heroEntry = HeroObjectOpen::create();
    eng::Ptr<ItemObjectOpen> itemEntry = ItemObjectOpen::create();
    std::set<int> hoids, itids;
    for (int i = 0; i < 2000; ++i) {
        eng::Ptr<HeroObject> hero = control->getHero(heroEntry);
        eng::Ptr<ItemObject> item = control->getItem(itemEntry);
        ASSERT_TRUE(hero && item);
        item->indexbag = -1;  // worn: the bag never fills
        // Ids are compared with what the player owns, so both things must be pushed before the
        // next draw. Heroes and items are numbered apart and may share a number.
        player().ownedHeroes.push(hero);
        player().ownedItems.push(item);
        EXPECT_TRUE(hoids.insert(hero->hoid).second) << hero->hoid;
        EXPECT_TRUE(itids.insert(item->itid).second) << item->itid;
    }
    EXPECT_GE(*hoids.begin(), 1);
    EXPECT_LE(*hoids.rbegin(), 20000);
    EXPECT_GE(*itids.begin(), 1);
    EXPECT_LE(*itids.rbegin(), 20000);
}

TEST_F(OwnedTest, MissingCatalogueEntryGivesNothing) {
    EXPECT_EQ(control->getHero(nullptr), nullptr);
    EXPECT_EQ(control->getItem(nullptr), nullptr);
}

TEST_F(OwnedTest, CatalogueLookupById) {
    for (int i = 0; i < 3; ++i) {
        player().heroCatalogue.push(HeroObjectOpen::create());
        player().itemCatalogue.push(ItemObjectOpen::create());
        player().skillCatalogue.push(SkillObject::create());
    }
    struct Case { int id, index; };  // index -1: no entry
    for (Case c : {Case{1, 0}, Case{3, 2}, Case{0, -1}, Case{4, -1}, Case{-5, -1}, Case{INT_MIN, -1},
                   Case{INT_MAX, -1}}) {
        SCOPED_TRACE(c.id);
        // An entry is found by its place, id - 1, so the ids run from 1 to the count. INT_MIN is
        // in the table because subtracting 1 from it would overflow.
        EXPECT_EQ(Catalogue::hero(player(), c.id), player().heroCatalogue.atInt(c.index));
        EXPECT_EQ(Catalogue::item(player(), c.id), player().itemCatalogue.atInt(c.index));
        EXPECT_EQ(Catalogue::skill(player(), c.id), player().skillCatalogue.atInt(c.index));
    }
    EXPECT_EQ(control->getCountHero(), 9);
}

}  // namespace
