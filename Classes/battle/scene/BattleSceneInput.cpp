// BattleScene's input and answers: touches and Back, the answers of the
// controls (attack and skills, potions, talk) and double experience.

#include "battle/scene/BattleScene.h"

#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "battle/field/MapClassPlay.h"
#include "battle/scene/BattleSceneParts.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/CatalogueRules.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/OpenChar.h"

using namespace battlescene;

namespace {

// Text ids.
constexpr int kTextNowHostile = 163, kTextNowPeaceful = 164;
// Applied in onTouchesEnded to the release point as getPointScale returns it, before the shift
// into map coordinates.
constexpr int kTapRadius = 20;
// The talk bubble is opened with kTalkCode, and actionDelegate handles the same code when an
// answer arrives; kServiceCode only takes the bubble away.
constexpr int kTalkCode = 89, kServiceCode = 90;

}  // namespace

// ---- input -------------------------------------------------------------------------------

void BattleScene::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    // The empty test has to come before front(), which is undefined on an empty vector.
    if (!enabled || touches.empty()) return;
    const eng::Vec2 point = delegate->getPointScale(touches.front().location);
    MonterObject* character = battlefield->mainUnit;
    // setMove stands first in the condition so that the pad registers the touch even while there
    // is no character to walk.
    if (pad->setMove(touches.front().id, point) && character) {
        // A character already moving only gets a new heading; the walk animation is started from
        // rest alone.
        if (!character->moving) battlefield->heroAniByIndex(character, kWalk);
        battlefield->heroMoveAngle(character, pad->radians);
    }
    battlefield->touchStart = point;
    battlefield->lastTouch = point;
}

void BattleScene::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty()) return;
    const eng::Vec2 point = delegate->getPointScale(touches.front().location);
    MonterObject* character = battlefield->mainUnit;
    // updateMove gets the touch id along with the point, and the heading is read from pad->radians
    // only after it has accepted the move.
    if (pad->updateMove(touches.front().id, point) && character) {
        if (!character->moving) battlefield->heroAniByIndex(character, kWalk);
        battlefield->heroMoveAngle(character, pad->radians);
    }
    battlefield->lastTouch = point;
}

void BattleScene::onTouchesEnded(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty()) return;
    const eng::Vec2 point = delegate->getPointScale(touches.front().location);
    MapClassPlay& f = *battlefield;
    // Letting go of the pad stops the character and puts it back in the standing animation, but
    // does not return: the same release still goes through the tap test below.
    if (pad->endMove(touches.front().id) && f.mainUnit) {
        f.heroMoveTo(f.mainUnit, {0, 0}, true);
        f.heroAniByIndex(f.mainUnit, kStand);
    }
    if (!f.checkPress(point, kTapRadius)) return;
    const eng::Size size = f.container->contentSize();
    // Shifts the screen point into map coordinates, taking the container's position as its centre.
    // With a 1000 x 800 container at (400, 240), a tap at (500, 300) becomes (600, 460).
    const eng::Vec2 mapPoint{point.x - f.container->position().x + size.w / 2,
                             point.y - f.container->position().y + size.h / 2};
    if (!f.checkHero(mapPoint) || !f.pickedUnit) return;
    // Removing the old bubble first keeps at most one child under kTalkTag, so the answer's
    // removal by tag finds the current one.
    removeChildByTag(kTalkTag, true);
    eng::Ptr<OpenChar> bubble = OpenChar::create();
    bubble->setDelegate(this);
    bubble->setPlayer(player);
    bubble->setOpenChar(f.pickedUnit, kTalkCode, f.pickedUnit->nameId, delegate->getCountHero());
    addChild(bubble, 500, kTalkTag);
}

void BattleScene::onTouchesCancelled(const std::vector<eng::Touch>&) {}

void BattleScene::onKeyReleased(int keyCode) {
    // The sender is null here, so an override of menuCloseCallback must not rely on it.
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

// ---- answers of the controls and popups --------------------------------------------------

void BattleScene::actionDelegate(int code, int value) {
    if (!enabled) {
        actionWhileDisabled(code, value);
        return;
    }
    MonterObject* character = battlefield->mainUnit;
    switch (code) {
        case ControlSkillClass::kPressCode:
            if (!character) return;
            if (value == ControlSkillClass::kPowerId) {
                updatePp(-ControlSkillClass::kPowerCost);
                addBuff(character, nullptr, false);
            } else if (value == ControlSkillClass::kAttackId) {
                // The plain attack costs nothing: updateMp still runs, with a change of 0.
                addSkill(character, nullptr);
                updateMp(0);
            } else if (SkillObject* skill = Catalogue::skill(*player, value)) {
                // Reached only when the catalogue knows the id; an unknown one casts nothing and
                // costs no mana.
                addSkill(character, skill);
                updateMp(-skill->mana);
            }
            return;
        case ControlSkillClass::kItemCode:
            usePotion(value);
            return;
        case kTalkCode: {
            removeChildByTag(kTalkTag, true);
            // A positive value is the nameId of the unit spoken to; zero or less just closes the
            // bubble.
            if (value <= 0) return;
            MapClassPlay& f = *battlefield;
            for (int i = 0; i < f.heroUnits.count(); ++i) {
                MonterObject* unit = f.heroUnits.atInt(i);
                if (unit->nameId != value) continue;
                // Each answer flips the stance, so a second one makes peace again. The return
                // below limits the change to the first unit with that nameId.
                unit->hostile = !unit->hostile;
                // nameId counts from 1, so 1 reads opponentNames[0]; an id outside the list gives
                // a tip with no name.
                const int index = unit->nameId - 1;
                const std::string name =
                    index >= 0 && index < int(player->opponentNames.size()) ? player->opponentNames[index] : "";
                addTip(getText(unit->hostile ? kTextNowHostile : kTextNowPeaceful) + " " + name, kMagenta);
                return;
            }
            return;
        }
        case kServiceCode:
            removeChildByTag(kTalkTag, true);
            return;
        default:
            return;
    }
}

// The kinds are tested as ascending ranges, each branch starting just past the previous limit, so
// the order of the tests matters. upc1 holds the health or power amount, upc2 the mana amount or
// the seconds of double experience. An unknown id or a kind matching no branch does nothing.
void BattleScene::usePotion(int id) {
    ItemObjectOpen* entry = Catalogue::item(*player, id);
    if (!entry) return;
    const int kind = entry->id;
    if (kind <= CatalogueRules::kLastHealPotion) {
        updateHp(entry->upc1);
    } else if (kind <= CatalogueRules::kLastManaPotion) {
        updateMp(entry->upc2);
    } else if (kind <= CatalogueRules::kLastFullPotion) {
        updateHp(entry->upc1);
        updateMp(entry->upc2);
    } else if (kind == CatalogueRules::kPowerPotion) {
        updatePp(entry->upc1);
    } else if (kind == CatalogueRules::kDoubleExperiencePotion) {
        addDoubleExperience(entry->upc2);
    }
}

// Needs mainHero set and seconds not negative, since the cast to unsigned would turn a negative
// value into a huge one. With now at 1000 and 600 seconds added, an expiry of 1300 moves to 1900,
// while one of 900 becomes 1600.
void BattleScene::addDoubleExperience(int seconds) {
    // Refreshed first because the expiry test below compares against it.
    now = eng::clock().unixSeconds();
    // A running bonus is extended from its own expiry, an expired one starts now.
    if (mainHero->timerice < now) mainHero->timerice = now + uint32_t(seconds);
    else mainHero->timerice += uint32_t(seconds);
    mainHero->timewater = 1;
    showDoubleExperience();
}
