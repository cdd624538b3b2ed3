/*
 * Turns fresh random draws into a yes or no, an item id or an amount by fixed thresholds, and
 * keeps nothing between calls.
 */
#include "battle/scene/KillReward.h"

#include <array>

#include "engine/Services.h"

namespace {

// Base item id of each family by the first draw k = 1..8; 7 and 8 give none.
constexpr std::array<int, 9> kFamilyBase{0, 1, 16, 21, 26, 31, 41, 0, 0};

}  // namespace

bool KillReward::recruits(int ownedHeroes, eng::Random& random) {
    if (ownedHeroes <= 2) return true;
    if (ownedHeroes == 3) return random.next01() < 0.1f;
    if (ownedHeroes == 4) return random.next01() < 0.05f;
    return false;
}

int KillReward::rollItem(eng::Random& random) {
    int k = int(random.next01() * 8);
    // A draw below 1/8 truncates to 0 and joins the empty family 8. A draw of 0.3 gives k = 2,
    // base 16; a second draw of 0.015 makes s 1.5, so item 18.
    if (k <= 0 || k > 8) k = 8;
    const int base = kFamilyBase[k];
    if (base == 0) return 0;
    const float s = random.next01() * 100;
    if (s < 1) return base + 3;
    if (s < 2) return base + 2;
    if (s < 3) return base + 1;
    return base;
}

int KillReward::rollGold(eng::Random& random) { return int(random.next01() * 5 + 5); }
