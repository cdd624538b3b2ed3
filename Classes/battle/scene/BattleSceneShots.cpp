// BattleScene's shots and effects: both shot passes with their box tests,
// hits and removals, what a hit leads to (the rivals' rule, a unit of the hero
// side leaving, the character's fall), and the combat rules on the scene
// (damage, shots and their patterns, skills, buffs and their auras).

#include "battle/scene/BattleScene.h"

#include <limits>

#include "Constants/Saturate.h"
#include "battle/controls/ControlHpMonter.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/BattleSceneParts.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/FireObject.h"
#include "frame/records/GameClass.h"
#include "frame/records/PlayerClass.h"

using namespace battlescene;

namespace {

// Text ids.
constexpr int kTextDied = 161;
// Frames given to a returning shot for its way back.
constexpr int kReturnLife = 40;

}  // namespace

// ---- shots ---------------------------------------------------------------------------

bool BattleScene::flyShots(bool playerSide) {
    // Moves and tests one side's shots. False means that the rest of the frame's step must be
    // dropped, because the character fell or the cleared field ended the step; the queued shots
    // are removed in either case.
    eng::RefList<FireObject>& shots = playerSide ? battleState->playerShots : battleState->foeShots;
    // Both passes share this queue, so it starts empty; an entry is looked up only in the list of
    // the pass that is running.
    battleState->removals.clear();
    // Shots fired while the list is walked wait for the next frame.
    const int n = shots.count();
    // The second bound is needed because a hit can lead to code that shortens the list during the
    // walk.
    for (int i = 0; i < n && i < shots.count(); ++i) {
        FireObject* shot = shots.atInt(i);
        if (!(playerSide ? flyPlayerShot(shot) : flyFoeShot(shot))) {
            // The shot that ended the step goes too: a scene that keeps
            // running (the world under its list) would meet it again.
            dropShots(shots);
            return false;
        }
    }
    dropShots(shots);
    return true;
}

void BattleScene::dropShots(eng::RefList<FireObject>& shots) {
    eng::RefList<eng::Node>& queued = battleState->removals;
    for (int i = 0; i < queued.count(); ++i) {
        auto* shot = static_cast<FireObject*>(queued.atInt(i));
        if (!shots.contains(shot)) continue;  // queued twice: gone already
        // Holds the shot while it leaves its parent and then the list, so that neither removal can
        // destroy it while it is still in use.
        eng::Ptr<FireObject> keep(shot);
        shot->stopAllActions();
        shot->removeFromParent(true);
        shots.remove(shot);
    }
    queued.clear();
}

bool BattleScene::moveShot(FireObject* shot) {
    // Life is counted before the move: a shot with life 60 moves 60 times and is queued on the
    // 61st call. At speed 5 that is a reach of 300.
    if (--shot->life < 0) {
        if (!shot->returns) {
            battleState->removals.push(shot);
            return false;
        }
        // Cleared first, so a shot turns round only once; when its second life runs out it is
        // queued like the others.
        shot->returns = false;
        shot->vx = -shot->vx;
        shot->vy = -shot->vy;
        shot->setRotation(shot->rotation() + 180);
        shot->life = kReturnLife;
    }
    shot->setPosition(shot->position() + eng::Vec2{shot->vx, shot->vy});
    return true;
}

void BattleScene::hitShot(FireObject* shot) {
    // The mark lets flyPlayerShot skip its later tests. The shot itself stays in the list until
    // dropShots, so the walk's indices do not move.
    shot->spent = true;
    // A shot that hits several units is queued once per hit.
    battleState->removals.push(shot);
    battlefield->addHeroSkill(shot->fireType, shot->position());
}

