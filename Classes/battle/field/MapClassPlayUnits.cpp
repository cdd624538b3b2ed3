// The campaign field's units: their making (sprite, armature, wings, gauges,
// rank badge, stats and body), placing and removal on both sides, and their
// movement by impulses and animations.

#include "battle/field/MapClassPlay.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Constants/FieldConstants.h"
#include "Constants/Saturate.h"
#include "battle/field/MapClassPlayParts.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/DataObject.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/RankObject.h"
#include "frame/widgets/RuneCircleClass.h"
#include "frame/widgets/RuneClass.h"

using namespace field;
using namespace playfield;

namespace {

// Assembles units and moves them. Each maker builds or prepares the node, settles its stats, sets
// the gauge from them, attaches an armature and makes a body, then puts the unit in the container
// and in its side's list. Movement acts on the body's velocity and not on the node, whose position
// the scene copies back from the body. A unit without a body can therefore be turned and animated
// but does not travel. Removal undoes the same links, body first.
constexpr const char* kFoeFrame = "mvmonterstand.png";
constexpr const char* kSelectFrame = "mvattackselect.png";
constexpr float kUnitScale = 0.7f;
constexpr float kTeamHeroSize = 0.5f;

// Children of a unit, by z within it.
constexpr int kRankEffectZ = 2;
constexpr int kRingZ = 3;
constexpr int kArmatureZ = 10;
constexpr int kBarZ = 15;
constexpr int kLabelZ = 17;
constexpr int kSelectZ = 500;
constexpr int kWingZ = -5;
constexpr int kShiftedX = 50;  // bar and label beside a rank badge

constexpr int kNameTextId = 1;  // shown for a name of 3 bytes or less
constexpr size_t kShortName = 3;

// An untagged sprite: a unit's tag 0 is its armature's.
eng::Ptr<eng::Sprite> plainSprite(const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setPosition(x, y);
    return s;
}

int rollWait() { return static_cast<int>(eng::random().next01() * 100 + 50); }
}  // namespace

// ---- units ------------------------------------------------------------------------------
const char* MapClassPlay::movementFor(int index) {
    switch (index) {
        case 2: return "attack1";
        case 1: return "walk";
        default: return "breath";
    }
}

const char* MapClassPlay::wingFor(int vip) {
    // Tested from the highest level down, so level 7 fails the first test and gets wing_m_02.
    if (vip >= 9) return "wing_m_03";
    if (vip >= 6) return "wing_m_02";
    if (vip >= 3) return "wing_m_01";
    return nullptr;
}

void MapClassPlay::addWing(eng::Armature& a, int vip) {
    const char* wing = wingFor(vip);
    if (!wing) return;
    eng::Ptr<eng::Armature> w = eng::Armature::create(wing);
    w->setScaleX(-1);
    w->setPosition(0, 40);
    // As a child of the armature, the wing is mirrored along with it when face turns the unit.
    a.addChild(w.get(), kWingZ);
    w->playIndex(1);
}

void MapClassPlay::capStats(MonterObject& u) {
    u.upc4 = std::min(u.upc4, kMaxDefence);
    u.upc5 = std::min(u.upc5, kMaxDefence);
    // The one lower limit among upper ones: an upc6 of 60 becomes 90, while an upc4 of 450 becomes
    // 400.
    u.upc6 = std::max(u.upc6, kMinRange);
    u.upc7 = std::min(u.upc7, kMaxCritical);
    u.upc8 = std::min(u.upc8, kMaxSpeed);
}

eng::Ptr<MonterObject> MapClassPlay::newUnit(const std::string& frame, eng::Vec2 pos, bool foe) {
    eng::Ptr<MonterObject> u = MonterObject::create();
    u->setPro(frame, static_cast<int>(pos.x), static_cast<int>(pos.y));
    u->setContentSize(foe ? eng::Size{80, 80} : eng::Size{80, 120});
    // A fifth of the 120 high box puts the unit's position 24 above the box's bottom, close to the
    // (40, 22) where a hero's armature goes. A foe's box is centred on its position; addMonterEp
    // sets those values itself on the foe it is given.
    u->setAnchor(foe ? eng::Vec2{0.5f, 0.5f} : eng::Vec2{0.5f, 0.2f});
    u->setScale(kUnitScale);
    return u;
}

