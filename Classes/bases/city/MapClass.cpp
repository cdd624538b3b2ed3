/*
 * Builds the city field as one holder node with the tiled map, service characters, decor and
 * actors in it, next to a physics world that holds the actors' bodies. Positions are pixels in the
 * holder and metres in the world, so the code divides by 32 on the way in. iniMap has to come
 * first because the wall positions, camera limits and tile layers are read from what it loads.
 * Walkers draw their names from a pool and return them on removal. Moves act on a body by impulse;
 * carrying the result back to the node is left to the owner.
 */
#include "Constants/Saturate.h"
#include "bases/city/MapClass.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/records/DataObject.h"
#include "frame/records/MapObject.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/RankObject.h"

namespace {
constexpr int kPlateZ = 15;
constexpr int kLabelZ = 17;
constexpr int kArtZ = 10;
constexpr int kAuraZ = 2;
constexpr int kSelectZ = 500;
constexpr float kNameScale = 1;  // 14 px text on an actor drawn at 0.7: coloured names read at that size
constexpr float kPlatePadding = 8;  // plate beside a name, both sides together
constexpr float kTitleScale = 0.7f;
constexpr float kActorScale = 0.7f;
constexpr int kUnnamedText = 1;
constexpr eng::Rgb kRed{255, 160, 150};
constexpr eng::Rgb kTopRank{255, 190, 255};
constexpr eng::Rgb kRanked{0, 144, 255};
constexpr int kLowestLevelWhenUnranked = 999999;

float r01() { return eng::random().next01(); }

// A name plate as wide as the name over it (never narrower than its frame).
void fitPlate(eng::Node& plate, const eng::Label& name) {
    // With a plate frame 72 wide and a name 100 wide the scale is (100 + 8) / 72 = 1.5. A plate
    // without a width is left alone, which avoids a division by zero.
    const float w = plate.contentSize().w;
    if (w > 0) plate.setScaleX(std::max(1.f, (kNameScale * name.contentSize().w + kPlatePadding) / w));
}

// Text id of a service kind's title; 0 (an empty title) for other kinds.
int titleText(int kind) {
    switch (kind) {
        case 1: return 21;
        case 2: return 23;
        case 3: return 24;
        case 4: return 27;
        case 5: return 25;
        default: return 0;
    }
}

// Calls fn with the tile number and the holder position of every tile present, row by row from the
// top. A map without the layer gives a null pointer and places nothing.
template <typename Fn>
void eachTile(const eng::TileLayer* layer, Fn fn) {
    if (!layer) return;
    for (int ty = 0; ty < layer->height; ++ty)
        for (int tx = 0; tx < layer->width; ++tx)
            if (layer->present(tx, ty)) fn(static_cast<int>(layer->gidAt(tx, ty)), MapClass::tilePosition(tx, ty, layer->height));
}
}  // namespace

MapClass::MapClass() = default;

MapClass::~MapClass() {
    // Actors may outlive the field in the node tree for a moment; none keeps a
    // pointer into the world that goes now.
    for (MonterObject* w : walkers) w->body = nullptr;
    // The bodies die with the world on the next line, so these pointers have to be cleared while
    // the actors can still be reached.
    if (heroActor) heroActor->body = nullptr;
    delete boxWorld;
    boxWorld = nullptr;
    eng::logf("REMOVE LEVEL CLASS ALL");
}

void MapClass::setPlayer(PlayerClass* p) {
    playerRef = p;
    addNameId();
}

eng::Vec2 MapClass::tilePosition(int tx, int ty, int layerHeight) {
    // Tile rows count downward and holder coordinates upward, so the row is flipped, and half a
    // tile leads to the centre. In a layer 10 tiles high, tile (2, 0) stands at (125, 475).
    return {static_cast<float>(tx * kTileSize + kTileSize / 2),
            static_cast<float>((layerHeight - 1 - ty) * kTileSize + kTileSize / 2)};
}

eng::Size MapClass::mapSize() const { return container ? container->contentSize() : eng::Size{}; }

eng::Vec2 MapClass::toHolder(eng::Vec2 d) const {
    const eng::Size s = mapSize();
    const eng::Vec2 at = container ? container->position() : eng::Vec2{};
    // The holder is anchored at its centre, so its lower-left corner lies half a size away from
    // its position. With a 2000 x 1000 holder at (400, 240), the design point (400, 240) becomes
    // (1000, 500).
    return {d.x - at.x + s.w / 2, d.y - at.y + s.h / 2};
}