// Tests up to two groups of targets. A byPlayer shot first meets the hostile units of the hero
// side; if it hit none of them, hitsHero decides whether it is tested against the character or
// against the foes.
bool BattleScene::flyPlayerShot(FireObject* shot) {
    if (!moveShot(shot)) return true;
    MapClassPlay& f = *battlefield;
    // Taken after the move, so hits are tested at the new place. A hit means that the unit's
    // position point lies inside the box; the unit's own size plays no part.
    const eng::Rect box = shot->boundingBox();
    if (shot->byPlayer) {
        for (int i = 0; i < f.heroUnits.count(); ++i) {
            MonterObject* unit = f.heroUnits.atInt(i);
            if (unit->unitKind == kManual || unit->unitKind == kAuto || !unit->hostile) continue;
            if (!box.contains(unit->position())) continue;
            hitShot(shot);
            unit->hp -= shot->damage;
            showUnitHp(unit);
            if (unit->hp <= 0) {
                removeHeroSide(unit);
                delegate->openSound(kDieSound);
                // Removing a unit shifts the list, so the walk ends at the first kill. With damage
                // 30 against hp 50, 20 and 40 inside the box, the first drops to 20, the second is
                // removed and the third is not touched.
                break;
            }
            rivalRule(unit);
        }
    }
    if (shot->spent) return true;

    // Such a shot never reaches the foes below, whether it hits or not. It comes from hostile
    // units, which attack() passes on as hitsHero.
    if (shot->hitsHero) {
        MonterObject* character = f.mainUnit;
        if (character && !characterFallen_ && box.contains(character->position())) {
            hitShot(shot);
            updateHp(-shot->damage);
            if (character->hp <= 0) {
                characterDies(true);
                return false;
            }
        }
        return true;
    }

    for (int i = 0; i < f.foeUnits.count(); ++i) {
        MonterObject* foe = f.foeUnits.atInt(i);
        if (!box.contains(foe->position())) continue;
        hitShot(shot);
        foe->hp -= shot->damage;
        if (foe->hp > 0) {
            showUnitHp(foe);
            targetPanel->updateHp(foe);
            continue;
        }
        // The foe is still handed to the panel and the field after its rewards; the reference
        // keeps it alive until the end of this block.
        eng::Ptr<MonterObject> keep(foe);
        // Only kills by the character's own shots pay out, and none after its fall. A foe of lv 4
        // with a roll of 0.5 gives int(20 + 2.5) = 22 experience.
        if (shot->byPlayer && !characterFallen_) {
            updateExp(int(float(foe->lv * 5) + r01() * 5));
            updateItem(foe);
        }
        targetPanel->removeMonter(foe);
        f.removeMonterEp(foe);
        delegate->openSound(kDieSound);
        // Asked only after the foe has left the list and its reward is paid, so the last kill of a
        // wave pays like the others. True ends the whole step.
        if (f.foeUnits.empty() && onFieldCleared()) return false;
        break;
    }
    return true;
}

bool BattleScene::flyFoeShot(FireObject* shot) {
    if (!moveShot(shot)) return true;
    MapClassPlay& f = *battlefield;
    const eng::Rect box = shot->boundingBox();
    for (int i = 0; i < f.heroUnits.count(); ++i) {
        MonterObject* unit = f.heroUnits.atInt(i);
        // The fallen character can still be in the list; without this test a later shot would make
        // it die again.
        if (unit == f.mainUnit && characterFallen_) continue;
        if (!box.contains(unit->position())) continue;
        hitShot(shot);
        const bool character = unit->unitKind == kManual || unit->unitKind == kAuto;
        // The character goes through updateHp, which also moves the hp bar and clamps at 0. Other
        // units have only their gauge, and their hp may go below zero before they are removed.
        if (character) {
            updateHp(-shot->damage);
        } else {
            unit->hp -= shot->damage;
            showUnitHp(unit);
        }
        if (unit->hp > 0) {
            // Reached by survivors only, so the rule never doubles an hp of zero or less.
            rivalRule(unit);
            continue;
        }
        if (character) {
            characterDies(false);
            return false;
        }
        removeHeroSide(unit);
        delegate->openSound(kDieSound);
        break;
    }
    return true;
}

// A rival hurt to below a tenth of upc3 has one chance in four, at each hit it survives, to double
// its hp. The tenth is a whole number: with upc3 505 the limit is 50, so hp 49 may become 98 while
// hp 50 is left as it is.
void BattleScene::rivalRule(MonterObject* unit) {
    if (unit->unitKind != kRival || unit->hp >= unit->upc3 / 10) return;
    if (r01() < 0.25f) {
        unit->hp *= 2;
        showUnitHp(unit);
    }
}

