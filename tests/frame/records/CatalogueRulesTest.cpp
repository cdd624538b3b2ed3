/*
 * Checks the numbers CatalogueRules derives for hero and item catalogue entries. Each row fills in
 * the inputs of a fresh record, has the rules derive the rest in place and compares the result
 * with figures written out by hand. The first test uses ordinary numbers, the second the ends of
 * the int range.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>

#include "frame/records/CatalogueRules.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObjectOpen.h"

namespace {

// The derivation examples of the catalogue rules.
TEST(CatalogueRulesTest, CatalogueEntriesDeriveTheirStatsAndPrices) {
    // One row holds the inputs and then the expected results; upc lists upc1 to upc8 in order, and
    // what names the row when a check fails.
    struct Case {
        const char* what;
        bool hero;
        int type, id, star, bonus;
        std::array<int, 8> upc;
        int priceom, priceog, lc, price;
    };
    // In these rows lc is 5 * star, and an item's price is id + 2 * star: id 43 gives 53 with 5
    // stars and 47 with 2. Each item row has just one of priceom and priceog above zero. For type
    // 7 the stars change the prices but not upc1, which is 60 both times.
    const Case cases[] = {
        {"hero t3", true, 3, 4, 2, 0, {0, 30, 600, 30, 40, 170, 30, 50}, 0, 0, 10, 0},
        {"t1 id3 s2", false, 1, 3, 2, 0, {12, 0, 0, 0, 0, 1, 7, 7}, 0, 1000, 10, 7},
        {"t2 id20 s5 bonus1", false, 2, 20, 5, 1, {50, 8, 225, 1, 1, 0, 2, 10}, 1000, 0, 25, 30},
        {"t1 id12 s5 bonus2", false, 1, 12, 5, 2, {41, 35, 0, 0, 0, 1, 10, 10}, 1000, 0, 25, 22},
        {"t2 id18 s3 bonus2", false, 2, 18, 3, 2, {35, 35, 45, 1, 1, 0, 2, 6}, 0, 1500, 15, 24},  // both at the floor
        {"t7 id43 s5", false, 7, 43, 5, 0, {60, 0, 0, 0, 0, 0, 0, 0}, 460, 0, 25, 53},
        {"t7 id43 s2", false, 7, 43, 2, 0, {60, 0, 0, 0, 0, 0, 0, 0}, 0, 1720, 10, 47},
        {"t8 id55 s4", false, 8, 55, 4, 0, {35, 35, 250, 15, 15, 2, 2, 2}, 2295, 0, 20, 63},
        {"t10 id104 s3", false, 10, 104, 3, 0, {0, 50, 2, 0, 0, 0, 0, 0}, 0, 700, 15, 110},
        {"t10 id109 s3", false, 10, 109, 3, 0, {2, 1800, 0, 0, 0, 0, 0, 0}, 150, 0, 15, 115},
        {"t9 s2", false, 9, 62, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 2000, 10, 66},
        {"t9 s4", false, 9, 64, 4, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 40, 0, 20, 72},
    };
    for (const Case& c : cases) {
        std::array<int, 8> got{};
        int priceom, priceog, lc, price;
        if (c.hero) {
            auto e = std::make_unique<HeroObjectOpen>();
            e->type = c.type;
            e->id = c.id;
            e->star = c.star;
            e->lc = 99;  // replaced
            CatalogueRules::deriveHero(*e);
            got = {e->upc1, e->upc2, e->upc3, e->upc4, e->upc5, e->upc6, e->upc7, e->upc8};
            // For id 4 the first three km values are 3 * 4 - 2 = 10, then 11 and 12. They are
            // written for the one hero row, so a hero row with another id needs its own numbers
            // here.
            EXPECT_EQ((std::array<int, 4>{e->km1, e->km2, e->km3, e->km4}), (std::array<int, 4>{10, 11, 12, 0}));
            priceom = e->priceom;
            priceog = e->priceog;
            lc = e->lc;
            price = e->price;
        } else {
            auto e = std::make_unique<ItemObjectOpen>();
            e->type = c.type;
            e->id = c.id;
            e->star = c.star;
            e->bonus = c.bonus;
            e->lc = e->price = 99;  // replaced
            CatalogueRules::deriveItem(*e);
            got = {e->upc1, e->upc2, e->upc3, e->upc4, e->upc5, e->upc6, e->upc7, e->upc8};
            priceom = e->priceom;
            priceog = e->priceog;
            lc = e->lc;
            price = e->price;
        }
        EXPECT_EQ(got, c.upc) << c.what;
        EXPECT_EQ(priceom, c.priceom) << c.what;
        EXPECT_EQ(priceog, c.priceog) << c.what;
        EXPECT_EQ(lc, c.lc) << c.what;
        EXPECT_EQ(price, c.price) << c.what;
    }
}

// A catalogue edited by hand may hold any number: what cannot be derived in
// the int range stops at its ends (and never overflows on the way).
TEST(CatalogueRulesTest, ExtremeCatalogueNumbersDeriveToTheEndsOfTheRange) {
    constexpr int kMax = INT_MAX, kMin = INT_MIN;
    // Three times the id and five times the star both leave the int range here, so each result
    // must stop at the end on its own side: INT_MAX stays INT_MAX and INT_MIN stays INT_MIN.
    for (int id : {kMax, kMin}) {
        auto e = std::make_unique<HeroObjectOpen>();
        e->id = id;
        e->star = id;
        CatalogueRules::deriveHero(*e);
        EXPECT_EQ((std::array<int, 4>{e->km1, e->km2, e->km3, e->lc}), (std::array<int, 4>{id, id, id, id}));
    }

    struct Case {
        const char* what;
        int type, id, star, bonus, upcFromFile;
        std::array<int, 3> upc123;
        int priceom, lc, price;
    };
    // Type 0 keeps the stats it was given, so those rows feed the limits in through upcFromFile
    // and let the bonus work on them. With bonus 3 the second stat rises from INT_MIN to 50 while
    // the other two stay at the bottom. A star of 1 still gives the plain results, lc 5 and price
    // 1 + 2 = 3.
    const Case cases[] = {
        {"t7 huge id", 7, kMax, 5, 0, 0, {kMax, 0, 0}, kMax, 25, kMax},
        {"t8 lowest id and star", 8, kMin, kMin, 0, 0, {kMin, kMin, kMin}, kMax, kMin, kMin},
        {"t0 huge star, file stats, bonus 1", 0, 1, kMax, 1, kMax, {kMax, kMax, kMax}, kMax, kMax, kMax},
        {"t0 file stats, bonus 2", 0, 1, 1, 2, kMax, {kMax, kMax, kMax}, 0, 5, 3},
        {"t0 lowest file stats, bonus 3", 0, 1, 1, 3, kMin, {kMin, 50, kMin}, 0, 5, 3},
        {"t10 huge star", 10, 101, kMax, 0, 0, {kMax, 0, 5}, 0, kMax, kMax},
    };
    for (const Case& c : cases) {
        auto e = std::make_unique<ItemObjectOpen>();
        e->type = c.type;
        e->id = c.id;
        e->star = c.star;
        e->bonus = c.bonus;
        e->upc1 = e->upc2 = e->upc3 = c.upcFromFile;
        CatalogueRules::deriveItem(*e);
        EXPECT_EQ((std::array<int, 3>{e->upc1, e->upc2, e->upc3}), c.upc123) << c.what;
        EXPECT_EQ(e->priceom, c.priceom) << c.what;
        EXPECT_EQ(e->lc, c.lc) << c.what;
        EXPECT_EQ(e->price, c.price) << c.what;
    }
}

}  // namespace
