/*
 * Fills a map with decor, numbered attack points, monsters and gifts, and rolls the values of
 * single units. The order matters: iniMap or updateMap loads the map, addOpen collects the points,
 * buildPage numbers them and opens those already reached, and placeCamera centres on the point
 * buildPage left in hitObject. Taps are tested with checkOpen and checkGift, which store what they
 * hit in that same hitObject. getMonterInfo stands apart from the map and returns a unit without
 * placing it.
 */
#include "bases/hunt/MapClassAttack.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/TileMap.h"
#include "frame/records/DataObject.h"
#include "frame/records/PlayerClass.h"

namespace {
float r01() { return eng::random().next01(); }

// Calls fn with the gid and position of each tile present, row by row. A layer the map lacks comes
// in as null and yields no calls.
template <typename Fn>
void eachTile(const eng::TileLayer* layer, Fn fn) {
    if (!layer) return;
    for (int ty = 0; ty < layer->height; ++ty)
        for (int tx = 0; tx < layer->width; ++tx)
            if (layer->present(tx, ty))
                fn(static_cast<int>(layer->gidAt(tx, ty)), MapClass::tilePosition(tx, ty, layer->height));
}

// Cuts toward zero, 2.9 to 2 and -2.9 to -2. Converting a float outside the int range is
// undefined, so it is limited first; the negated test also catches NaN, which fails every
// comparison.
int truncF(float x) {
    if (!(x > -2.0e9f)) return -2000000000;
    if (!(x < 2.0e9f)) return 2000000000;
    return static_cast<int>(x);
}
}  // namespace

void MapClassAttack::iniMap(eng::Node* parent, const std::string& bgFrame, const std::string& tmxFile, bool withBg) {
    MapClass::iniMap(parent, bgFrame, tmxFile, withBg);
    const eng::Size s = mapSize();
    // The holder is anchored at its middle, so these limits keep an 800 by 480 view covered. A map
    // 1600 wide may have its middle from 0 to 800.
    cameraMaxX = static_cast<int>(s.w / 2);
    cameraMaxY = static_cast<int>(s.h / 2);
    cameraMinX = static_cast<int>(800 - s.w / 2);
    cameraMinY = static_cast<int>(480 - s.h / 2);
}

void MapClassAttack::updateMap(const std::string& tmxFile) {
    if (!container) return;
    for (MapObject* g : gifts) {
        g->removeAllChildren();
        g->removeFromParent();
    }
    container->removeAllChildren(true);
    attackPoints.clear();
    monsters.clear();
    gifts.clear();
    // Both pointed at actors that have just been removed, so they are cleared with the lists.
    hitObject = nullptr;
    targetMonster = nullptr;
    eng::Ptr<eng::TileMap> map = eng::TileMap::create(tmxFile);
    map->setAnchor({0, 0});
    container->setContentSize(map->contentSize());
    container->setAnchor({0.5f, 0.5f});
    container->setPosition(400, 240);
    map->setPosition(0, 0);
    mapNode = map.get();
    container->addChild(map, 0);
}

void MapClassAttack::addObject() {
    if (!mapNode || !container) return;
    // Each decor layer is read within its own size.
    eachTile(mapNode->layerNamed("Object"), [&](int gid, eng::Vec2 at) {
        eng::Ptr<MapObject> decor = MapObject::create();
        // Gids count from 1: gid 5 becomes object 4 and takes the frame mapobj4.png. This layer is
        // sorted by y among the actors, while Object2 below lies flat at depth 0.
        decor->objectId = gid - 1;
        decor->closed = 1;
        frameName = "mapobj" + std::to_string(decor->objectId) + ".png";
        decor->setPro(frameName, static_cast<int>(at.x), static_cast<int>(at.y));
        decor->setAnchor({0.5f, 0.3f});
        container->addChild(decor, depthAt(at.y));
        eng::logf("kt1=%d", decor->objectId);
    });
    eachTile(mapNode->layerNamed("Object2"), [&](int gid, eng::Vec2 at) {
        eng::Ptr<MapObject> decor = MapObject::create();
        decor->objectId = gid - 1;
        decor->closed = 0;
        frameName = "mapobj2_" + std::to_string(decor->objectId) + ".png";
        decor->setPro(frameName, static_cast<int>(at.x), static_cast<int>(at.y));
        decor->setAnchor({0.5f, 0.5f});
        container->addChild(decor, 0);
        eng::logf("kt2=%d", decor->objectId);
    });
}