void MapClass::iniMap(eng::Node* parent, const std::string& bgFrame, const std::string& tmxFile, bool withBg) {
    holder_ = withBg ? getSprite(0, bgFrame, 400, 240) : eng::Sprite::create();
    container = holder_.get();
    parent->addChild(container);
    eng::Ptr<eng::TileMap> map = eng::TileMap::create(tmxFile);
    map->setAnchor({0, 0});
    map->setPosition(0, 0);
    mapNode = map.get();
    // An empty sprite has no size of its own. It takes the map's size here because mapSize, and
    // through it the walls, the camera limits and toHolder, read the holder.
    if (!withBg) {
        container->setContentSize(map->contentSize());
        container->setAnchor({0.5f, 0.5f});
        container->setPosition(400, 240);
    }
    container->addChild(map, 0, kMapTag);
}

void MapClass::physicWorld(bool) {
    // Replacing the world destroys the bodies in it while their actors keep the pointers, so run
    // this before an actor gets a body.
    delete boxWorld;
    boxWorld = new b2World(b2Vec2(0, 0));
    const eng::Size s = mapSize();
    // The fraction of a metre is cut off: a map 2000 pixels wide gives 62.5, so the right wall
    // stands at 62 metres, which is pixel 1984.
    const float wm = static_cast<float>(static_cast<int>(s.w / kPixelsPerMetre));
    const float hm = static_cast<float>(static_cast<int>(s.h / kPixelsPerMetre));
    b2BodyDef def;
    def.position.Set(0, 0);
    b2Body* walls = boxWorld->CreateBody(&def);
    const b2Vec2 corners[4] = {{0, 0}, {wm, 0}, {wm, hm}, {0, hm}};
    const int sides[4][2] = {{0, 3}, {1, 2}, {0, 1}, {3, 2}};  // x = 0, x = Wm, y = 0, y = Hm
    for (const auto& side : sides) {
        b2EdgeShape edge;
        edge.SetTwoSided(corners[side[0]], corners[side[1]]);
        walls->CreateFixture(&edge, 0);
    }
    // The limits apply to the holder's centre. For a map 2000 wide, centre 1000 puts the left edge
    // at screen x 0, and centre 800 - 1000 = -200 puts the right edge at 800.
    cameraMaxX = static_cast<int>(s.w / 2);
    cameraMaxY = static_cast<int>(s.h / 2);
    cameraMinX = static_cast<int>(800 - s.w / 2);
    cameraMinY = static_cast<int>(480 - s.h / 2);
}

void MapClass::addOpen() {
    if (!mapNode || !container) return;
    eachTile(mapNode->layerNamed("Main"), [&](int gid, eng::Vec2 at) {
        // The tile number picks the character: number 3 gives kind 2, with text 23 as its title
        // and mvnpc2.png as its picture. Kinds above 5 become an animated portal without a title.
        eng::Ptr<MonterObject> npc = MonterObject::create();
        npc->setPro("mvnpcstand.png", 0, 0);
        npc->setContentSize({80, 120});
        npc->setAnchor({0.5f, 0.2f});
        npc->typeId = gid - 1;
        npc->lv = npc->typeId;
        npc->setPosition(at);
        const int kind = npc->typeId;
        if (kind <= 5) {
            npc->addChild(getSprite(0, "npctitle.png", 40, 147), kPlateZ);
            const int textId = titleText(kind);
            // Titles come from the owner screen, so setDelegate must have run before; without it
            // the title is empty.
            eng::Ptr<eng::Label> title =
                eng::Label::create(textId && ownerScreen ? ownerScreen->getText(textId) : std::string());
            title->setScale(kTitleScale);
            title->setColor(kRed);
            title->setPosition(40, 150);
            npc->addChild(title, kLabelZ);
            frameName = "mvnpc" + std::to_string(kind) + ".png";
            eng::Ptr<eng::Sprite> art = getSprite(0, frameName, 40, 22);
            art->setAnchor({0.5f, 0.2f});
            npc->addChild(art, kArtZ);
            container->addChild(npc, depthAt(at.y));
        } else {
            eng::Ptr<eng::Sprite> portal = getSprite(0, "effect_bingjia_lianb_buff_01.png", 40, 22);
            portal->setAnchor({0.5f, 0.3f});
            npc->addChild(portal, kArtZ);
            playerRun("effect_bingjia_lianb_buff_0", 9, portal.get(), true, nullptr);
            // Depth 0 keeps the portal beneath actors standing at y up to 1499, whose own depth is
            // at least 1.
            container->addChild(npc, 0);
        }
        npcs.push(npc.get());
    });
}

