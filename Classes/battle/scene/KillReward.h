#pragma once

namespace eng { class Random; }

// The draws behind the reward for a foe killed by the player: whether its hero
// joins, else which item drops, else how much gold. Each function draws fresh
// numbers from `random` as it needs them, in the order given; the battle scene
// turns the answers into heroes, items and gold.
class KillReward {
public:
    // From this many owned heroes on, no foe ever joins.
    static constexpr int kNoRecruitFrom = 5;

    // True when the foe's hero joins: always with up to two owned heroes, one
    // kill in ten with three, one in twenty with four. Draws only for three or
    // four owned heroes.
    static bool recruits(int ownedHeroes, eng::Random& random);
    // The item catalogue id that drops, or 0 for none: one draw picks the
    // family (a quarter of the draws give none), a second may raise it by up
    // to three steps.
    static int rollItem(eng::Random& random);
    // Gold given when no item was gained: 5 to 9.
    static int rollGold(eng::Random& random);
};
