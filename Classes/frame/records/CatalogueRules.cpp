/*
 * Computes the numbers a catalogue entry does not carry itself. A hero takes a fixed stat row by
 * type and its skill ids from its own id. An item goes through the branch for its type, then
 * through a bonus step that scales what the branch left, and last gets lc and price. Integer terms
 * are worked out in long long and narrowed by saturateInt, so large input ends at a limit instead
 * of wrapping.
 */
#include "frame/records/CatalogueRules.h"

#include "Constants/Saturate.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObjectOpen.h"

namespace {

// Hero stats by hero type 1..5.
constexpr int kHeroStats[5][8] = {
    {50, 0, 1000, 50, 50, 10, 30, 40},
    {0, 50, 300, 10, 50, 40, 35, 50},
    {0, 30, 600, 30, 40, 170, 30, 50},
    {20, 10, 400, 30, 30, 150, 50, 10},
    {10, 40, 500, 20, 50, 50, 40, 30},
};

int atLeast(int v, int floor) { return v < floor ? floor : v; }

// A product of two values that each came from an int (or a small multiple of
// one), held within +-2^40: far past the int range, and room left to add more
// such terms without overflow.
long long mul(long long a, long long b) {
    constexpr long long kWide = 1LL << 40;
    long long r;
    // After an overflow r holds a wrapped value, so the sign is taken from the operands: unlike
    // signs give -2^40, like signs 2^40.
    if (__builtin_mul_overflow(a, b, &r) || r > kWide || r < -kWide) return (a < 0) != (b < 0) ? -kWide : kWide;
    return r;
}

// The stat block upc1..upc8 of an entry, in that order.
template <class E>
void storeStats(E& e, const int (&v)[8]) {
    // Member pointers let one loop serve both entry classes, which each declare their own upc
    // fields.
    int E::*const block[8] = {&E::upc1, &E::upc2, &E::upc3, &E::upc4, &E::upc5, &E::upc6, &E::upc7, &E::upc8};
    for (int k = 0; k < 8; ++k) e.*block[k] = v[k];
}

}  // namespace

void CatalogueRules::getHeroInfo(HeroObjectOpen* e, int upc1, int upc2, int upc3, int upc4, int upc5, int upc6,
                                 int upc7, int upc8) {
    storeStats(*e, {upc1, upc2, upc3, upc4, upc5, upc6, upc7, upc8});
}

void CatalogueRules::getItemInfo(ItemObjectOpen* e, int upc1, int upc2, int upc3, int upc4, int upc5, int upc6,
                                 int upc7, int upc8) {
    storeStats(*e, {upc1, upc2, upc3, upc4, upc5, upc6, upc7, upc8});
}

