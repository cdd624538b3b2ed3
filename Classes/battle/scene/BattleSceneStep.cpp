// BattleScene's two steps: the per-frame step (physics, character and camera,
// the hero side, the foes and their attacks, then both shot passes) and the
// per-second step with the double-experience countdown.

#include "battle/scene/BattleScene.h"

#include <box2d/box2d.h>

#include <cstdio>

#include "Constants/FieldConstants.h"
#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/BattleSceneParts.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/RuneClass.h"

using namespace battlescene;

namespace {

// Unit kinds.
constexpr int kGuard = 10;
// Animations of heroAniByIndex.
constexpr int kAttackAnim = 2;
// Passes of the Box2D solver per step: more of them settle contacts better but cost more time each
// frame.
constexpr int kVelocityIterations = 10, kPositionIterations = 10;
constexpr const char* kAttackSound = "sound/attack.ogg";

}  // namespace

// ---- the per-frame step ---------------------------------------------------------------

void BattleScene::setUnitPosition(MonterObject* unit) {
    // A unit without a body keeps its position and only has its depth set. The depth falls as y
    // rises, so units lower on the map are drawn in front: y 200 gives 1300 and y 600 gives 900.
    if (unit->body) {
        const b2Vec2 p = unit->body->GetPosition();
        unit->setPosition(p.x * field::kPixelsPerMetre, p.y * field::kPixelsPerMetre);
    }
    unit->setLocalZ(int(1500 - unit->position().y));
}

void BattleScene::followCharacter() {
    MapClassPlay& f = *battlefield;
    MonterObject* character = f.mainUnit;
    if (!character) return;
    // The character's city position (__x, __y) is the city's: a battle keeps
    // its own position on its own map.
    setUnitPosition(character);
    const eng::Size size = f.container->contentSize();
    const eng::Vec2 at = character->position();
    eng::Vec2 camera = f.container->position();
    // Moves the map against the character: on a map 2000 wide, x = 700 gives 1000 - 700 + 400 =
    // 700. If the container is placed by its centre, this shows the character at 400, 240.
    f.cameraX = int(size.w / 2 - at.x + 400);
    // Each axis is tested alone. Outside its limits the camera keeps its last value there, so it
    // stops at the map's edge while the other axis still follows.
    if (f.minX < f.cameraX && f.cameraX < f.maxX) camera.x = float(f.cameraX);
    f.cameraY = int(size.h / 2 - at.y + 240);
    if (f.minY < f.cameraY && f.cameraY < f.maxY) camera.y = float(f.cameraY);
    f.container->setPosition(camera);
}

// The order matters: the physics moves the bodies first, then the units take their positions,
// choose targets and fire, and the shots fly last. Shots fired in this frame therefore move in
// this frame too.
void BattleScene::update(float dt) {
    MapClassPlay& f = *battlefield;
    if (f.physics) f.physics->Step(dt, kVelocityIterations, kPositionIterations);
    followCharacter();

    for (int i = 0; i < f.heroUnits.count(); ++i) {
        const Outcome o = stepHeroUnit(f.heroUnits.atInt(i));
        if (o == Outcome::EndStep) return;
        // A unit has left the list, so the walk stops; the units after it wait until the next
        // frame.
        if (o == Outcome::EndPass) break;
    }
    for (int i = 0; i < f.foeUnits.count(); ++i)
        if (!stepFoe(f.foeUnits.atInt(i))) break;
    // False means that the character fell or the wave is over, so the foes' shots must not fly on
    // in this step.
    if (!flyShots(true)) return;
    flyShots(false);
}

void BattleScene::tickPower(MonterObject* unit) {
    if (unit->powerTimer <= 0) return;
    if (--unit->powerTimer > 0) return;
    unit->removeChildByTag(kPowerAuraTag, true);
    unit->upc1 -= unit->powerBonus;
    unit->upc2 -= unit->powerBonus;
    // Frames until an automatic unit powers up again.
    unit->powerBonus = int(-1000 - r01() * 3000);
}