void MapClassAttack::addOpen() {
    if (!mapNode || !container) return;
    eachTile(mapNode->layerNamed("City"), [&](int gid, eng::Vec2 at) {
        eng::Ptr<MapObject> point = MapObject::create();
        point->setPro("mvattack.png", static_cast<int>(at.x), static_cast<int>(at.y));
        point->setContentSize({80, 48});
        point->setAnchor({0.5f, 0.5f});
        point->objectId = gid - 1;
        // Holds the point's x for now. buildPage sorts by it and then writes 0 for open or 1 for
        // closed, so checkOpen gives a meaningful answer only after buildPage.
        point->closed = static_cast<int>(at.x);
        container->addChild(point, 0);
        attackPoints.push(point.get());
    });
}

MonterObject* MapClassAttack::addHeroEp(int type, int number, eng::Vec2 pos) {
    if (!container) return nullptr;
    eng::Ptr<MonterObject> monster = MonterObject::create();
    monster->setPro("mvmonterstand.png", static_cast<int>(pos.x), static_cast<int>(pos.y));
    monster->setContentSize({80, 80});
    monster->setAnchor({0.5f, 0.5f});
    monster->typeId = type;
    // Up to 3 above the number: 10 with a roll of 0.5 gives 11.
    monster->lv = truncF(static_cast<float>(number) + r01() * 3);
    int* minions[3] = {&monster->upc2, &monster->upc4, &monster->upc6};
    // Each is rolled separately, up to 5 below lv and never under 1: lv 11 with a roll of 0.5
    // gives 8.
    for (int* m : minions) *m = std::max(1, truncF(static_cast<float>(monster->lv) - r01() * 5));
    const HeroObjectOpen* entry = playerRef ? playerRef->heroCatalogue.atInt(type - 1) : nullptr;
    eng::Ptr<eng::Armature> art = eng::Armature::create(entry ? entry->aname : std::string());
    art->setScale(0.6f);
    art->setPosition(40, 40);
    art->playIndex(0);
    art->setMovementHandler(&MapClass::onMovementEvent);
    monster->addChild(art, 10, 0);
    monster->armature = art.get();
    container->addChild(monster, depthAt(monster->position().y));
    monsters.push(monster.get());
    return monster.get();
}

// Returns null when the map is not loaded or kMostGifts already lie there.
MapObject* MapClassAttack::addGift(eng::Vec2 pos) {
    if (!container || gifts.count() > kMostGifts - 1) return nullptr;
    eng::Ptr<MapObject> egg = MapObject::create();
    const float x = static_cast<float>(static_cast<int>(pos.x)), y = static_cast<float>(static_cast<int>(pos.y));
    egg->setPro("mvmonterstand.png", static_cast<int>(x), static_cast<int>(y));
    egg->setContentSize({80, 80});
    egg->setAnchor({0.5f, 0.5f});
    egg->objectId = truncF(r01() * 6);
    // A roll cut to 0 stands for 6, so the ids run from 1 to 6.
    if (egg->objectId == 0) egg->objectId = 6;
    eng::Ptr<eng::Sprite> icon = getSprite(0, "eggicon1.png", 40, 40);
    egg->addChild(icon, 10);
    egg->icon = icon.get();
    container->addChild(egg, 1500);
    gifts.push(egg.get());
    using namespace eng::act;
    // The egg bobs 30 px up and back in 1.2 seconds, ending on the whole-pixel place it was given.
    egg->runAction(repeatForever(sequence({moveTo(0.6f, {x, y + 30}), moveTo(0.6f, {x, y})})));
    return egg.get();
}

