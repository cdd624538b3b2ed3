// The campaign field's map and what stands on it: the container, the walls,
// guard posts, foe places and decor, the tests of taps, the one-shot effects
// and the name pool. The units and their movement are in MapClassPlayUnits.cpp.

#include "battle/field/MapClassPlay.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "Constants/FieldConstants.h"
#include "battle/field/MapClassPlayParts.h"
#include "engine/Action.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "frame/records/PlayerClass.h"

using namespace field;
using namespace playfield;

namespace {

// Builds the battlefield and answers questions about it. iniMap makes the container and hangs the
// tiled map in it; physicWorld takes its size from that container, and addObject and addOpen turn
// filled tiles into nodes, so all three come after it. Tile rows count from the top while
// positions grow upwards, which cornerOf and centreOf convert. Effects go into the same container
// and leave it through their movement handler. The name pool is filled by setPlayer and shrinks as
// ids are drawn, until they are handed back.
constexpr const char* kPostFrame = "mvattack.png";

// Map position of a tile by the corner rule (posts, foe places) or the
// centre rule (decor); ty counts from the top of a layer `rows` high.
eng::Vec2 cornerOf(int tx, int ty, int rows) {
    // Adding one to tx gives the tile's right edge, and the y term gives its top edge. In a layer
    // of 10 rows, tile (0, 0) lands one grid to the right and 10 grids up: its top-right corner.
    return {static_cast<float>((tx + 1) * kGrid), static_cast<float>((rows - 1 - ty) * kGrid + kGrid)};
}
eng::Vec2 centreOf(int tx, int ty, int rows) {
    return {static_cast<float>(tx * kGrid + kGrid / 2), static_cast<float>((rows - 1 - ty) * kGrid + kGrid / 2)};
}

}  // namespace

MapClassPlay::MapClassPlay() = default;

MapClassPlay::~MapClassPlay() {
    // The units may outlive the field in the scene's tree: they must not keep
    // bodies of a world that is gone.
    for (MonterObject* u : heroUnits) u->body = nullptr;
    for (MonterObject* u : foeUnits) u->body = nullptr;
    // The world goes after the loops above, while the lists still hold their units, because
    // destroying it frees the bodies the units point to.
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
        // The empty node has no size of its own, and physicWorld reads this one for the walls and
        // camera limits. With a background, the frame's size is used instead.
        container->setContentSize(tiledMap->contentSize());
        container->setAnchor({0.5f, 0.5f});
        container->setPosition(kScreenW / 2.0f, kScreenH / 2.0f);
    }
    // From here the container keeps the map alive; tiledMap is a plain pointer and the local
    // reference ends with this method.
    container->addChild(tiledMap, 0, kTiledMapTag);
}

void MapClassPlay::physicWorld(bool) {
    const eng::Size size = container ? container->contentSize() : eng::Size{};
    // Rounded down, so a map 25.6 metres wide gets its right wall at 25.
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

    // Limits for the container's centre. With a map 1600 wide on a screen of 800, x runs from 0,
    // where the right edges meet, to 800, where the left edges meet.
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
            // Gid 5 becomes id 4 and frame mapobj4.png, whereas addOpen keeps the gid unshifted.
            decor->objectId = static_cast<int>(gid) - 1;
            decor->closed = 1;
            eng::logf("kt1=%d", decor->objectId);
            textBuffer = "mapobj" + std::to_string(decor->objectId) + ".png";
            const eng::Vec2 at = centreOf(tx, ty, layer->height);
            decor->setPro(textBuffer, static_cast<int>(at.x), static_cast<int>(at.y));
            decor->setAnchor({0.5f, 0.3f});
            // Depth falls as y grows: y 100 gives z 1400 and y 300 gives z 1200, so decor lower on
            // the screen covers what stands behind it. Units are added with the same base and sort
            // among the decor.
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
                // addHeroEp2 matches a hero's status against this id through getPlaceById.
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
    // A point 3 right and 4 up from touchStart is 5 away and passes for a radius of 5.
    return std::sqrt(dx * dx + dy * dy) <= static_cast<double>(radius);
}

bool MapClassPlay::checkHero(eng::Vec2 mapPoint) {
    for (MonterObject* u : heroUnits) {
        // Set before the test, so after a false result it is the last unit of the list, or
        // unchanged when the list is empty. Only a true result makes it the unit that was hit.
        pickedUnit = u;
        if (u->unitKind == 2 && u->boundingBox().contains(mapPoint)) return true;
    }
    return false;
}

MapObject* MapClassPlay::getPlaceById(int id) const {
    // Posts painted with the same tile share an id; the one nearest the top, then the left, is
    // found first.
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
    // Set before playback starts, since this handler is what takes the effect off the field again.
    a->setMovementHandler(&MapClassPlay::onMovementEventSkill);
    container->addChild(a.get(), z, 0);
    a->playIndex(0);
}

void MapClassPlay::addSkill(int kind, eng::Vec2 pos) {
    // textBuffer is a scratch string shared with addObject, addHeroSkill and showRank, so its
    // content lasts only until the next of these calls.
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

// Old actions are stopped even when count is 0. Numbers are not padded: base "gsqg_00" with count
// 4 gives gsqg_001.png to gsqg_004.png, 0.8 s a round. A looping run never calls `done`; a single
// run calls it even without frames.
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
    // This may drop the last reference to the armature, so nothing may touch it afterwards.
    armature->removeFromParent(true);
}

// ---- name pool --------------------------------------------------------------------------
void MapClassPlay::addNameId() {
    nameIds.clear();
    const int n = player ? static_cast<int>(player->opponentNames.size()) : 0;
    // Ids start at 1 because getNameId returns 0 for an empty pool; three names give 1, 2 and 3.
    for (int id = 1; id <= n; ++id) nameIds.push_back(id);
}

int MapClassPlay::getNameId() {
    if (nameIds.empty()) return 0;
    const int k = pick(static_cast<int>(nameIds.size()));
    const int id = nameIds[static_cast<size_t>(k)];
    // Taking the id out keeps two units from drawing the same name: from {1, 2, 3}, a k of 1
    // returns 2 and leaves {1, 3}.
    nameIds.erase(nameIds.begin() + k);
    return id;
}

// Duplicates are not checked, so an id must go back only once for each time it was drawn.
void MapClassPlay::setNameId(int id) { nameIds.push_back(id); }