void BattleScene::tickBuffTimer(MonterObject* unit) {
    if (unit->buffTimer > 0) {
        --unit->buffTimer;
        // Tested after the decrement, so a heal also falls on the frame in which the timer reaches
        // 0. The buff itself ends one call later, in the branch below.
        if (unit->buffType == CombatRules::kHeal && unit->buffTimer % CombatRules::kHealTickFrames == 0) {
            CombatRules::tickBuff(*unit);
            showUnitHp(unit);
            // The character's hp is shown twice, on its gauge and on the hp bar, and this heal
            // does not pass through updateHp.
            if (unit == battlefield->mainUnit) hpBar->setValue(unit->hp);
        }
    } else if (unit->buffType > 0) {
        endBuff(unit);
        unit->removeChildByTag(kBuffAuraTag, true);
    }
}

BattleScene::Outcome BattleScene::stepHeroUnit(MonterObject* unit) {
    MapClassPlay& f = *battlefield;
    if (unit == f.mainUnit && characterFallen_) return Outcome::Go;
    // A rival stays only for its lifetime. Its removal changes the list being walked, hence
    // EndPass.
    if (unit->unitKind == kRival && --unit->lifetime < 0) {
        removeHeroSide(unit);
        return Outcome::EndPass;
    }
    tickPower(unit);
    tickBuffTimer(unit);
    // Placed after the timers, so that a stun can run out and a manual character's buffs still
    // count down. Nothing below, neither targets nor movement, applies to these units.
    if (unit->buffType == CombatRules::kStun || unit->unitKind == kManual) return Outcome::Go;
    if (unit->unitKind == kAuto && skillBar->getPower(battleState->pp)) {
        // As the power button does: a running bonus is taken off first, so
        // none is ever forgotten on the unit's attack.
        updatePp(-ControlSkillClass::kPowerCost);
        addBuff(unit, nullptr, false);
    }
    if (unit->powerBonus < 0 && ++unit->powerBonus >= 0) addBuff(unit, nullptr, false);
    setUnitPosition(unit);

    MonterObject* target = nullptr;
    float best = 0;
    for (int i = 0; i < f.foeUnits.count(); ++i) nearer(unit, f.foeUnits.atInt(i), target, best);
    // Foes are targets for the whole hero side. The character also considers hostile units of its
    // own side, and those units consider the character, until it has fallen.
    if (unit->unitKind == kManual || unit->unitKind == kAuto) {
        for (int i = 0; i < f.heroUnits.count(); ++i) {
            MonterObject* candidate = f.heroUnits.atInt(i);
            if (candidate->hostile) nearer(unit, candidate, target, best);
        }
    } else if (unit->hostile && f.mainUnit && !characterFallen_) {
        nearer(unit, f.mainUnit, target, best);
    }

    if (!target) {
        roam(unit);
        return Outcome::Go;
    }
    // A marked unit has just attacked and is sent to chase() even within range, since its waiting
    // time is counted down there.
    if (unit->marked || distance(unit, target) > float(unit->upc6)) {
        chase(unit, target);
        return Outcome::Go;
    }
    // The cap is tested before a pattern is fired, so one pattern may still carry the list past
    // it.
    if (battleState->playerShots.count() > kPlayerShotCap) return Outcome::Go;
    attack(unit, target);
    return Outcome::Go;
}