void CatalogueRules::deriveHero(HeroObjectOpen& e) {
    // A type outside 1..5 keeps the stats it was read with; the skills and lc are still set.
    if (e.type >= 1 && e.type <= 5) {
        const int* s = kHeroStats[e.type - 1];
        getHeroInfo(&e, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    }
    const long long id = e.id;
    // Three consecutive skill ids per hero, with no overlap: id 1 gets 1, 2, 3 and id 4 gets 10,
    // 11, 12.
    e.km1 = saturateInt(3 * id - 2);
    e.km2 = saturateInt(3 * id - 1);
    e.km3 = saturateInt(3 * id);
    e.km4 = 0;
    e.lc = saturateInt(5LL * e.star);
}

// Every sum and product below is taken in a wider type and brought back into
// the int range: a catalogue edited by hand may hold any number.
void CatalogueRules::deriveItem(ItemObjectOpen& e) {
    const long long s = e.star;
    const long long id = e.id;
    const int type = e.type;
    auto info = [&e](long long u1, long long u2, long long u3, long long u4, long long u5, long long u6, long long u7,
                     long long u8) {
        getItemInfo(&e, saturateInt(u1), saturateInt(u2), saturateInt(u3), saturateInt(u4), saturateInt(u5),
                    saturateInt(u6), saturateInt(u7), saturateInt(u8));
    };
    if (type <= 6) {
        // Equipment: stats by slot type (types 0 and below skip the table).
        switch (type) {
        case 1:
            // The id picks the stat that grows: up to 5 upc1, 6 to 10 upc2, above that both at
            // lower rates. Id 7 with 2 stars gets upc2 12, upc6 1, and 7 in upc7 and upc8.
            if (id <= 5) info(6 * s, 0, 0, 0, 0, 1, s + 5, s + 5);
            else if (id <= 10) info(0, 6 * s, 0, 0, 0, 1, s + 5, s + 5);
            else info(4 * s, 3 * s, 0, 0, 0, 1, s + 5, s + 5);
            break;
        case 2: info(s, s, 5 * s, 1, 1, 0, 2, 2 * s); break;
        case 3: info(5 * s, s, 6 * s, 5 * s, 1, 0, 2, 2); break;
        case 4: info(0, 0, 15 * s, 5 * s, 5 * s, 0, 0, 0); break;
        case 5: info(s, s, 5 * s, 1, 1, 0, 2 * s, 2); break;
        case 6: info(s, 5 * s, 6 * s, 1, 5 * s, 0, 2, 2); break;
        default: break;
        }
        // Star extras go on top of the table. Type 3 with 5 stars has upc1 25, upc2 5 and upc3 30
        // from it; 50 more on upc3 and 3 on each of the others make 28, 8 and 80.
        if (s >= 4 && type != 1) e.upc3 = saturateInt(e.upc3 + 10 * s);
        if (s >= 5 && type != 4) {
            const int extra = type == 1 ? 13 : 3;
            e.upc1 = saturateInt(static_cast<long long>(e.upc1) + extra);
            e.upc2 = saturateInt(static_cast<long long>(e.upc2) + extra);
        }
        // Four stars switch the price from one field to the other: 3 stars cost 1500 in priceog, 4
        // stars 400 in priceom.
        if (s >= 4) {
            e.priceom = saturateInt(100 * s);
            e.priceog = 0;
        } else {
            e.priceom = 0;
            e.priceog = saturateInt(500 * s);
        }
    } else if (type == 7) {
        e.upc1 = saturateInt(20 * (id - 40));
        if (s <= 3) {
            e.priceom = 0;
            // Both factors come from the entry, and their product could pass even 64 bits, hence
            // mul. Id 43 with 2 stars gives 1720.
            e.priceog = saturateInt(mul(20 * id, s));
        } else {
            // Id 43 with 5 stars: 60 * 3 * 2 + 100 = 460.
            e.priceom = saturateInt(mul(60 * (id - 40), s - 3) + 20 * s);
            e.priceog = 0;
        }
    } else if (type == 8) {
        // Stats grow with the distance from id 50, the price also with the stars. Id 53 with 2
        // stars has upc1 21, upc3 150 and priceom 265 + 2 * 483 = 1231.
        const long long d = id - 50;
        info(7 * d, 7 * d, 50 * d, 2 * d + 5, 2 * d + 5, 2, 2, 2);
        e.priceom = saturateInt(5 * id + mul(s, 10 * (id - 10) + id));
        e.priceog = 0;
    } else if (type == 9) {
        if (s <= 3) {
            e.priceom = 0;
            e.priceog = 2000;
        } else {
            e.priceom = saturateInt(10 * s);
            e.priceog = 0;
        }
    } else if (type == 10) {
        // The bands are tested in ascending order, so moving one changes which ids it catches.
        // Fields a band does not set keep what was read, such as upc2 of a healing potion.
        if (id <= kLastHealPotion) {
            e.upc1 = saturateInt(150 * s + 30);
            e.upc3 = 5;
            e.upc4 = 1;
        } else if (id <= kLastManaPotion) {
            e.upc1 = 0;
            e.upc2 = saturateInt(10 * s + 20);
            e.upc3 = 2;
        } else if (id <= kLastFullPotion) {
            e.upc1 = saturateInt(100 * s + 20);
            e.upc2 = saturateInt(7 * s + 10);
            e.upc3 = 5;
            e.upc4 = 3;
        } else if (id == kPowerPotion) {
            e.upc1 = saturateInt(10 * s + 70);
            e.upc2 = 5;
            e.upc3 = 4;
        } else if (id == kDoubleExperiencePotion) {
            e.upc1 = 2;
            e.upc2 = 1800;
            e.upc3 = 0;
        }
        if (id == kDoubleExperiencePotion) {
            e.priceom = 150;
            e.priceog = 0;
        } else {
            e.priceom = 0;
            e.priceog = saturateInt(200 * s + 100);
        }
    }

    // Must follow the type branch, whose results it scales. A type 2 item with 3 stars and bonus 1
    // goes from upc1 3 to 6, raised to the floor of 50, and from upc3 15 to 45. Values that no
    // branch resets, such as the stats of type 9, would be scaled again by a second deriveItem on
    // the same entry.
    switch (e.bonus) {
    case 1:
        e.upc1 = atLeast(saturateInt(2LL * e.upc1), 50);
        e.upc3 = saturateInt(3LL * e.upc3);
        e.priceom = saturateInt(2LL * e.priceom);
        break;
    case 3:
        e.upc2 = atLeast(saturateInt(2LL * e.upc2), 50);
        e.upc3 = saturateInt(3LL * e.upc3);
        e.priceom = saturateInt(2LL * e.priceom);
        break;
    case 2:
        // The floor applies after scaling: 20 becomes 25 and is raised to 35, while 40 becomes 50
        // and stays.
        e.upc1 = atLeast(saturateInt(static_cast<float>(e.upc1) * 1.25f), 35);
        e.upc2 = atLeast(saturateInt(static_cast<float>(e.upc2) * 1.25f), 35);
        e.upc3 = saturateInt(3LL * e.upc3);
        e.priceom = saturateInt(2LL * e.priceom);
        break;
    default:
        break;
    }
    // Uses only stars and id, so neither type nor bonus matters: id 11 with 4 stars gets lc 20 and
    // price 19.
    e.lc = saturateInt(5 * s);
    e.price = saturateInt(2 * s + id);
}