void MapClass::addObject() {
    if (!mapNode || !container) return;
    eachTile(mapNode->layerNamed("Object"), [&](int gid, eng::Vec2 at) {
        eng::Ptr<MapObject> decor = MapObject::create();
        decor->objectId = gid - 1;
        eng::logf("kt1=%d", decor->objectId);
        frameName = "mapobj" + std::to_string(decor->objectId) + ".png";
        decor->setPro(frameName, static_cast<int>(at.x), static_cast<int>(at.y));
        decor->setAnchor({0.5f, 0.15f});
        // The lower a thing stands, the nearer it is drawn: y 475 gives depth 1025, y 125 gives
        // 1375 and covers it.
        container->addChild(decor, depthAt(at.y));
    });
}

void MapClass::addBody(MonterObject* actor) {
    // Without a world the actor gets no body, and later moves change just its stored state and the
    // way it faces.
    if (!boxWorld) return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The start is taken from the node, so the actor must have its position before this call.
    def.position.Set(actor->position().x / kPixelsPerMetre, actor->position().y / kPixelsPerMetre);
    b2Body* body = boxWorld->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kBodyRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    // Density sets the mass that the impulses push against: a circle of 0.15625 m weighs about
    // 0.077 kg, so the walk impulse of 0.2 gives about 2.6 m/s, or 83 pixels a second. A change to
    // the radius or the density changes the walking speed.
    fixture.density = 1;
    // With neither friction nor bounce an actor pushed at an angle into a wall slides along it.
    fixture.friction = 0;
    fixture.restitution = 0;
    body->CreateFixture(&fixture);
    actor->body = body;
}

eng::Armature* MapClass::addArmature(MonterObject* actor, const std::string& name, eng::Vec2 at) {
    eng::Ptr<eng::Armature> art = eng::Armature::create(name);
    art->setScale(1);
    art->setPosition(at);
    art->playIndex(0);
    // The handler starts movement 0 again when a movement completes, so an actor falls back to it
    // after an attack.
    art->setMovementHandler(&MapClass::onMovementEvent);
    actor->addChild(art, kArtZ);
    actor->armature = art.get();
    return art.get();
}

void MapClass::addBadge(MonterObject* actor, int rank, float badgeY, eng::Node* plate, eng::Node* label) {
    // Ranks 1 to 3 have a badge each and share one aura; lower ranks share rankchar4.png. Rank 2
    // loads rankchar2.png, rank 7 loads rankchar4.png.
    const bool top = rank <= 3;
    eng::Ptr<eng::Sprite> aura = getSprite(0, top ? "electric_ball01.png" : "gsqg_001.png", 40, 20);
    aura->setScale(0.7f, 0.4f);
    actor->addChild(aura, kAuraZ);
    playerRun(top ? "electric_ball0" : "gsqg_00", top ? 6 : 4, aura.get(), true, nullptr);
    frameName = "rankchar" + std::to_string(top ? rank : 4) + ".png";
    actor->addChild(getSprite(0, frameName, 5, badgeY), kLabelZ);
    // Moves plate and name from x 40 to 50, making room for the badge at x 5.
    plate->setPosition(50, plate->position().y);
    label->setPosition(50, label->position().y);
}

