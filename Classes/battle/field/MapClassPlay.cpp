#include "battle/field/MapClassPlay.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Constants/FieldConstants.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"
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

namespace {

constexpr const char* kPostFrame = "mvattack.png";
constexpr const char* kHeroFrame = "mvnpcstand.png";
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

int depth(int base, float y) { return static_cast<int>(static_cast<float>(base) - y); }

// Map position of a tile by the corner rule (posts, foe places) or the
// centre rule (decor); ty counts from the top of a layer `rows` high.
eng::Vec2 cornerOf(int tx, int ty, int rows) {
    return {static_cast<float>((tx + 1) * kGrid), static_cast<float>((rows - 1 - ty) * kGrid + kGrid)};
}
eng::Vec2 centreOf(int tx, int ty, int rows) {
    return {static_cast<float>(tx * kGrid + kGrid / 2), static_cast<float>((rows - 1 - ty) * kGrid + kGrid / 2)};
}

// A drawn number in [0, n); a product that rounds up to n counts as 0.
int pick(int n) {
    const int k = static_cast<int>(eng::random().next01() * static_cast<float>(n));
    return k >= n || k < 0 ? 0 : k;
}

// An untagged sprite: a unit's tag 0 is its armature's.
eng::Ptr<eng::Sprite> plainSprite(const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setPosition(x, y);
    return s;
}

int rollWait() { return static_cast<int>(eng::random().next01() * 100 + 50); }

}  // namespace

MapClassPlay::MapClassPlay() = default;

MapClassPlay::~MapClassPlay() {
    // The units may outlive the field in the scene's tree: they must not keep
    // bodies of a world that is gone.
    for (MonterObject* u : heroUnits) u->body = nullptr;
    for (MonterObject* u : foeUnits) u->body = nullptr;
    physics.reset();
    nameIds.clear();
    places.clear();
    foePlaces.clear();
    heroUnits.clear();
    foeUnits.clear();
    pickedUnit = mainUnit = nullptr;
    eng::logf("REMOVE LEVEL CLASS ALL");
}

void MapClassPlay::setPlayer(PlayerClass* p) {
    player = p;
    addNameId();
}

// ---- map and container --------------------------------------------------------------
void MapClassPlay::iniMap(eng::Node* parent, const std::string& bgFrame, const std::string& tmxFile, bool withBg) {
    if (withBg) {
        container = getSprite(0, bgFrame, kScreenW / 2.0f, kScreenH / 2.0f);
    } else {
        container = eng::Sprite::create();
    }
    if (parent) parent->addChild(container.get(), 0);
    eng::Ptr<eng::TileMap> map = eng::TileMap::create(tmxFile);
    tiledMap = map.get();
    tiledMap->setPosition(0, 0);
    if (!withBg) {
        container->setContentSize(tiledMap->contentSize());
        container->setAnchor({0.5f, 0.5f});
        container->setPosition(kScreenW / 2.0f, kScreenH / 2.0f);
    }
    container->addChild(tiledMap, 0, kTiledMapTag);
}

void MapClassPlay::physicWorld(bool) {
    const eng::Size size = container ? container->contentSize() : eng::Size{};
    const float wm = std::floor(size.w / kPixelsPerMetre);
    const float hm = std::floor(size.h / kPixelsPerMetre);
    // A new world takes the place of an old one: the old bodies go with it.
    for (MonterObject* u : heroUnits) u->body = nullptr;
    for (MonterObject* u : foeUnits) u->body = nullptr;
    physics = std::make_unique<b2World>(b2Vec2(0, 0));

    b2BodyDef wallDef;
    wallDef.position.Set(0, 0);
    b2Body* walls = physics->CreateBody(&wallDef);
    const b2Vec2 edges[4][2] = {
        {{0, 0}, {0, hm}}, {{wm, 0}, {wm, hm}}, {{0, 0}, {wm, 0}}, {{0, hm}, {wm, hm}}};
    // An empty map (missing or broken file) gets no walls: edges of no length.
    for (const auto& e : edges) {
        if (wm <= 0 || hm <= 0) break;
        b2EdgeShape edge;
        edge.SetTwoSided(e[0], e[1]);
        walls->CreateFixture(&edge, 0.0f);
    }

    maxX = static_cast<int>(size.w / 2);
    maxY = static_cast<int>(size.h / 2);
    minX = static_cast<int>(kScreenW - size.w / 2);
    minY = static_cast<int>(kScreenH - size.h / 2);
}