eng::Armature* MapClassPlay::attachArmature(MonterObject& unit, const std::string& name, eng::Vec2 at) {
    eng::Ptr<eng::Armature> a = eng::Armature::create(name);
    a->setPosition(at);
    a->setMovementHandler(&MapClassPlay::onMovementEvent);
    unit.addChild(a.get(), kArmatureZ, kArmatureTag);
    // A plain pointer to a child, valid only while the child is attached; the removal methods
    // clear it along with the children.
    unit.armature = a.get();
    return a.get();
}

void MapClassPlay::addHitBar(MonterObject& unit) {
    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, 1);
    unit.addChild(bar.get(), kBarZ, kGaugeTag);
    // Reads upc3 and hp, so both must be settled before this method is called.
    bar->setMax(unit.upc3);
    bar->setValue(unit.hp);
}

void MapClassPlay::addStats(MonterObject& u, const HeroObject& h, const ItemObject* item) {
    u.upc1 = h.upc1;
    u.upc2 = h.upc2;
    u.upc3 = h.upc3;
    u.upc4 = h.upc4;
    u.upc5 = h.upc5;
    u.upc6 = h.upc6;
    u.upc7 = h.upc7;
    u.upc8 = h.upc8;
    if (item) {
        u.upc1 = addCapped(u.upc1, item->upc1);
        u.upc2 = addCapped(u.upc2, item->upc2);
        u.upc3 = addCapped(u.upc3, item->upc3);
        u.upc4 = addCapped(u.upc4, item->upc4);
        u.upc5 = addCapped(u.upc5, item->upc5);
        u.upc6 = addCapped(u.upc6, item->upc6);
        u.upc7 = addCapped(u.upc7, item->upc7);
        u.upc8 = addCapped(u.upc8, item->upc8);
    }
    // Comes after the bonus, so no item can lift upc4 above 400.
    capStats(u);
}

void MapClassPlay::addRank(MonterObject& unit, eng::Node* bar, eng::Node* label) {
    if (!player) return;
    int rank = 0;
    for (int i = 0; i < player->rankEntries.count(); ++i) {
        // The first entry with id -1 gives the place: index 2 means rank 3. Without such an entry
        // rank stays 0 and the unit gets no badge.
        if (player->rankEntries.atInt(i)->id == -1) {
            rank = i + 1;
            break;
        }
    }
    if (rank == 0) return;
    showRank(unit, rank, bar, label);
}

// Ranks 1 to 3 have a badge each; any later one, say 7, uses rankchar4.png and the four-frame
// effect. `bar` and `label` must not be null: both move to x 50, the label from 40, beside the
// badge at x 5.
void MapClassPlay::showRank(MonterObject& unit, int rank, eng::Node* bar, eng::Node* label) {
    const bool podium = rank <= 3;
    eng::Ptr<eng::Sprite> effect = plainSprite(podium ? "electric_ball01.png" : "gsqg_001.png", 40, 20);
    effect->setScale(0.7f, 0.4f);
    playerRun(podium ? "electric_ball0" : "gsqg_00", podium ? 6 : 4, effect.get(), true, nullptr);
    unit.addChild(effect.get(), kRankEffectZ);
    textBuffer = "rankchar" + std::to_string(podium ? rank : 4) + ".png";
    eng::Ptr<eng::Sprite> badge = plainSprite(textBuffer, 5, 145);
    unit.addChild(badge.get(), kLabelZ);
    bar->setPosition(kShiftedX, bar->position().y);
    label->setPosition(kShiftedX, label->position().y);
}