MonterObject* MapClass::addHero(DataObject* data, eng::Vec2 pos) {
    if (!container || !data) return nullptr;
    eng::Ptr<MonterObject> hero = MonterObject::create();
    hero->setPro("mvherostand.png", static_cast<int>(pos.x), static_cast<int>(pos.y));
    hero->setContentSize({80, 80});
    hero->setAnchor({0.5f, 0.5f});
    hero->setScale(kActorScale);
    hero->typeId = data->id;

    eng::Ptr<eng::Sprite> plate = getSprite(0, "mvnamechar.png", 40, 150);
    hero->addChild(plate, kPlateZ);
    // Counts bytes, not letters: a name of three bytes or fewer is replaced by the stock text.
    const bool named = data->name.size() > 3;
    eng::Ptr<eng::Label> label =
        eng::Label::create(named ? data->name : (ownerScreen ? ownerScreen->getText(kUnnamedText) : std::string()));
    label->setScale(kNameScale);
    label->setPosition(40, 154);
    hero->addChild(label, kLabelZ, kNameLabelTag);
    fitPlate(*plate, *label);

    int rank = 0;
    if (playerRef)
        for (int i = 0; i < playerRef->rankEntries.count(); ++i)
            if (playerRef->rankEntries.atInt(i)->id == -1) {
                // The entry with id -1 stands for the player, and its place in the list, counted
                // from 1, is the rank. Rank 0 means unranked.
                rank = i + 1;
                break;
            }
    label->setColor(kRed);
    hero->addChild(getSprite(0, "mvattackselect.png", 40, 150), kSelectZ);
    if (rank > 0) addBadge(hero.get(), rank, 150, plate.get(), label.get());

    hero->upc1 = data->upc1, hero->upc2 = data->upc2, hero->upc3 = data->upc3, hero->upc4 = data->upc4;
    hero->upc5 = data->upc5, hero->upc6 = data->upc6, hero->upc7 = data->upc7, hero->upc8 = data->upc8;
    addArmature(hero.get(), data->role, {40, 40});
    addBody(hero.get());
    container->addChild(hero, depthAt(hero->position().y));
    return hero.get();
}

MonterObject* MapClass::addHeroEp(int cls, eng::Vec2 pos) {
    if (!container || !playerRef) return nullptr;
    // Without a free name (no opponent names loaded) no walker comes.
    if (nameIds.empty()) return nullptr;
    eng::Ptr<MonterObject> walker = MonterObject::create();
    walker->setPro("mvnpcstand.png", static_cast<int>(pos.x), static_cast<int>(pos.y));
    walker->setContentSize({80, 120});
    walker->setAnchor({0.5f, 0.2f});
    walker->setScale(kActorScale);
    walker->wait = static_cast<int>(r01() * 30000 + 50000);
    walker->moveTimer = static_cast<int>(r01() * 200 + 200);
    // Pool ids start at 1, so 0 can mark a walker that has no name yet.
    walker->nameId = 0;

    const eng::RefList<RankObject>& ranks = playerRef->rankEntries;
    // About a third of the walkers try to take the name of a random ranking entry. It works just
    // when that id is still in the pool, so a name already walking about is not used twice, and
    // the player's own entry, id -1, is passed over.
    if (r01() < kRankedShare && !ranks.empty()) {
        int i = static_cast<int>(r01() * static_cast<float>(ranks.count()));
        if (i >= ranks.count()) i = 0;
        const int id = ranks.atInt(i)->id;
        for (size_t k = 0; k < nameIds.size(); ++k)
            if (nameIds[k] == id) {
                nameIds.erase(nameIds.begin() + static_cast<std::ptrdiff_t>(k));
                walker->nameId = id;
                break;
            }
    }
    // Reached when no ranked name was tried or the chosen one was taken. The pool was not empty on
    // entry and nothing has left it on this path, so an id is found.
    if (walker->nameId == 0) walker->nameId = getNameId();

    eng::Ptr<eng::Sprite> plate = getSprite(0, "mvnamechar.png", 40, 135);
    walker->addChild(plate, kPlateZ);
    eng::Ptr<eng::Label> label = eng::Label::create(opponentName(walker->nameId));
    label->setScale(kNameScale);
    label->setPosition(40, 139);
    walker->addChild(label, kLabelZ, kNameLabelTag);
    fitPlate(*plate, *label);

    const eng::RefList<DataObject>& looks = playerRef->characters;
    int rank = 0;
    // The rank is looked up from the final id because the plain draw above can also hit a ranked
    // name.
    for (int i = 0; i < ranks.count(); ++i)
        if (ranks.atInt(i)->id == walker->nameId) {
            rank = i + 1;
            break;
        }
    DataObject* look = nullptr;
    if (rank > 0) {
        const RankObject* entry = ranks.atInt(rank - 1);
        // Types count from 1 and the list from 0. The subtraction saturates, so even the smallest
        // int from an edited file cannot overflow.
        look = looks.atInt(addCapped(entry->type, -1));
        walker->typeId = entry->type;
        walker->lv = entry->lv;
        label->setColor(rank <= 3 ? kTopRank : kRanked);
        addBadge(walker.get(), rank, 135, plate.get(), label.get());
    }
    if (!look) {  // unranked, or a ranking entry of a class no character has
        look = looks.atInt(cls - 1);
        if (!look) look = looks.front();
        if (!look) return nullptr;
        // A ranked walker keeps the type and level of its entry even when it has to borrow another
        // character's look.
        if (rank == 0) {
            walker->typeId = look->id;
            int lowest = ranks.empty() ? kLowestLevelWhenUnranked : ranks.front()->lv;
            for (const RankObject* e : ranks) lowest = std::min(lowest, e->lv);
            // Keeps an unranked walker below the weakest ranking entry, yet at level 1 or more:
            // with a lowest level of 20, a draw of 0.5 gives 10 and a draw of 0.01 gives 0, raised
            // to 1.
            walker->lv = std::max(1, static_cast<int>(r01() * static_cast<float>(lowest)));
        }
    }
    addArmature(walker.get(), look->role, {40, 22});
    addBody(walker.get());
    container->addChild(walker, depthAt(walker->position().y));
    walkers.push(walker.get());
    return walker.get();
}