void MapClassPlay::addObject() {
    const eng::TileLayer* layer = tiledMap ? tiledMap->layerNamed("Object") : nullptr;
    if (!layer || !container) return;
    for (int ty = 0; ty < layer->height; ++ty) {
        for (int tx = 0; tx < layer->width; ++tx) {
            const uint32_t gid = layer->gidAt(tx, ty);
            if (gid == 0) continue;
            eng::Ptr<MapObject> decor = MapObject::create();
            decor->objectId = static_cast<int>(gid) - 1;
            decor->closed = 1;
            eng::logf("kt1=%d", decor->objectId);
            textBuffer = "mapobj" + std::to_string(decor->objectId) + ".png";
            const eng::Vec2 at = centreOf(tx, ty, layer->height);
            decor->setPro(textBuffer, static_cast<int>(at.x), static_cast<int>(at.y));
            decor->setAnchor({0.5f, 0.3f});
            container->addChild(decor.get(), depth(kActorDepth, at.y));
        }
    }
}

void MapClassPlay::addOpen() {
    if (!tiledMap || !container) return;
    struct Kind {
        const char* layer;
        const char* frame;
        eng::Size box;
        eng::Vec2 anchor;
        eng::RefList<MapObject>* list;
    };
    const Kind kinds[] = {
        {"Main", kPostFrame, {80, 80}, {0.5f, 0.5f}, &places},
        {"Unmain", kHeroFrame, {80, 120}, {0.5f, 0.2f}, &foePlaces},
    };
    // Each layer is walked over its own size, so a smaller or missing
    // "Unmain" reads nothing outside itself.
    for (const Kind& k : kinds) {
        const eng::TileLayer* layer = tiledMap->layerNamed(k.layer);
        if (!layer) continue;
        for (int ty = 0; ty < layer->height; ++ty) {
            for (int tx = 0; tx < layer->width; ++tx) {
                const uint32_t gid = layer->gidAt(tx, ty);
                if (gid == 0) continue;
                eng::Ptr<MapObject> o = MapObject::create();
                o->objectId = static_cast<int>(gid);
                o->closed = 0;
                const eng::Vec2 at = cornerOf(tx, ty, layer->height);
                o->setPro(k.frame, static_cast<int>(at.x), static_cast<int>(at.y));
                o->setContentSize(k.box);
                o->setAnchor(k.anchor);
                container->addChild(o.get(), 0);
                k.list->push(o.get());
            }
        }
    }
}

// ---- tests of taps --------------------------------------------------------------------
bool MapClassPlay::checkPress(eng::Vec2 point, int radius) const {
    const double dx = static_cast<double>(point.x) - touchStart.x;
    const double dy = static_cast<double>(point.y) - touchStart.y;
    return std::sqrt(dx * dx + dy * dy) <= static_cast<double>(radius);
}

bool MapClassPlay::checkHero(eng::Vec2 mapPoint) {
    for (MonterObject* u : heroUnits) {
        pickedUnit = u;
        if (u->unitKind == 2 && u->boundingBox().contains(mapPoint)) return true;
    }
    return false;
}

MapObject* MapClassPlay::getPlaceById(int id) const {
    for (MapObject* p : places)
        if (p->objectId == id) return p;
    return nullptr;
}

// ---- effects ----------------------------------------------------------------------------
const char* MapClassPlay::skillArmature(int kind) {
    switch (kind) {
        case 1: return "ui_dachenggong";
        case 3: return "addSpeed";
        default: return "role_death";
    }
}

const char* MapClassPlay::hitArmature(int artType) {
    switch (artType) {
        case 1: return "NZ5";
        case 2: return "FLJ5";
        case 3: return "QBT2";
        case 28: case 29: return "HY1";
        case 31: return "ZK2";
        case 34: return "ABL4";
        case 35: return "SP4";
        default: return "YNE4";  // 10 and 32 among them
    }
}

void MapClassPlay::addEffect(const std::string& name, eng::Vec2 pos, int z, bool anchored) {
    if (!container) return;
    eng::Ptr<eng::Armature> a = eng::Armature::create(name);
    if (anchored) a->setAnchor({0.5f, 0.1f});
    a->setPosition(pos);
    a->setMovementHandler(&MapClassPlay::onMovementEventSkill);
    container->addChild(a.get(), z, 0);
    a->playIndex(0);
}

void MapClassPlay::addSkill(int kind, eng::Vec2 pos) {
    textBuffer = skillArmature(kind);
    addEffect(textBuffer, pos, depth(kActorDepth, pos.y), true);
}

void MapClassPlay::addHeroSkill(int artType, eng::Vec2 pos) {
    eng::logf("skill 1=%d", artType);
    textBuffer = hitArmature(artType);
    addEffect(textBuffer, pos, depth(kHitDepth, pos.y), false);
    eng::logf("skill 2=%d", artType);
}