void BattleScene::roam(MonterObject* unit) {
    // One timer serves both states. Each time it runs out the unit changes between walking and
    // standing, and the next change comes 200 to 400 frames later.
    if (--unit->moveTimer >= 0) return;
    unit->moveTimer = int(r01() * 200 + 200);
    if (unit->moving) {
        battlefield->heroMoveTo(unit, {0, 0}, true);
        battlefield->heroAniByIndex(unit, kStand);
        return;
    }
    const eng::Vec2 at = unit->position();
    const eng::Size size = battlefield->container->contentSize();
    unit->targetX = at.x + 500 - r01() * 1000;
    unit->targetY = at.y + 500 - r01() * 1000;
    // Close to an edge the random goal is replaced by one that leads inwards: at x = 100 with a
    // roll of 0.5 it is 100 + 300 + 150 = 550.
    if (at.x < 300) unit->targetX = at.x + 300 + r01() * 300;
    else if (at.x > size.w - 300) unit->targetX = at.x - 300 - r01() * 300;
    if (at.y < 300) unit->targetY = at.y + 300 + r01() * 300;
    else if (at.y > size.h - 300) unit->targetY = at.y - 300 - r01() * 300;
    battlefield->heroMoveTo(unit, {unit->targetX, unit->targetY}, false);
    battlefield->heroAniByIndex(unit, kWalk);
}

void BattleScene::chase(MonterObject* unit, MonterObject* foe) {
    // Counts down the wait set by the last attack. The mark is cleared only on a call that finds
    // the wait at 0, and until then the unit cannot attack again.
    if (unit->wait > 0) --unit->wait;
    else unit->marked = false;
    if (unit->moveTimer > 0) {
        --unit->moveTimer;
        return;
    }
    // A walking unit is stopped and rests for 50 to 100 frames. Only a later call sends it off
    // again, so it then heads for the foe chosen at that time.
    if (unit->moving) {
        battlefield->monterMoveToEp(unit, nullptr, true);
        battlefield->heroAniByIndex(unit, kStand);
        unit->moveTimer = int(r01() * 50 + 50);
        return;
    }
    // A marked unit that is already within range stays where it is and waits out its mark.
    if (distance(unit, foe) > float(unit->upc6)) battlefield->monterMoveToEp(unit, foe, false);
}

// The first part is common to all kinds: mark, turn, stop, set the wait, work out the damage and
// aim. Then the kind decides what is fired: the character follows the skill bar, guards and rivals
// a random roll.
void BattleScene::attack(MonterObject* unit, MonterObject* foe) {
    unit->marked = true;
    delegate->openSound(kAttackSound);
    if (unit->armature) {
        // The sign mirrors the figure towards a foe on its left. The size has to be repeated here
        // because setScaleX replaces the whole factor, and a guard is drawn at half width.
        const float size = unit->unitKind == kGuard ? 0.5f : 1.0f;
        unit->armature->setScaleX(unit->position().x > foe->position().x ? -size : size);
    }
    battlefield->monterMoveToEp(unit, nullptr, true);
    battlefield->heroAniByIndex(unit, kAttackAnim);
    // A higher upc8 shortens the wait: at 50 it is between 100 and 250 frames, at 200 exactly 100.
    unit->wait = int(r01() * float(200 - unit->upc8) + 100);
    const int damage = getSatthuong(unit, foe);
    CombatRules::aim(*unit, foe->position());

    using P = CombatRules::Pattern;
    if (unit->unitKind == kManual || unit->unitKind == kAuto) {
        targetPanel->setMonter(foe, foe->hostile);
        const HeroObjectOpen* own = Catalogue::hero(*player, delegate->getCountHero() + unit->typeId);
        // 0 asks for the plain shot and 1 to 3 for the skills km1 to km3. Any other answer fires
        // nothing, though the unit is already marked and waits as after a shot.
        const int answer = skillBar->getSkill(battleState->mp);
        if (answer == 0) {
            firePattern(P::Single, unit, unit->typeId, damage, true, true, false);
            return;
        }
        if (answer < 1 || answer > 3 || !own) return;
        const int skillId = answer == 1 ? own->km1 : answer == 2 ? own->km2 : own->km3;
        SkillObject* chosenSkill = Catalogue::skill(*player, skillId);
        if (answer == 3) {
            if (chosenSkill) addBuff(unit, chosenSkill, false);
        } else {
            firePattern(answer == 1 ? P::Pair : P::Fan, unit, skillId, damage, true, true, false);
        }
        // Paid after the skill has been used; a skill the catalogue does not hold costs nothing.
        updateMp(chosenSkill ? -chosenSkill->mana : 0);
        return;
    }
    // One roll decides the whole attack. For a guard, 0.65 gives a single shot, 0.75 a twin, 0.85
    // a triple and 0.95 nothing; a rival has the same limits with a pair, a fan and a buff.
    const float r = r01();
    if (unit->unitKind == kGuard) {
        if (r < 0.9f)
            firePattern(r < 0.7f ? P::Single : r < 0.8f ? P::Twin : P::Triple, unit, unit->typeId, damage, true, false,
                        unit->hostile);
        return;
    }
    if (unit->unitKind != kRival) return;
    if (r < 0.7f) {
        firePattern(P::Single, unit, unit->typeId, damage, true, false, unit->hostile);
        return;
    }
    const HeroObjectOpen* entry = Catalogue::hero(*player, delegate->getCountHero() + unit->typeId);
    if (!entry) return;
    if (r < 0.8f) firePattern(P::Pair, unit, entry->km1, damage, true, false, unit->hostile);
    else if (r < 0.9f) firePattern(P::Fan, unit, entry->km2, damage, true, false, unit->hostile);
    else if (SkillObject* buff = Catalogue::skill(*player, entry->km3)) addBuff(unit, buff, false);
}