void MapClassPlay::makeBody(MonterObject& unit) {
    if (!physics) return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The node must already stand at its place, since the body starts from the node's position,
    // turned into metres.
    def.position.Set(unit.position().x / kPixelsPerMetre, unit.position().y / kPixelsPerMetre);
    // Leads from the body back to its unit, so the body must be dropped before the unit is freed.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&unit);
    b2Body* body = physics->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kUnitRadiusMetres;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    // Zero friction lets a unit slide along a wall, and zero restitution keeps it from bouncing
    // off.
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    body->CreateFixture(&fixture);
    unit.body = body;
}

void MapClassPlay::dropBody(MonterObject& unit) {
    if (unit.body && physics) {
        while (b2Fixture* f = unit.body->GetFixtureList()) unit.body->DestroyFixture(f);
        physics->DestroyBody(unit.body);
    }
    unit.body = nullptr;
}

// `data` may be null; id 0, an empty name and role, and no wing are used then. The bar and label
// are made before addRank because it moves them, and the bar gets its values only once the stats
// are known.
MonterObject* MapClassPlay::addHero(DataObject* data, HeroObject* mainHero, ItemObject* bonusItem, eng::Vec2 pos) {
    eng::Ptr<MonterObject> u = newUnit(kHeroFrame, pos, false);
    u->typeId = data ? data->id : 0;

    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, 1);
    u->addChild(bar.get(), kBarZ, kGaugeTag);

    const std::string name = data ? data->name : std::string();
    // Length is counted in bytes: "Bob" is replaced by the delegate's text and "Anna" is shown. A
    // short name without a delegate leaves the label empty.
    const std::string shown = name.size() > kShortName ? name : (delegate ? delegate->getText(kNameTextId) : "");
    eng::Ptr<eng::Label> label = eng::Label::create(shown);
    label->setScale(0.85f);  // 12 px on a unit drawn at 0.7
    label->setPosition(40, 150);
    u->addChild(label.get(), kLabelZ, kNameTag);

    addRank(*u, bar.get(), label.get());
    label->setColor({255, 250, 0});
    u->addChild(plainSprite(kSelectFrame, 40, 165).get(), kSelectZ);

    // The limits hold either way, since addStats ends with capStats. Without mainHero, bonusItem
    // has no effect.
    if (mainHero) addStats(*u, *mainHero, bonusItem);
    else capStats(*u);
    u->hp = u->upc3;
    bar->setMax(u->upc3);
    bar->setValue(u->hp);
    u->wait = rollWait();
    u->moveTimer = 0;
    u->marked = false;
    u->moving = false;
    u->unitKind = 0;

    eng::Armature* a = attachArmature(*u, data ? data->role : std::string(), {40, 22});
    a->setScale(1);
    a->playIndex(0);
    addWing(*a, data ? data->vip1 : 0);

    makeBody(*u);
    if (container) container->addChild(u.get(), depth(kActorDepth, u->position().y));
    heroUnits.push(u.get());
    return u.get();
}

MonterObject* MapClassPlay::addHeroEp2(HeroObject* hero, bool, ItemObject* bonusItem) {
    if (!hero || !player) return nullptr;
    // The post and the catalogue entry are both found before anything is made, so a null result
    // leaves the field unchanged.
    MapObject* post = getPlaceById(hero->status);
    if (!post) return nullptr;
    const HeroObjectOpen* entry = Catalogue::hero(*player, hero->id);
    if (!entry) {
        eng::logf("field: hero %d has no catalogue entry; not placed", hero->id);
        return nullptr;
    }
    const eng::Vec2 at{std::trunc(post->position().x), std::trunc(post->position().y)};
    eng::Ptr<MonterObject> u = newUnit(kHeroFrame, at, false);
    u->typeId = hero->id;
    u->hoid = hero->hoid;
    u->lv = hero->lv;
    // Kind 10 makes monterMoveToEp and heroMoveTo keep the armature at kTeamHeroSize when they
    // turn it.
    u->unitKind = 10;
    addStats(*u, *hero, bonusItem);
    u->hp = u->upc3;
    u->wait = rollWait();
    u->moveTimer = 0;
    u->marked = u->moving = false;
    addHitBar(*u);

    attachArmature(*u, entry->aname, {40, 22});
    heroAniByIndex(u.get(), 0);
    // The unit's own scale applies as well: 0.7 times 0.5 draws the armature at 0.35.
    u->armature->setScale(kTeamHeroSize);

    makeBody(*u);
    if (container) container->addChild(u.get(), depth(kActorDepth, u->position().y));
    heroUnits.push(u.get());
    return u.get();
}