void MapClass::removeHeroEp(MonterObject* walker) {
    if (!walker) return;
    // Leaving the parent and the list can drop the last references, and the walker is still used
    // in between and afterwards.
    eng::Ptr<MonterObject> keep(walker);  // alive until the end of this call
    if (walker->nameId > 0) setNameId(walker->nameId);
    // Box2D forbids destroying a body while the world is stepping, so call this between steps and
    // not from a contact callback.
    if (walker->body && boxWorld) boxWorld->DestroyBody(walker->body);
    walker->body = nullptr;
    walker->removeAllChildren();
    walker->armature = nullptr;
    walker->removeFromParent();
    walkers.remove(walker);
    if (hitActor == walker) hitActor = nullptr;
}

void MapClass::addNameId() {
    // Refills the pool completely, including ids that walkers still carry, so do it while the map
    // has no walkers or names will repeat.
    nameIds.clear();
    const int n = playerRef ? static_cast<int>(playerRef->opponentNames.size()) : 0;
    for (int i = 1; i <= n; ++i) nameIds.push_back(i);
}

int MapClass::getNameId() {
    if (nameIds.empty()) return 0;
    const size_t size = nameIds.size();
    size_t i = static_cast<size_t>(r01() * static_cast<float>(size));
    // Catches a product that reaches the size, which would index past the end.
    if (i >= size) i = 0;
    const int id = nameIds[i];
    nameIds.erase(nameIds.begin() + static_cast<std::ptrdiff_t>(i));
    return id;
}

// Does not check for duplicates: give back an id just once, and one that was taken from the pool.
void MapClass::setNameId(int id) { nameIds.push_back(id); }

std::string MapClass::opponentName(int nameId) const {
    if (!playerRef || nameId < 1 || static_cast<size_t>(nameId) > playerRef->opponentNames.size()) return {};
    return playerRef->opponentNames[static_cast<size_t>(nameId - 1)];
}

void MapClass::heroMoveTo(MonterObject* actor, eng::Vec2 target, bool stop) {
    if (!actor) return;
    b2Body* body = actor->body;
    if (stop) {
        if (body) {
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
        }
        actor->moving = false;
        return;
    }
    const eng::Vec2 at = actor->position();
    // The angle is measured with y pointing down, and the minus sign below turns it back. A target
    // straight above gives -90 degrees and a vertical impulse of +0.2.
    actor->angle = std::atan2(at.y - target.y, target.x - at.x);
    // Despite the names, these two hold the impulse and not the destination. Nothing here notices
    // the arrival: the body has no damping and keeps going until a call with stop set.
    actor->targetX = std::cos(actor->angle) * kWalkImpulse;
    actor->targetY = -std::sin(actor->angle) * kWalkImpulse;
    if (body) {
        // Impulses add to the present velocity, so without this reset repeated orders would make
        // the actor faster and bend its course.
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
        body->ApplyLinearImpulse(b2Vec2(actor->targetX, actor->targetY), body->GetWorldCenter(), true);
    }
    actor->moving = true;
    if (actor->armature) actor->armature->setScaleX(target.x > at.x ? 1.f : -1.f);
}