void BattleScene::removeHeroSide(MonterObject* unit) {
    // The unit is used by three calls in a row, the last of which takes it off the field, so a
    // reference is held throughout.
    eng::Ptr<MonterObject> keep(unit);
    // The panel must not keep showing a unit that has left.
    targetPanel->removeMonter(unit);
    battlefield->setHeroEpId(unit);
    battlefield->removeHeroEp(unit);
}

void BattleScene::characterDies(bool byHero) {
    // Set before anything else, so that code run from here on already sees the character as
    // fallen.
    characterFallen_ = true;
    const int percent = byHero ? 10 : 5;
    if (byHero) delegate->openSound(kDieSound);
    // The loss is a share of what the current level needs: with a need of 2000 it is 200 for a
    // shot from the hero side and 100 for a foe's. addExp stops at 0, so no level is lost. The
    // product is made in 64 bits before the division.
    updateExp(-saturateInt(static_cast<long long>(delegate->getExp(mainHero->lv)) * percent / 100));
    delegate->openDialog(1, getText(kTextDied), "");
    onCharacterDied();
}

// ---- combat rules -------------------------------------------------------------------

int BattleScene::getSatthuong(MonterObject* attacker, MonterObject* defender) {
    // The result is also kept in battleState, where addSkill puts its own value when there is no
    // target.
    battleState->damage = CombatRules::getSatthuong(*attacker, *defender, eng::random());
    return battleState->damage;
}

// Builds one shot and hands it to two holders, the side's list and the field's container. The
// returned pointer is not an owner, and dropShots must take the shot out of both.
FireObject* BattleScene::addFire(int size, int fireType, int damage, eng::Vec2 position, int angle, bool playerSide,
                                 bool returns, int life, float speed, bool spin, bool byPlayer, bool hitsHero) {
    // Sizes 0, 1 and 2 give boxes of 20, 40 and 60. This is set as the content size after setPro,
    // so the hit box follows from the size and not from the picture.
    const int side = (size + 1) * 20;
    eng::Ptr<FireObject> shot = FireObject::create();
    shot->setPro("fireicon0_" + std::to_string(size) + ".png", int(position.x), int(position.y));
    shot->setContentSize({float(side), float(side)});
    shot->setAnchor({0.5f, 0.5f});
    shot->fireType = fireType;
    shot->byPlayer = byPlayer;
    shot->hitsHero = hitsHero;

    eng::Ptr<eng::Armature> art = eng::Armature::create(CombatRules::shotArmature(fireType));
    art->setScale(0.6f);
    art->setAnchor({0.5f, 0.5f});
    art->setPosition(float(side / 2), float(side / 2));
    shot->addChild(art, 10);
    art->playIndex(0);
    shot->armature = art.get();

    shot->damage = damage;
    shot->life = life;
    shot->returns = returns;
    // With no speed the angle is not used and the velocity stays as the new shot has it.
    if (speed > 0) {
        art->setRotation(float(angle + 90));
        const eng::Vec2 v = CombatRules::shotVelocity(angle, speed);
        shot->vx = v.x;
        shot->vy = v.y;
    }
    if (spin) shot->runAction(eng::act::repeatForever(eng::act::rotateBy(0.1f, 90)));
    (playerSide ? battleState->playerShots : battleState->foeShots).push(shot.get());
    battlefield->container->addChild(shot, 2000);
    return shot.get();
}

void BattleScene::firePattern(CombatRules::Pattern pattern, MonterObject* unit, int fireType, int damage,
                              bool playerSide, bool byPlayer, bool hitsHero) {
    const CombatRules::PatternShape s = CombatRules::shape(pattern);
    // Each shot carries the full damage, so a Fan of damage 20 can deal 60 if all three hit. With
    // the unit at 90 degrees they leave at 75, 90 and 105.
    for (int offset : s.offsets)
        addFire(s.size, fireType, damage, unit->position(), int(unit->angle + float(offset)), playerSide, false, s.life,
                s.speed, false, byPlayer, hitsHero);
}