MonterObject* MapClassPlay::addMonterEp(MonterObject* foe) {
    if (!foe || foePlaces.empty()) return nullptr;
    // The drawn place stays in the list, so later foes can appear on it too.
    MapObject* place = foePlaces.atInt(pick(foePlaces.count()));
    const HeroObjectOpen* entry = player ? Catalogue::hero(*player, foe->typeId) : nullptr;
    if (!entry) {
        eng::logf("field: foe type %d has no catalogue entry; not placed", foe->typeId);
        return nullptr;
    }
    const eng::Vec2 at{std::trunc(place->position().x), std::trunc(place->position().y)};
    foe->setPro(kFoeFrame, static_cast<int>(at.x), static_cast<int>(at.y));
    foe->setContentSize({80, 80});
    foe->setAnchor({0.5f, 0.5f});
    foe->setScale(kUnitScale);
    // upc3 comes with the foe from the caller, and capStats leaves it alone, so the foe starts
    // with a full gauge.
    foe->hp = foe->upc3;
    capStats(*foe);

    eng::Ptr<RuneCircleClass> ring = RuneCircleClass::create();
    ring->setPro(2, "mvhpbarct.png", 80, 80, 40, 40);
    ring->setScaleY(0.53f);
    foe->addChild(ring.get(), kRingZ, kGaugeTag);
    ring->setMax(foe->upc3);
    ring->setValue(foe->hp);

    attachArmature(*foe, entry->aname, {40, 40});
    heroAniByIndex(foe, 0);
    // face uses a negative x scale for left, so a foe starts out facing left.
    foe->armature->setScale(-1, 1);

    makeBody(*foe);
    foe->wait = rollWait();
    foe->moveTimer = 0;
    foe->moving = false;
    foe->marked = false;
    if (container) container->addChild(foe, depth(kActorDepth, foe->position().y));
    foeUnits.push(foe);
    addSkill(1, place->position());
    return foe;
}

void MapClassPlay::removeHeroEp(MonterObject* unit) {
    if (!unit) return;
    // Leaving the parent and the list may drop the last other reference; this one keeps the unit
    // alive until the method ends.
    eng::Ptr<MonterObject> keep(unit);
    // Worked out before the removal, while the unit still has an index to compare.
    const bool wasMain = mainUnit && heroUnits.indexOf(mainUnit) == heroUnits.indexOf(unit);
    dropBody(*unit);
    unit->removeAllChildren(true);
    unit->armature = nullptr;
    unit->removeFromParent(true);
    heroUnits.remove(unit);
    if (pickedUnit == unit) pickedUnit = nullptr;
    if (!wasMain) return;
    mainUnit = heroUnits.front();  // null when nobody is left
    if (!mainUnit || !player || !delegate) return;
    // The list and mainUnit are already up to date when the delegate is told. The first owned hero
    // with a matching status is reported; with no match, mainUnit has still changed but no action
    // is sent.
    for (int i = 0; i < player->ownedHeroes.count(); ++i) {
        if (player->ownedHeroes.atInt(i)->status == mainUnit->unitKind) {
            delegate->actionDelegate(kActionMainUnitChanged, i);
            return;
        }
    }
}

// mainUnit and pickedUnit need no care here, as they point into heroUnits. The name id is not
// returned either: setHeroEpId does that and needs the unit still alive.
void MapClassPlay::removeMonterEp(MonterObject* unit) {
    if (!unit) return;
    eng::Ptr<MonterObject> keep(unit);
    dropBody(*unit);
    unit->removeAllChildren(true);
    unit->armature = nullptr;
    unit->removeFromParent(true);
    foeUnits.remove(unit);
}