// hitObject is set for a closed point too, so false with a new hitObject means closed, while a
// miss leaves hitObject as it was.
bool MapClassAttack::checkOpen(eng::Vec2 p) {
    for (MapObject* point : attackPoints)
        if (point->boundingBox().contains(p)) {
            hitObject = point;
            return point->closed == 0;
        }
    return false;
}

bool MapClassAttack::checkGift(eng::Vec2 p) {
    for (MapObject* egg : gifts)
        if (egg->boundingBox().contains(p)) {
            hitObject = egg;
            return true;
        }
    return false;
}

void MapClassAttack::removeGift(MapObject* gift) {
    if (!gift) return;
    // Holds the gift until the end, as the list and the parent both let go of it.
    eng::Ptr<MapObject> keep(gift);
    gifts.remove(gift);
    gift->stopAllActions();
    gift->removeAllChildren();
    gift->icon = nullptr;
    gift->removeFromParent();
    if (hitObject == gift) hitObject = nullptr;
}

void MapClassAttack::addPoss() {
    slotPool.clear();
    for (int i = 1; i <= 9; ++i) slotPool.push_back(i);
}

// Draws slots 1 to 9 without repeats and refills the pool once it is empty. With all nine left, a
// roll of 0.5 gives index 4, slot 5.
int MapClassAttack::getPoss() {
    if (slotPool.empty()) addPoss();
    const int size = static_cast<int>(slotPool.size());
    int i = truncF(r01() * static_cast<float>(size));
    // Guards the index should the roll reach 1.
    if (i >= size || i < 0) i = 0;
    const int slot = slotPool[static_cast<size_t>(i)];
    slotPool.erase(slotPool.begin() + i);
    return slot;
}

eng::Ptr<MonterObject> MapClassAttack::getMonterInfo(int wave, int heroCount, int type, int level, bool boss) {
    eng::Ptr<MonterObject> unit = MonterObject::create();
    if (type >= 1) {
        unit->typeId = type;
    } else {
        // With no type given, one from 1 to heroCount is rolled; 0 becomes heroCount.
        unit->typeId = truncF(r01() * static_cast<float>(heroCount));
        if (unit->typeId == 0) unit->typeId = heroCount;
    }
    const HeroObjectOpen* h = playerRef ? playerRef->heroCatalogue.atInt(unit->typeId - 1) : nullptr;
    const int d = level;
    const int e = playerRef && playerRef->currentData ? playerRef->currentData->lv : 1;
    unit->lv = d;
    unit->wait = wave;
    unit->unitKind = getPoss();
    if (h) {
        // add[0] for upc1, upc2; add[1] upc3; add[2] upc4, upc5.
        auto band = [&](int u, int which) -> int {
            static const int kAdds[8][3] = {{1, 10, 1}, {1, 10, 1}, {2, 20, 2}, {4, 40, 3},
                                            {5, 50, 5}, {5, 50, 5}, {7, 60, 5}, {10, 100, 5}};
            // The player's lv picks the row, the unit's level multiplies the addend. Player lv 5
            // is row 2, so at level 4 a upc1 of 100 gives 100 / 2.5 + 2 * 4 = 48, and a upc3 of
            // 100 gives 40 + 20 * 4 = 120.
            const int row = e <= 1 ? 0 : e <= 3 ? 1 : e <= 6 ? 2 : e <= 10 ? 3 : e <= 14 ? 4 : e <= 19 ? 5 : e <= 24 ? 6 : 7;
            const int add = kAdds[row][which] * d;
            switch (row) {
                case 0: return u / 4 + add;
                case 1: return u / 3 + add;
                case 2: return truncF(static_cast<float>(u) / 2.5f + static_cast<float>(add));
                case 3:
                case 4: return u / 2 + add;
                default: return u + add;
            }
        };
        // A hero with 0 in upc1 or upc2 gets no addend there either.
        if (h->upc1 > 0) unit->upc1 = band(h->upc1, 0);
        if (h->upc2 > 0) unit->upc2 = band(h->upc2, 0);
        unit->upc3 = band(h->upc3, 1);
        unit->upc4 = band(h->upc4, 2);
        unit->upc5 = band(h->upc5, 2);
        unit->upc6 = h->upc6;
        unit->upc7 = h->upc7;
        unit->upc8 = truncF(static_cast<float>(h->upc8) - r01() * 5);
    } else {
        unit->upc8 = truncF(-r01() * 5);
    }
    // One unit in ten is stronger. The boss factors come on top: upc1 goes from 100 to 120 to 180,
    // upc3 from 100 to 120 to 240.
    if (r01() < 0.1f) {
        unit->upc1 = truncF(static_cast<float>(unit->upc1) * 1.2f);
        unit->upc2 = truncF(static_cast<float>(unit->upc2) * 1.2f);
        unit->upc3 = truncF(static_cast<float>(unit->upc3) * 1.2f);
    }
    if (boss) {
        unit->upc1 = truncF(static_cast<float>(unit->upc1) * 1.5f);
        unit->upc2 = truncF(static_cast<float>(unit->upc2) * 1.5f);
        unit->upc3 = unit->upc3 * 2;
    }
    return unit;
}