// Picks a target, or the pad's direction if there is none, and works out the damage. After that
// the skill decides: none gives a single shot, type 1 a pattern and type 2 a buff on the unit
// itself.
void BattleScene::addSkill(MonterObject* unit, SkillObject* skill) {
    // The nearest foe, then a hostile unit of the hero side only when strictly nearer.
    MonterObject* choice = nullptr;
    float best = std::numeric_limits<float>::max();
    auto consider = [&](MonterObject* u) {
        const float d = (u->position() - unit->position()).length();
        if (d < best) {
            best = d;
            choice = u;
        }
    };
    for (int i = 0; i < battlefield->foeUnits.count(); ++i) consider(battlefield->foeUnits.atInt(i));
    for (int i = 0; i < battlefield->heroUnits.count(); ++i)
        if (MonterObject* u = battlefield->heroUnits.atInt(i); u->hostile && u != unit) consider(u);

    int damage = 0;
    if (choice) {
        // Must come before firePattern, which reads unit->angle.
        CombatRules::aim(*unit, choice->position());
        targetPanel->setMonter(choice, choice->hostile);
        damage = getSatthuong(unit, choice);
    } else {
        unit->angle = float(pad->degrees);
        // Without a defender the damage is the plain mean of the two attack stats: 30 and 50 give
        // 40.
        damage = saturateInt((static_cast<long long>(unit->upc1) + unit->upc2) / 2);
        battleState->damage = damage;
    }

    if (!skill) {
        firePattern(CombatRules::Pattern::Single, unit, unit->typeId, damage, true, true, false);
    } else if (skill->type == 1) {
        damage = addCapped(damage, skill->upc1);
        const HeroObjectOpen* entry = Catalogue::hero(*player, delegate->getCountHero() + unit->typeId);
        // Without a catalogue entry the skill cannot be matched to km1, and the Fan is fired.
        const bool first = entry && skill->id == entry->km1;
        firePattern(first ? CombatRules::Pattern::Pair : CombatRules::Pattern::Fan, unit, skill->id, damage, true,
                    true, false);
    } else if (skill->type == 2) {
        addBuff(unit, skill, false);
    }
}

void BattleScene::addBuff(MonterObject* unit, SkillObject* skill, bool scaled) {
    // No skill stands for the power-up. It has its own aura tag and its own timer, so it can run
    // beside a buff.
    if (!skill) {
        CombatRules::powerUp(*unit);
        unit->removeChildByTag(kPowerAuraTag, true);
        eng::Ptr<eng::Armature> aura = eng::Armature::create("YXS5");
        aura->setAnchor({0.5f, 0.5f});
        aura->setScale(0.9f, 1.1f);
        aura->setPosition(40, 85);
        unit->addChild(aura, 10, kPowerAuraTag);
        aura->playIndex(0);
        return;
    }
    const char* name = skill->id == 30 ? "buff_10" : skill->id == 33 ? "buff_11" : "buff_12";
    // The old aura goes first; otherwise a renewed buff would leave two nodes under one tag, and
    // the later removal by tag is meant for one.
    unit->removeChildByTag(kBuffAuraTag, true);
    eng::Ptr<eng::Armature> aura = eng::Armature::create(name);
    aura->setScaleY(0.8f);
    aura->setPosition(40, 22);
    unit->addChild(aura, 10, kBuffAuraTag);
    aura->playIndex(0);
    const int ended = CombatRules::startBuff(*unit, *skill, scaled, mainHero->skc1);
    // startBuff reports the kind it replaced. A stunned unit was held still, so its animation is
    // set again once that stun is over.
    if (ended == CombatRules::kStun) battlefield->heroAniByIndex(unit, 0);
    if (unit->buffType == CombatRules::kHeal) showUnitHp(unit);
}

void BattleScene::endBuff(MonterObject* unit) {
    if (CombatRules::endBuff(*unit) == CombatRules::kStun) battlefield->heroAniByIndex(unit, 0);
}
