/*
 * Works out damage, aim, shot shapes, power-ups, buffs and experience on the records passed in,
 * without touching the scene, which does the drawing and sound itself. A buff changes the stats
 * when it starts and is reversed with the same stored value when it ends, so type and value must
 * stay unchanged in between. aim and shotVelocity share one measure of angles and have to be
 * changed together.
 */
#include "battle/scene/CombatRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "Constants/Saturate.h"
#include "engine/Services.h"
#include "frame/records/HeroObject.h"
#include "frame/records/MonterObject.h"
#include "frame/records/SkillObject.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292;
constexpr double kDegreesPerRadian = 57.29578;

// The share of a damage kind that gets through a defence: whole below one
// step, nothing from one step on.
double passes(int defence) { return std::max(0.0, 1.0 - double(float(defence / CombatRules::kDefenceStep))); }

constexpr std::array<int, 1> kSingle{0};
constexpr std::array<int, 2> kTwin{-10, 10};
constexpr std::array<int, 3> kTriple{-15, 0, 15};
constexpr std::array<int, 2> kPair{-7, 7};
constexpr std::array<int, 3> kFan{-15, 0, 15};

// The start effect of a buff with its value (sign +1), or its end (sign -1).
// Kinds without a lasting stat change (stun, heal, and the unused kinds 2 and
// 3) have none, so no buff can raise a stat for good.
void shiftStats(MonterObject& unit, int type, int sign) {
    // The same value serves both directions, so a defence buff of 20 adds 20 to upc4 and upc5 at
    // the start and takes 20 off at the end.
    const long long by = static_cast<long long>(sign) * unit.buffValue;
    switch (type) {
        case CombatRules::kDefence: unit.upc4 = addCapped(unit.upc4, by); unit.upc5 = addCapped(unit.upc5, by); break;
        case CombatRules::kAttack: unit.upc1 = addCapped(unit.upc1, by); unit.upc2 = addCapped(unit.upc2, by); break;
        default: break;
    }
}

void heal(MonterObject& unit) {
    const int64_t hp = int64_t(unit.hp) + unit.buffValue;
    unit.hp = int(std::min<int64_t>(hp, unit.upc3));
}

}  // namespace

// Pairs upc1 with the defence upc4 and upc2 with upc5. With 40 and 20 and both defences below one
// step the damage is 60, or 90 on a critical hit, whose chance is upc7 out of kCritScale.
int CombatRules::getSatthuong(const MonterObject& attacker, const MonterObject& defender, eng::Random& random) {
    // Stats from the save files may be anything: every step stays in range.
    int damage = saturateInt(double(float(attacker.upc1)) * passes(defender.upc4));
    damage = saturateInt(double(float(damage)) + double(float(attacker.upc2)) * passes(defender.upc5));
    const float r = random.next01();
    if (r * float(kCritScale) < float(attacker.upc7)) damage = saturateInt(double(float(damage)) * 1.5);
    return damage;
}

void CombatRules::aim(MonterObject& unit, eng::Vec2 target) {
    const eng::Vec2 own = unit.position();
    unit.targetX = target.x - own.x;
    // The vertical difference is turned round so that the angle runs clockwise from straight up: a
    // target above gives 0, one to the right 90, one below 180. shotVelocity uses sine for x and
    // cosine for y to match.
    unit.targetY = own.y - target.y;
    unit.angle = float(180.0 - std::atan2(double(unit.targetX), double(unit.targetY)) * kDegreesPerRadian);
}

CombatRules::PatternShape CombatRules::shape(Pattern pattern) {
    switch (pattern) {
        // The last two numbers, life and speed, set the reach: 60 frames at 5.0 make 300, and the
        // Fan's 75 at 5.5 make 412.5.
        case Pattern::Single: return {kSingle, 2, 60, 5.0f};
        case Pattern::Twin: return {kTwin, 2, 60, 5.0f};
        case Pattern::Triple: return {kTriple, 2, 60, 5.0f};
        case Pattern::Pair: return {kPair, 1, 70, 5.5f};
        case Pattern::Fan: break;
    }
    return {kFan, 0, 75, 5.5f};
}