void MapClassAttack::buildPage(int mid, int level, int heroCount) {
    const int n = attackPoints.count();
    hitObject = nullptr;
    if (n == 0) return;  // nothing to number
    if (mid < 1) mid = 1;
    // closed still holds x here, so the points are numbered from left to right. The sort must come
    // before the loop, which overwrites closed.
    std::stable_sort(attackPoints.raw().begin(), attackPoints.raw().end(),
                     [](const eng::Ptr<MapObject>& a, const eng::Ptr<MapObject>& b) { return a->closed < b->closed; });
    // With 8 points and mid 11 the page is 2 and first is 9: points 9 to 11 are open, 12 to 16
    // closed. mid is at least 1 and falls on this page, so hitObject is set in the loop.
    const int page = static_cast<int>(std::ceil(static_cast<float>(mid) / static_cast<float>(n)));
    const int first = n * page - n + 1;
    for (int i = 0; i < n; ++i) {
        MapObject* point = attackPoints.atInt(i);
        const int k = first + i;
        point->objectId = k;
        point->objectNumber = i + 1;
        if (k > mid) {
            point->setFrame("mvattack_dis.png");
            // Set again after the frame, so that the box checkOpen tests stays 80 by 48.
            point->setContentSize({80, 48});
            point->closed = 1;
        } else {
            point->closed = 0;
            // Types cycle with the point's number: level 3, point 9 and 10 heroes give 12 % 10 =
            // 2, and a remainder of 0 becomes type 10.
            int type = heroCount > 0 ? (level + k) % heroCount : 0;
            if (type == 0) type = heroCount;
            MonterObject* monster = addHeroEp(type, k, point->position());
            if (k == mid) {
                addSkill(1, point->position());
                heroAniByIndex(monster, 2);
            }
        }
        if (k == mid) hitObject = point;
        eng::Ptr<eng::Label> number = eng::Label::create(std::to_string(k));
        number->setPosition(15, 20);
        point->addChild(number, 10, kNumberTag);
    }
}

void MapClassAttack::placeCamera() {
    if (!container || !hitObject) return;
    const eng::Size s = mapSize();
    // Brings the point to the middle of the view, x = 400, then limits the result. On a map 1600
    // wide a point at 1000 gives 200; one at 1500 gives -300, raised to 0.
    cameraX = static_cast<int>(s.w / 2 - hitObject->position().x + 400);
    if (cameraX > cameraMaxX) cameraX = cameraMaxX;
    if (cameraX < cameraMinX) cameraX = cameraMinX;
    container->setPosition(static_cast<float>(cameraX), container->position().y);
}