eng::Ptr<eng::Sprite> MapClassPlay::getSprite(int tag, const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

void MapClassPlay::playerRun(const std::string& base, int count, eng::Sprite* sprite, bool loop, eng::NodeFn done) {
    if (!sprite) return;
    sprite->stopAllActions();
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(base + std::to_string(i) + ".png");
    if (loop) {
        if (!names.empty()) sprite->runAction(eng::act::repeatForever(eng::act::frames(std::move(names), 0.2f)));
        return;
    }
    std::vector<eng::Ptr<eng::Action>> steps;
    if (!names.empty()) steps.push_back(eng::act::frames(std::move(names), 0.2f));
    if (done) steps.push_back(eng::act::call(std::move(done)));
    if (!steps.empty()) sprite->runAction(eng::act::sequence(std::move(steps)));
}

void MapClassPlay::onMovementEvent(eng::Armature* armature, eng::MovementEvent type, const std::string&) {
    if (armature && type == eng::MovementEvent::Complete) armature->playIndex(0);
}

void MapClassPlay::onMovementEventSkill(eng::Armature* armature, eng::MovementEvent type, const std::string&) {
    if (!armature || type != eng::MovementEvent::Complete) return;
    eng::logf("remove skill");
    armature->stop();
    armature->removeFromParent(true);
}

// ---- name pool --------------------------------------------------------------------------
void MapClassPlay::addNameId() {
    nameIds.clear();
    const int n = player ? static_cast<int>(player->opponentNames.size()) : 0;
    for (int id = 1; id <= n; ++id) nameIds.push_back(id);
}

int MapClassPlay::getNameId() {
    if (nameIds.empty()) return 0;
    const int k = pick(static_cast<int>(nameIds.size()));
    const int id = nameIds[static_cast<size_t>(k)];
    nameIds.erase(nameIds.begin() + k);
    return id;
}

void MapClassPlay::setNameId(int id) { nameIds.push_back(id); }

// ---- units ------------------------------------------------------------------------------
const char* MapClassPlay::movementFor(int index) {
    switch (index) {
        case 2: return "attack1";
        case 1: return "walk";
        default: return "breath";
    }
}

const char* MapClassPlay::wingFor(int vip) {
    if (vip >= 9) return "wing_m_03";
    if (vip >= 6) return "wing_m_02";
    if (vip >= 3) return "wing_m_01";
    return nullptr;
}

void MapClassPlay::capStats(MonterObject& u) {
    u.upc4 = std::min(u.upc4, kMaxDefence);
    u.upc5 = std::min(u.upc5, kMaxDefence);
    u.upc6 = std::max(u.upc6, kMinRange);
    u.upc7 = std::min(u.upc7, kMaxCritical);
    u.upc8 = std::min(u.upc8, kMaxSpeed);
}

eng::Ptr<MonterObject> MapClassPlay::newUnit(const std::string& frame, eng::Vec2 pos, bool foe) {
    eng::Ptr<MonterObject> u = MonterObject::create();
    u->setPro(frame, static_cast<int>(pos.x), static_cast<int>(pos.y));
    u->setContentSize(foe ? eng::Size{80, 80} : eng::Size{80, 120});
    u->setAnchor(foe ? eng::Vec2{0.5f, 0.5f} : eng::Vec2{0.5f, 0.2f});
    u->setScale(kUnitScale);
    return u;
}

eng::Armature* MapClassPlay::attachArmature(MonterObject& unit, const std::string& name, eng::Vec2 at) {
    eng::Ptr<eng::Armature> a = eng::Armature::create(name);
    a->setPosition(at);
    a->setMovementHandler(&MapClassPlay::onMovementEvent);
    unit.addChild(a.get(), kArmatureZ, kArmatureTag);
    unit.armature = a.get();
    return a.get();
}

void MapClassPlay::addHitBar(MonterObject& unit) {
    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, 1);
    unit.addChild(bar.get(), kBarZ, kGaugeTag);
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
        u.upc1 += item->upc1;
        u.upc2 += item->upc2;
        u.upc3 += item->upc3;
        u.upc4 += item->upc4;
        u.upc5 += item->upc5;
        u.upc6 += item->upc6;
        u.upc7 += item->upc7;
        u.upc8 += item->upc8;
    }
    capStats(u);
}

void MapClassPlay::addRank(MonterObject& unit, eng::Node* bar, eng::Node* label) {
    if (!player) return;
    int rank = 0;
    for (int i = 0; i < player->rankEntries.count(); ++i) {
        if (player->rankEntries.atInt(i)->id == -1) {
            rank = i + 1;
            break;
        }
    }
    if (rank == 0) return;
    showRank(unit, rank, bar, label);
}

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
    def.position.Set(unit.position().x / kPixelsPerMetre, unit.position().y / kPixelsPerMetre);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&unit);
    b2Body* body = physics->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kUnitRadiusMetres;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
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