const char* CombatRules::shotArmature(int fireType) {
    switch (fireType) {
        case 1: return "NZ1";
        case 2: return "FLJ1";
        case 3: return "QBT1";
        case 28: return "HY8";
        case 29: return "HY5";
        case 31: return "ZK1";
        case 32: return "YNE1";
        case 34: return "ABL2";
        case 35: return "SP1";
        default: return "YNE2";
    }
}

eng::Vec2 CombatRules::shotVelocity(int angleDegrees, float speed) {
    const double a = angleDegrees * kRadiansPerDegree;
    return {float(std::sin(a) * speed), float(std::cos(a) * speed)};
}

void CombatRules::powerUp(MonterObject& unit) {
    // A running bonus comes off first, or renewing it would build on itself. Stats 30 and 50 give
    // a bonus of 40 and become 70 and 90; a second call returns to 30 and 50 and adds 40 again.
    if (unit.powerTimer > 0) {
        unit.upc1 = addCapped(unit.upc1, -static_cast<long long>(unit.powerBonus));
        unit.upc2 = addCapped(unit.upc2, -static_cast<long long>(unit.powerBonus));
    }
    unit.powerBonus = saturateInt((static_cast<long long>(unit.upc1) + unit.upc2) / 2);
    unit.upc1 = addCapped(unit.upc1, unit.powerBonus);
    unit.upc2 = addCapped(unit.upc2, unit.powerBonus);
    unit.powerTimer = kPowerFrames;
}

int CombatRules::buffFrames(const SkillObject& skill, bool scaled, int skillLevel) {
    const long long d = skill.upc2, level = skillLevel;
    // With upc2 100 and level 3 this gives 100 + 30 + 6 = 136 frames; the fixed rule below gives
    // 160 at any level.
    if (scaled) return saturateInt(d + (level * d) / 10 + level * 2);
    return saturateInt(d + (d * 5) / 10 + 10);
}

int CombatRules::startBuff(MonterObject& unit, const SkillObject& skill, bool scaled, int skillLevel) {
    // Must run before the fields are overwritten, because undoing the old buff needs its own type
    // and value.
    const int ended = endBuff(unit);
    unit.buffType = skill.upc1;
    unit.buffValue = skill.upc3;
    unit.buffTimer = buffFrames(skill, scaled, skillLevel);
    shiftStats(unit, unit.buffType, +1);
    if (unit.buffType == kHeal) heal(unit);
    return ended;
}

int CombatRules::endBuff(MonterObject& unit) {
    const int type = unit.buffType;
    if (type <= 0) return 0;
    shiftStats(unit, type, -1);
    unit.buffType = 0;
    unit.buffTimer = 0;
    return type;
}

void CombatRules::tickBuff(MonterObject& unit) {
    if (unit.buffType == kHeal) heal(unit);
}

bool CombatRules::addExp(HeroObject& hero, int delta, const std::function<int(int)>& levelNeed) {
    int64_t gain = delta;
    // Only gains are doubled while timewater is 1; a loss keeps its size.
    if (hero.timewater == 1 && gain > 0) gain *= 2;
    const int64_t exp = std::clamp<int64_t>(int64_t(hero.exp) + gain, 0, INT32_MAX);
    hero.exp = int(exp);
    const int need = levelNeed(hero.lv);
    if (hero.exp < need) return false;
    // The surplus carries over: 80 plus a doubled 30 is 140, and with a need of 100 the next level
    // starts at 40. The need is compared once, so a large gain still raises one level.
    hero.exp = addCapped(hero.exp, -static_cast<long long>(need));
    stepUp(hero.lv);
    return true;
}
