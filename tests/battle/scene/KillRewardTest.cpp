#include <gtest/gtest.h>

#include <vector>

#include "battle/scene/KillReward.h"
#include "engine/Services.h"

namespace {

TEST(KillRewardTest, RecruitByOwnedHeroesAndRoll) {
    struct Case {
        int owned;
        std::vector<float> rolls;
        bool joins;
        size_t drawn;
    };
    const Case cases[] = {
        {1, {}, true, 0},        {2, {}, true, 0},       {3, {0.09f}, true, 1}, {3, {0.1f}, false, 1},
        {4, {0.049f}, true, 1}, {4, {0.05f}, false, 1}, {5, {}, false, 0},     {9, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        eng::ScriptedRandom r(1);
        for (float v : c.rolls) r.push(v);
        EXPECT_EQ(KillReward::recruits(c.owned, r), c.joins);
        EXPECT_EQ(size_t(r.draws()), c.drawn);
    }
    // Five or more never join, whatever the roll.
    eng::SeededRandom any(5);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(KillReward::recruits(5, any));
}

TEST(KillRewardTest, ItemRollByFamilyAndRaise) {
    struct Case {
        float k, s;  // the two draws; s is drawn only when a family was hit
        int id;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0},     // k 0 counts as 8: none
        {0.124f, 0.5f, 0},   // still 0
        {0.125f, 0.5f, 1},   // k 1, s 50: the base
        {0.25f, 0.009f, 19}, // k 2, s 0.9: +3
        {0.375f, 0.015f, 23},// k 3, s 1.5: +2
        {0.5f, 0.025f, 27},  // k 4, s 2.5: +1
        {0.625f, 0.03f, 31}, // k 5, s 3: base
        {0.75f, 0.99f, 41},  // k 6
        {0.875f, 0.0f, 0},   // k 7: none
        {0.999f, 0.0f, 0},   // k 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        eng::ScriptedRandom r(1);
        r.push({c.k, c.s});
        EXPECT_EQ(KillReward::rollItem(r), c.id);
        EXPECT_EQ(r.draws(), c.id ? 2 : 1);
    }
    eng::ScriptedRandom r(1);
    r.push({0.0f, 0.9999f});
    EXPECT_EQ(KillReward::rollGold(r), 5);
    EXPECT_EQ(KillReward::rollGold(r), 9);

    // About one draw in four names no item.
    eng::SeededRandom seeded(11);
    int none = 0;
    for (int i = 0; i < 4000; ++i) none += KillReward::rollItem(seeded) == 0;
    EXPECT_GT(none, 850);
    EXPECT_LT(none, 1150);
}

}  // namespace