MonterObject* MapClassPlay::addHero(DataObject* data, HeroObject* mainHero, ItemObject* bonusItem, eng::Vec2 pos) {
    eng::Ptr<MonterObject> u = newUnit(kHeroFrame, pos, false);
    u->typeId = data ? data->id : 0;

    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, 1);
    u->addChild(bar.get(), kBarZ, kGaugeTag);

    const std::string name = data ? data->name : std::string();
    const std::string shown = name.size() > kShortName ? name : (delegate ? delegate->getText(kNameTextId) : "");
    eng::Ptr<eng::Label> label = eng::Label::create(shown);
    label->setScale(0.85f);  // 12 px on a unit drawn at 0.7
    label->setPosition(40, 150);
    u->addChild(label.get(), kLabelZ, kNameTag);

    addRank(*u, bar.get(), label.get());
    label->setColor({255, 250, 0});
    u->addChild(plainSprite(kSelectFrame, 40, 165).get(), kSelectZ);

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
    if (const char* wing = wingFor(data ? data->vip1 : 0)) {
        eng::Ptr<eng::Armature> w = eng::Armature::create(wing);
        w->setScaleX(-1);
        w->setPosition(0, 40);
        a->addChild(w.get(), kWingZ);
        w->playIndex(1);
    }

    makeBody(*u);
    if (container) container->addChild(u.get(), depth(kActorDepth, u->position().y));
    heroUnits.push(u.get());
    return u.get();
}

MonterObject* MapClassPlay::addHeroEp2(HeroObject* hero, bool, ItemObject* bonusItem) {
    if (!hero || !player) return nullptr;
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
    u->unitKind = 10;
    addStats(*u, *hero, bonusItem);
    u->hp = u->upc3;
    u->wait = rollWait();
    u->moveTimer = 0;
    u->marked = u->moving = false;
    addHitBar(*u);

    attachArmature(*u, entry->aname, {40, 22});
    heroAniByIndex(u.get(), 0);
    u->armature->setScale(kTeamHeroSize);

    makeBody(*u);
    if (container) container->addChild(u.get(), depth(kActorDepth, u->position().y));
    heroUnits.push(u.get());
    return u.get();
}

MonterObject* MapClassPlay::addMonterEp(MonterObject* foe) {
    if (!foe || foePlaces.empty()) return nullptr;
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
    eng::Ptr<MonterObject> keep(unit);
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
    for (int i = 0; i < player->ownedHeroes.count(); ++i) {
        if (player->ownedHeroes.atInt(i)->status == mainUnit->unitKind) {
            delegate->actionDelegate(kActionMainUnitChanged, i);
            return;
        }
    }
}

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
    if (unit && unit->nameId != 0) setNameId(unit->nameId);
}

// ---- movement ---------------------------------------------------------------------------
void MapClassPlay::halt(MonterObject& unit) {
    if (!unit.body) return;
    unit.body->SetLinearVelocity(b2Vec2(0, 0));
    unit.body->SetAngularVelocity(0);
}

void MapClassPlay::impulse(MonterObject& unit, float ix, float iy) {
    halt(unit);
    if (unit.body) unit.body->ApplyLinearImpulse(b2Vec2(ix, iy), unit.body->GetWorldCenter(), true);
}

void MapClassPlay::face(MonterObject& unit, bool right, float size) {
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
    unit->angle = std::atan2(dx, dy);
    unit->targetX = kWalkImpulse * std::sin(unit->angle);
    unit->targetY = -kWalkImpulse * std::cos(unit->angle);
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
    impulse(*unit, unit->targetX, unit->targetY);
    unit->moving = true;
    unit->targetX = point.x;
    face(*unit, point.x > unit->position().x, unit->unitKind == 10 ? kTeamHeroSize : 1.0f);
}

void MapClassPlay::heroMoveAngle(MonterObject* unit, float angle) {
    if (!unit) return;
    unit->angle = angle;
    unit->targetX = kPadImpulse * std::cos(angle);
    unit->targetY = -kPadImpulse * std::sin(angle);
    impulse(*unit, unit->targetX, unit->targetY);
    unit->moving = true;
    face(*unit, unit->targetX > 0, 1.0f);
}

void MapClassPlay::heroAniByIndex(MonterObject* unit, int index) {
    if (unit && unit->armature) unit->armature->play(movementFor(index));
}