void MapClassPlay::setHeroEpId(MonterObject* unit) {
    // An id of 0 means no name and must stay out of the pool. The unit keeps its nameId
    // afterwards, so call this once per unit.
    if (unit && unit->nameId != 0) setNameId(unit->nameId);
}

// ---- movement ---------------------------------------------------------------------------
void MapClassPlay::halt(MonterObject& unit) {
    if (!unit.body) return;
    unit.body->SetLinearVelocity(b2Vec2(0, 0));
    unit.body->SetAngularVelocity(0);
}

void MapClassPlay::impulse(MonterObject& unit, float ix, float iy) {
    // An impulse adds to the velocity a body already has, so that is cleared first; repeated calls
    // then keep one speed instead of building it up.
    halt(unit);
    if (unit.body) unit.body->ApplyLinearImpulse(b2Vec2(ix, iy), unit.body->GetWorldCenter(), true);
}

void MapClassPlay::face(MonterObject& unit, bool right, float size) {
    // Replaces the x scale outright, so `size` has to repeat the armature's own scale.
    if (unit.armature) unit.armature->setScaleX(right ? size : -size);
}

void MapClassPlay::monterMoveToEp(MonterObject* unit, MonterObject* target, bool stop) {
    if (!unit) return;
    if (stop || !target) {
        halt(*unit);
        unit->moving = false;
        return;
    }
    unit->moveTimer = static_cast<int>(eng::random().next01() * 200 + 250);
    const float dx = target->position().x - unit->position().x;
    const float dy = unit->position().y - target->position().y;
    // Here the angle is measured from straight down, while in the other two movers 0 is right;
    // hence sine for x and minus cosine for y. A target 30 right and 40 above gives dx 30, dy -40
    // and the impulse (0.12, 0.16).
    unit->angle = std::atan2(dx, dy);
    unit->targetX = kWalkImpulse * std::sin(unit->angle);
    unit->targetY = -kWalkImpulse * std::cos(unit->angle);
    // A unit already moving is only aimed anew, so its walk does not start over at each call.
    if (!unit->moving) {
        heroAniByIndex(unit, 1);
        unit->moving = true;
    }
    face(*unit, !(unit->targetX < 0), unit->unitKind == 10 ? kTeamHeroSize : 1.0f);
    impulse(*unit, unit->targetX, unit->targetY);
}

void MapClassPlay::heroMoveTo(MonterObject* unit, eng::Vec2 point, bool stop) {
    if (!unit) return;
    if (stop) {
        halt(*unit);
        unit->moving = false;
        return;
    }
    unit->angle = std::atan2(unit->position().y - point.y, point.x - unit->position().x);
    unit->targetX = kWalkImpulse * std::cos(unit->angle);
    unit->targetY = -kWalkImpulse * std::sin(unit->angle);
    // Nothing here ends the walk at the point: without gravity or damping the body keeps its
    // velocity until it hits something or a call with `stop` halts it.
    impulse(*unit, unit->targetX, unit->targetY);
    unit->moving = true;
    // Replaces the impulse, which has been applied by now, with the goal's x. After monterMoveToEp
    // the same field holds the impulse instead.
    unit->targetX = point.x;
    face(*unit, point.x > unit->position().x, unit->unitKind == 10 ? kTeamHeroSize : 1.0f);
}

void MapClassPlay::heroMoveAngle(MonterObject* unit, float angle) {
    if (!unit) return;
    unit->angle = angle;
    unit->targetX = kPadImpulse * std::cos(angle);
    // Because y grows upwards, the minus sign makes the angle run clockwise: pi / 2 gives about
    // (0, -0.3), straight down.
    unit->targetY = -kPadImpulse * std::sin(angle);
    impulse(*unit, unit->targetX, unit->targetY);
    unit->moving = true;
    face(*unit, unit->targetX > 0, 1.0f);
}

void MapClassPlay::heroAniByIndex(MonterObject* unit, int index) {
    // Does nothing for a unit without an armature. A movement that completes falls back to
    // movement 0 through onMovementEvent.
    if (unit && unit->armature) unit->armature->play(movementFor(index));
}
