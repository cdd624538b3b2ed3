#pragma once
#include <functional>
#include <span>

#include "engine/Geometry.h"

class HeroObject;
class MonterObject;
class SkillObject;
namespace eng { class Random; }

// The arithmetic of a fight that does not depend on the frame: damage, aim,
// shot patterns, the power-up, timed skill buffs and experience. Numbers only:
// the battle scene puts the shots, auras and bars on screen around them.
// Every time count is in frames of the 60 Hz step.
class CombatRules {
public:
    // A defence below this blocks nothing of its damage kind; at or above it,
    // that kind is blocked whole (never turned into healing).
    static constexpr int kDefenceStep = 700;
    static constexpr int kCritScale = 700;  // critical rate is out of this
    static constexpr int kPowerFrames = 1000;
    static constexpr int kHealTickFrames = 50;

    // Buff kinds carried by a buff skill's upc1.
    enum BuffType { kStun = 1, kDefence = 4, kAttack = 5, kHeal = 6 };

    // Damage of one attack; draws one random number for the critical hit.
    static int getSatthuong(const MonterObject& attacker, const MonterObject& defender, eng::Random& random);

    // Sets the attacker's targetX, targetY and angle (degrees, 0 up the
    // screen, 90 to the right) towards `target` (map coordinates).
    static void aim(MonterObject& unit, eng::Vec2 target);

    enum class Pattern { Single, Twin, Triple, Pair, Fan };
    struct PatternShape {
        std::span<const int> offsets;  // degrees added to the aim, in firing order
        int size;                      // shot box side (size + 1) x 20 px
        int life;                      // frames
        float speed;                   // pixels per frame
    };
    static PatternShape shape(Pattern pattern);

    // Armature flown by a shot of that art type.
    static const char* shotArmature(int fireType);
    // Velocity of a shot fired at `angleDegrees` (0 up, 90 right), pixels per frame.
    static eng::Vec2 shotVelocity(int angleDegrees, float speed);

    // Power-up: a running bonus is taken off first, the new one is half the
    // attack sum, and the countdown restarts.
    static void powerUp(MonterObject& unit);

    // Starts the skill's buff on the unit, ending a running one first (its end
    // effect applies). `skillLevel` is read only when `scaled`. Returns the
    // ended buff's type (0 when none ran), so the caller can undo its look.
    static int startBuff(MonterObject& unit, const SkillObject& skill, bool scaled, int skillLevel);
    // Applies the running buff's end effect and clears its type and timer.
    // Returns the ended type (0 when none ran).
    static int endBuff(MonterObject& unit);
    // The effect of one heal tick; other buff kinds have none.
    static void tickBuff(MonterObject& unit);
    static int buffFrames(const SkillObject& skill, bool scaled, int skillLevel);

    // Adds experience to the hero: a gain is doubled while its double
    // experience runs (timewater 1), experience never drops below 0, and at
    // most one level is gained per call (the rest stays). Returns true on a
    // level-up. `levelNeed(lv)` is the experience that finishes level lv.
    static bool addExp(HeroObject& hero, int delta, const std::function<int(int)>& levelNeed);
};