void MapClass::heroMoveAngle(MonterObject* actor, float a) {
    if (!actor) return;
    actor->angle = a;
    actor->targetX = std::cos(a) * kPadImpulse;
    actor->targetY = -std::sin(a) * kPadImpulse;
    if (b2Body* body = actor->body) {
        body->SetLinearVelocity(b2Vec2(0, 0));
        // The same reset as in heroMoveTo matters more here, as a held pad may call this
        // repeatedly.
        body->SetAngularVelocity(0);
        body->ApplyLinearImpulse(b2Vec2(actor->targetX, actor->targetY), body->GetWorldCenter(), true);
    }
    actor->moving = true;
    if (actor->armature) actor->armature->setScaleX(actor->targetX > 0 ? 1.f : -1.f);
}

void MapClass::heroAniByIndex(MonterObject* actor, int index) {
    if (!actor || !actor->armature) return;
    actor->armature->play(index == 2 ? "attack1" : index == 1 ? "walk" : "breath");
}

void MapClass::addSkill(int kind, eng::Vec2 pos) {
    if (kind != 1 || !container) return;
    eng::Ptr<eng::Armature> effect = eng::Armature::create("ui_dachenggong");
    effect->setAnchor({0.5f, 0.1f});
    effect->setPosition(pos);
    effect->playIndex(0);
    effect->setMovementHandler(&MapClass::onMovementEventSkill);
    container->addChild(effect, depthAt(pos.y), 0);
}

eng::Ptr<eng::Sprite> MapClass::getSprite(int tag, const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

void MapClass::playerRun(const std::string& prefix, int count, eng::Sprite* sprite, bool loop, eng::NodeFn done) {
    GameLayer::playerRun(prefix, count, sprite, loop, std::move(done));
}

// Neither handler touches a field of the class, so an armature that outlives the field can still
// call them.
void MapClass::onMovementEvent(eng::Armature* armature, eng::MovementEvent type, const std::string&) {
    if (armature && type == eng::MovementEvent::Complete) armature->playIndex(0);
}

void MapClass::onMovementEventSkill(eng::Armature* armature, eng::MovementEvent type, const std::string&) {
    if (!armature || type != eng::MovementEvent::Complete) return;
    eng::logf("remove skill");
    armature->stop();
    armature->removeFromParent();
}

void MapClass::touchBegan(eng::Vec2 p) { touchLast = touchStart = p; }

void MapClass::touchMoved(eng::Vec2 p) {
    if (container) {
        const eng::Vec2 at = container->position() + (p - touchLast);
        eng::Vec2 next = container->position();
        // The axes are tested separately, so a drag blocked sideways still scrolls up and down. A
        // step past a limit is dropped, not shortened: with limits -200 and 1000, a move of 20
        // from 990 leaves x at 990. A map no wider than 800 has no value between its limits and
        // stays put.
        if (cameraMinX < at.x && at.x < cameraMaxX) next.x = at.x;
        if (cameraMinY < at.y && at.y < cameraMaxY) next.y = at.y;
        container->setPosition(next);
    }
    touchLast = p;
}

// The start point is kept, so checkPress can still tell a tap from a drag after the finger has
// lifted.
void MapClass::touchEnded(eng::Vec2 p) { touchLast = p; }

bool MapClass::checkPress(eng::Vec2 p, int d) const { return (p - touchStart).length() <= static_cast<float>(d); }

bool MapClass::hitTest(const eng::RefList<MonterObject>& actors, eng::Vec2 p) {
    // The first match in list order wins, whatever is drawn on top. A miss leaves hitActor as it
    // was, so rely on the result before reading it.
    for (MonterObject* a : actors)
        if (a->boundingBox().contains(p)) {
            hitActor = a;
            return true;
        }
    return false;
}

bool MapClass::checkOpen(eng::Vec2 p) { return hitTest(npcs, p); }

// Shares hitActor with checkOpen, so a later hit replaces a service character with a walker.
bool MapClass::checkHero(eng::Vec2 p) { return hitTest(walkers, p); }
