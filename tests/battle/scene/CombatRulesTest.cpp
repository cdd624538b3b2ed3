/*
 * Checks the combat arithmetic on bare records, without a battle: damage, shot patterns, aiming,
 * power-ups, buffs and experience. The builders unit and buffSkill fill the numbered stat fields,
 * a rule is applied, and the fields it changed are compared. Chance enters through a random source
 * handed to the damage rule, so a case chooses its roll beforehand. Power-ups and buffs keep their
 * state in the unit itself, which is why the order of the calls on one unit matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/scene/CombatRules.h"
#include "engine/Stage.h"
#include "frame/records/HeroObject.h"
#include "frame/records/MonterObject.h"
#include "frame/records/SkillObject.h"

namespace {

class CombatRulesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Stage::get().reset({800, 480}); }
    void TearDown() override { eng::Stage::get().shutdown(); }

    // The fields in order are physical attack, magic attack, the two defences against them, and
    // the critical rate. Maximum hp (upc3) and hp are not set here, so a case about healing sets
    // both itself.
    static eng::Ptr<MonterObject> unit(int atk, int mag, int def, int mdef, int crit) {
        eng::Ptr<MonterObject> u = MonterObject::create();
        u->upc1 = atk;
        u->upc2 = mag;
        u->upc4 = def;
        u->upc5 = mdef;
        u->upc7 = crit;
        return u;
    }
    // The record's own type is 2 for every buff; the kind of buff passed as type goes into upc1,
    // its base length in frames into upc2 and its strength into upc3.
    static eng::Ptr<SkillObject> buffSkill(int type, int frames, int value) {
        eng::Ptr<SkillObject> s = SkillObject::create();
        s->type = 2;
        s->upc1 = type;
        s->upc2 = frames;
        s->upc3 = value;
        return s;
    }
    eng::ScriptedRandom random{3};
};

// Defence works in whole steps of 700 against its own kind of attack: 699 leaves 300 + 100 = 400,
// 700 removes its part completely, and more cannot push that part below 0. A critical hit gives
// half as much again, 600. The roll has to be strictly under rate / 700, so at rate 350 a roll of
// 0.49 hits and 0.5 does not.
TEST_F(CombatRulesTest, DamageByDefenceAndCriticalRate) {
    struct Case {
        const char* name;
        int def, mdef, crit;
        float roll;
        int damage;
    };
    // Attacker: physical 300, magic 100.
    const Case cases[] = {
        {"defences just below a step block nothing", 699, 699, 0, 0.5f, 400},
        {"physical defence 700 blocks the physical part", 700, 0, 0, 0.5f, 100},
        {"magic defence 700 blocks the magic part", 0, 700, 0, 0.5f, 300},
        {"defence 1400 blocks, never heals", 1400, 1400, 0, 0.5f, 0},
        {"huge defences still give 0", 99999, 2100, 0, 0.5f, 0},
        {"rate 0 never crits, even on the lowest roll", 0, 0, 0, 0.0f, 400},
        {"rate 700 always crits", 0, 0, 700, 0.999f, 600},
        {"rate above 700 always crits", 0, 0, 900, 0.999f, 600},
        {"roll under rate / 700 crits", 0, 0, 350, 0.49f, 600},
        {"roll at rate / 700 does not", 0, 0, 350, 0.5f, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One roll is queued for the one damage call of the case; a roll left undrawn would shift
        // the cases after it.
        random.push(c.roll);
        EXPECT_EQ(CombatRules::getSatthuong(*unit(300, 100, 0, 0, c.crit), *unit(0, 0, c.def, c.mdef, 0), random),
                  c.damage);
    }
}

TEST_F(CombatRulesTest, SameSeedSameCriticalHits) {
    auto run = [&](uint32_t seed) {
        eng::SeededRandom r(seed);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(CombatRules::getSatthuong(*unit(10, 10, 0, 0, 350), *unit(0, 0, 0, 0, 0), r));
        return out;
    };
    const std::vector<int> first = run(42);
    EXPECT_EQ(first, run(42));
    int crits = 0;
    // A plain hit is 10 + 10 = 20, a critical one 30. Rate 350 gives an even chance, so about 25
    // of 50 are expected; the wide bounds only rule out a source that is stuck on one side.
    for (int d : first) crits += d == 30;
    EXPECT_GT(crits, 10);
    EXPECT_LT(crits, 40);
}

TEST_F(CombatRulesTest, PatternTable) {
    using P = CombatRules::Pattern;
    struct Case {
        P pattern;
        std::vector<int> offsets;
        int size, life;
        float speed;
    };
    const Case cases[] = {
        {P::Single, {0}, 2, 60, 5.0f},        {P::Twin, {-10, 10}, 2, 60, 5.0f},
        {P::Triple, {-15, 0, 15}, 2, 60, 5.0f}, {P::Pair, {-7, 7}, 1, 70, 5.5f},
        {P::Fan, {-15, 0, 15}, 0, 75, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.pattern));
        const CombatRules::PatternShape s = CombatRules::shape(c.pattern);
        // Comparing whole vectors checks the number of shots as well as their offsets. Speed
        // counts per frame, so life times speed is the reach: 60 * 5 = 300 for Single, 75 * 5.5 =
        // 412.5 for Fan.
        EXPECT_EQ(std::vector<int>(s.offsets.begin(), s.offsets.end()), c.offsets);
        EXPECT_EQ(s.size, c.size);
        EXPECT_EQ(s.life, c.life);
        EXPECT_FLOAT_EQ(s.speed, c.speed);
    }
}

TEST_F(CombatRulesTest, AimAndShotDirection) {
    struct Case {
        eng::Vec2 target;
        float angle;
        float vx, vy;
    };
    // From (100, 100); angle 0 flies up the screen, 90 to the right.
    const Case cases[] = {
        {{100, 200}, 0, 0, 5}, {{200, 100}, 90, 5, 0}, {{100, 0}, 180, 0, -5}, {{0, 100}, 270, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        eng::Ptr<MonterObject> u = unit(0, 0, 0, 0, 0);
        u->setPosition(100, 100);
        CombatRules::aim(*u, c.target);
        EXPECT_NEAR(u->angle, c.angle, 0.01);
        // The direction takes whole degrees. Adding 0.5 rounds, where a plain cast would turn
        // 89.99 into 89 and tilt the shot.
        const eng::Vec2 v = CombatRules::shotVelocity(int(u->angle + 0.5f), 5.0f);
        EXPECT_NEAR(v.x, c.vx, 1e-4);
        EXPECT_NEAR(v.y, c.vy, 1e-4);
    }
    EXPECT_STREQ(CombatRules::shotArmature(29), "HY5");
    EXPECT_STREQ(CombatRules::shotArmature(10), "YNE2");
    EXPECT_STREQ(CombatRules::shotArmature(0), "YNE2");
}

TEST_F(CombatRulesTest, PowerUpOverPowerUpReplacesTheBonus) {
    eng::Ptr<MonterObject> u = unit(100, 50, 0, 0, 0);
    CombatRules::powerUp(*u);
    // The bonus is half of both attacks together, (100 + 50) / 2 = 75, and is added to each of
    // them.
    EXPECT_EQ(u->powerBonus, 75);
    EXPECT_EQ(u->upc1, 175);
    EXPECT_EQ(u->upc2, 125);
    // A timer above 0 marks the bonus as running. Taken on top of it, the new half would be (175 +
    // 125) / 2 = 150.
    u->powerTimer = 12;
    CombatRules::powerUp(*u);  // the old 75 comes off before the new half is taken
    EXPECT_EQ(u->powerBonus, 75);
    EXPECT_EQ(u->upc1, 175);
    EXPECT_EQ(u->upc2, 125);
    EXPECT_EQ(u->powerTimer, CombatRules::kPowerFrames);

    // A bonus whose countdown already ran out is not taken off again.
    u->powerTimer = 0;
    u->upc1 = 100;
    u->upc2 = 50;
    // powerBonus still holds 75 here, and only the timer at 0 tells that it is spent. Subtracting
    // it again would leave 25 and -25, whose half is 0, and the attack would end at 25.
    CombatRules::powerUp(*u);
    EXPECT_EQ(u->upc1, 175);
}

TEST_F(CombatRulesTest, BuffStartEndAndReplacement) {
    struct Case {
        const char* name;
        int type;
        int atk, mag, def, mdef, hp;  // while it runs (from 100 / 100 / 100 / 100, hp 50 of 200)
    };
    const Case cases[] = {
        {"stun changes no stat", 1, 100, 100, 100, 100, 50},
        {"type 2 changes nothing", 2, 100, 100, 100, 100, 50},
        {"type 3 changes nothing", 3, 100, 100, 100, 100, 50},
        {"defence", 4, 100, 100, 130, 130, 50},
        {"attack", 5, 130, 130, 100, 100, 50},
        {"heal at the start", 6, 100, 100, 100, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Ptr<MonterObject> u = unit(100, 100, 100, 100, 0);
        u->upc3 = 200;
        u->hp = 50;
        // The return value is the type of the buff that had to end first, 0 when none was running;
        // a caller can tell from it what was replaced.
        EXPECT_EQ(CombatRules::startBuff(*u, *buffSkill(c.type, 100, 30), false, 0), 0);
        EXPECT_EQ(u->buffType, c.type);
        EXPECT_EQ(u->buffTimer, 100 + 50 + 10);
        EXPECT_EQ(std::vector<int>({u->upc1, u->upc2, u->upc4, u->upc5, u->hp}),
                  std::vector<int>({c.atk, c.mag, c.def, c.mdef, c.hp}));
        // Replaced by an attack buff: the old one ends first, stats come back.
        EXPECT_EQ(CombatRules::startBuff(*u, *buffSkill(5, 20, 7), false, 0), c.type);
        // Attack is 100 + 7. Had an earlier attack buff of 30 not been taken off first, it would
        // be 137.
        EXPECT_EQ(std::vector<int>({u->upc1, u->upc2, u->upc4, u->upc5}), std::vector<int>({107, 107, 100, 100}));
        // With these arguments the base length grows by half and then by 10: 20 + 10 + 10 = 40, as
        // 100 became 160 above.
        EXPECT_EQ(u->buffTimer, 20 + 10 + 10);
        EXPECT_EQ(CombatRules::endBuff(*u), 5);
        EXPECT_EQ(std::vector<int>({u->upc1, u->upc2, u->upc4, u->upc5}), std::vector<int>({100, 100, 100, 100}));
        EXPECT_EQ(u->buffType, 0);
        EXPECT_EQ(u->buffTimer, 0);
        EXPECT_EQ(CombatRules::endBuff(*u), 0);  // nothing left to end
    }
}

TEST_F(CombatRulesTest, HealNeverPassesMaximum) {
    eng::Ptr<MonterObject> u = unit(0, 0, 0, 0, 0);
    u->upc3 = 100;
    u->hp = 90;
    CombatRules::startBuff(*u, *buffSkill(6, 10, 30), false, 0);
    // 90 + 30 is cut to the maximum of 100; the tick below heals by the same 30, from 10 to 40.
    EXPECT_EQ(u->hp, 100);
    u->hp = 10;
    CombatRules::tickBuff(*u);
    EXPECT_EQ(u->hp, 40);
    // With true and 4 as arguments, 40 and 8 frames are added to the 100 in place of 50 and 10.
    EXPECT_EQ(CombatRules::buffFrames(*buffSkill(6, 100, 0), true, 4), 100 + 40 + 8);
}

TEST_F(CombatRulesTest, Experience) {
    // Level 1 needs 270, level 2 570.
    auto need = [](int lv) { return ((2 * lv + 2) * (lv + 1) + 1) * 30; };
    struct Case {
        const char* name;
        int lv, exp, timewater, delta;
        bool levelled;
        int lvAfter, expAfter;
    };
    const Case cases[] = {
        {"a gain below the requirement", 1, 0, 0, 100, false, 1, 100},
        {"exactly the requirement", 1, 0, 0, 270, true, 2, 0},
        {"crossing two levels gives one", 1, 0, 0, 1000, true, 2, 730},
        {"double experience doubles a gain", 1, 0, 1, 200, true, 2, 130},
        {"a loss never doubles", 1, 100, 1, -30, false, 1, 70},
        {"a loss stops at 0 and keeps the level", 3, 20, 0, -500, false, 3, 0},
    };
    // One call gives at most one level: 1000 - 270 leaves 730, though level 2 needs only 570. A
    // nonzero timewater doubles gains alone, so 200 counts as 400 and leaves 130. Losses stop at 0
    // and never take a level away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->lv = c.lv;
        h->exp = c.exp;
        h->timewater = c.timewater;
        EXPECT_EQ(CombatRules::addExp(*h, c.delta, need), c.levelled);
        EXPECT_EQ(h->lv, c.lvAfter);
        EXPECT_EQ(h->exp, c.expAfter);
    }
    // The rest above the new requirement waits for the next gain.
    eng::Ptr<HeroObject> h = HeroObject::create();
    h->lv = 1;
    CombatRules::addExp(*h, 270 + 570 + 5, need);
    EXPECT_EQ(h->exp, 575);
    // 845 - 270 left 575, already enough for level 2. Even a gain of 0 runs the check again: 575 -
    // 570 = 5.
    EXPECT_TRUE(CombatRules::addExp(*h, 0, need));
    EXPECT_EQ(h->lv, 3);
    EXPECT_EQ(h->exp, 5);
}

// Stats come from the save files and the catalogues, which a player may have
// edited: at the ends of the int range every rule stays inside it.
TEST_F(CombatRulesTest, ExtremeStatsStayInRange) {
    random.push(0.0f);
    // Both the sum of the attacks and the critical half pass the int range, so the result is held
    // at its end instead of wrapping to a negative number.
    EXPECT_EQ(CombatRules::getSatthuong(*unit(INT_MAX, INT_MAX, 0, 0, 700), *unit(0, 0, 0, 0, 0), random), INT_MAX);
    random.push(0.5f);
    EXPECT_EQ(CombatRules::getSatthuong(*unit(INT_MIN, INT_MIN, 0, 0, 0), *unit(0, 0, 0, 0, 0), random), INT_MIN);

    eng::Ptr<MonterObject> u = unit(INT_MAX, INT_MAX, 0, 0, 0);
    CombatRules::powerUp(*u);
    EXPECT_EQ(std::vector<int>({u->powerBonus, u->upc1, u->upc2}), std::vector<int>({INT_MAX, INT_MAX, INT_MAX}));
    u->powerTimer = 1;
    // Both attacks drop from INT_MAX to 0 when the old bonus is subtracted, and half of nothing is
    // the new bonus of 0.
    CombatRules::powerUp(*u);  // the capped bonus comes off whole
    EXPECT_EQ(std::vector<int>({u->powerBonus, u->upc1, u->upc2}), std::vector<int>({0, 0, 0}));

    eng::Ptr<MonterObject> b = unit(INT_MAX, INT_MIN, INT_MAX, INT_MIN, 0);
    CombatRules::startBuff(*b, *buffSkill(CombatRules::kAttack, 10, INT_MAX), false, 0);
    // INT_MAX stays at the limit, while INT_MIN + INT_MAX is exactly -1. The defence buff below
    // mirrors this with INT_MIN.
    EXPECT_EQ(std::vector<int>({b->upc1, b->upc2}), std::vector<int>({INT_MAX, -1}));
    CombatRules::startBuff(*b, *buffSkill(CombatRules::kDefence, 10, INT_MIN), false, 0);
    EXPECT_EQ(std::vector<int>({b->upc4, b->upc5}), std::vector<int>({-1, INT_MIN}));
    EXPECT_EQ(CombatRules::buffFrames(*buffSkill(6, INT_MAX, 0), true, INT_MAX), INT_MAX);
    EXPECT_EQ(CombatRules::buffFrames(*buffSkill(6, INT_MIN, 0), false, 0), INT_MIN);

    eng::Ptr<HeroObject> h = HeroObject::create();
    h->lv = INT_MAX;
    h->exp = INT_MAX;
    // The sum of old experience and gain is held at INT_MAX, then the requirement of 1 comes off.
    // The level-up is still reported although the level cannot rise any further.
    EXPECT_TRUE(CombatRules::addExp(*h, INT_MAX, [](int) { return 1; }));
    EXPECT_EQ(h->lv, INT_MAX);
    EXPECT_EQ(h->exp, INT_MAX - 1);
}

}  // namespace