// False ends the pass for the foes that are left, as with an empty hero side none of them can find
// a target. A stunned foe returns true, so the others still act.
bool BattleScene::stepFoe(MonterObject* unit) {
    MapClassPlay& f = *battlefield;
    setUnitPosition(unit);
    tickBuffTimer(unit);
    if (unit->buffType == CombatRules::kStun) return true;
    if (f.heroUnits.empty()) return false;
    MonterObject* target = nullptr;
    float best = 0;
    for (int i = 0; i < f.heroUnits.count(); ++i) {
        MonterObject* candidate = f.heroUnits.atInt(i);
        if (candidate != f.mainUnit || !characterFallen_) nearer(unit, candidate, target, best);
    }
    if (!target) return true;  // only the fallen character is left
    if (unit->marked || distance(unit, target) > float(unit->upc6)) chase(unit, target);
    else if (battleState->foeShots.count() <= kFoeShotCap) attackAsFoe(unit, target);
    return true;
}

// The foes' counterpart of attack(): the same preparation, but a Fan each time, put into the foes'
// list, so that flyFoeShot tests it against the hero side.
void BattleScene::attackAsFoe(MonterObject* unit, MonterObject* hero) {
    unit->marked = true;
    delegate->openSound(kAttackSound);
    if (unit->armature) unit->armature->setScaleX(unit->position().x > hero->position().x ? -1.0f : 1.0f);
    battlefield->monterMoveToEp(unit, nullptr, true);
    battlefield->heroAniByIndex(unit, kAttackAnim);
    unit->wait = int(r01() * float(200 - unit->upc8) + 100);
    const int damage = getSatthuong(unit, hero);
    CombatRules::aim(*unit, hero->position());
    firePattern(CombatRules::Pattern::Fan, unit, unit->typeId, damage, false, false, false);
}

// ---- the per-second step ----------------------------------------------------------------

void BattleScene::updateSecond(float) {
    if (mainHero->timewater == 1) {
        now = eng::clock().unixSeconds();
        // Tested before the subtraction below, which is unsigned and would wrap to a huge number
        // once the end has passed. In the second where both are equal the label still shows 00:00.
        if (mainHero->timerice < now) {
            removeChildByTag(kXexpLabelTag, true);
            removeChildByTag(kXexpIconTag, true);
            mainHero->timewater = 0;
        } else if (auto* label = dynamic_cast<eng::Label*>(childByTag(kXexpLabelTag))) {
            const uint32_t left = mainHero->timerice - now;
            char text[24];
            // 125 seconds left are shown as 02:05. Even the largest 32-bit value has only eight
            // digits of minutes, so the buffer is long enough.
            std::snprintf(text, sizeof text, "%02u:%02u", left / 60, left % 60);
            label->setText(text);
        }
    }
    updatePp(1);
    updateMp(1);
}
