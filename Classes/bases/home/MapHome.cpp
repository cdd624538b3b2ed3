/*
 * Puts dragons and food on the home field as actors and takes them off again. An add builds the
 * actor, hangs it under the map's holder and records it in walkers or foodActors; the matching
 * remove undoes both, so the two must be used as a pair. Dragons also get a body in the physics
 * world, food does not. Both adds return null until the map's container exists.
 */
#include "bases/home/MapHome.h"

#include <box2d/box2d.h>

#include "engine/Label.h"
#include "engine/Services.h"
#include "frame/records/Catalogue.h"
#include "frame/records/HeroObject.h"
#include "frame/records/ItemObject.h"
#include "frame/records/PlayerClass.h"

namespace {
float r01() { return eng::random().next01(); }
}  // namespace

// Keeps 200 px clear at the left and right and 150 px at the top and bottom. On a map 1000 wide a
// roll of 0.5 gives 0.5 * 600 + 200 = 500.
eng::Vec2 MapHome::randomPlace() const {
    const eng::Size s = mapSize();
    const float x = static_cast<float>(static_cast<int>(r01() * (s.w - 400) + 200));
    const float y = static_cast<float>(static_cast<int>(r01() * (s.h - 300) + 150));
    return {x, y};
}

MonterObject* MapHome::addHeroEp(HeroObject* hero, int index) {
    if (!container || !hero) return nullptr;
    eng::Ptr<MonterObject> dragon = MonterObject::create();
    const eng::Vec2 at = randomPlace();
    dragon->setPro("mvnpcstand.png", static_cast<int>(at.x), static_cast<int>(at.y));
    dragon->setContentSize({80, 120});
    dragon->setAnchor({0.5f, 0.2f});
    dragon->setScale(0.5f);
    dragon->typeId = hero->id;
    dragon->unitKind = hero->status;
    dragon->buffType = index;
    dragon->addChild(getSprite(0, "npctalk.png", 40, 170), 15);
    eng::Ptr<eng::Label> status = eng::Label::create("");
    status->setScale(1.4f);  // 14 px text on a dragon drawn at 0.5: it stands on the grass
    status->setPosition(40, 180);
    dragon->addChild(status, 17, kStatusLabelTag);

    // Catalogue ids count from 1 and the list from 0, so id 1 reads entry 0.
    const HeroObjectOpen* entry = playerRef ? playerRef->heroCatalogue.atInt(hero->id - 1) : nullptr;
    eng::Ptr<eng::Armature> art = eng::Armature::create(entry ? entry->aname : std::string());
    art->setScale(kFacing);
    art->setAnchor({0.5f, 0.1f});
    art->setPosition(40, 22);
    art->playIndex(0);
    art->setMovementHandler(&MapClass::onMovementEvent);
    dragon->addChild(art, 10, 0);
    dragon->armature = art.get();

    addBody(dragon.get());
    // The body leads back to its actor through this pointer, so it must not outlive the actor.
    if (dragon->body) dragon->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(dragon.get());
    container->addChild(dragon, depthAt(at.y));
    walkers.push(dragon.get());
    return dragon.get();
}

void MapHome::removeHeroEp(MonterObject* dragon) {
    if (!dragon) return;
    // Holds the actor until the end: leaving its parent and walkers could otherwise free it before
    // the last comparison.
    eng::Ptr<MonterObject> keep(dragon);
    if (dragon->body && boxWorld) boxWorld->DestroyBody(dragon->body);
    dragon->body = nullptr;
    dragon->removeAllChildren();
    dragon->armature = nullptr;
    dragon->removeFromParent();
    walkers.remove(dragon);
    if (hitActor == dragon) hitActor = nullptr;
}

MonterObject* MapHome::addItemEp(ItemObject* item) {
    if (!container || !item) return nullptr;
    eng::Ptr<MonterObject> food = MonterObject::create();
    const eng::Vec2 at = randomPlace();
    food->setPro("mvnpcstand.png", static_cast<int>(at.x), static_cast<int>(at.y));
    food->setContentSize({80, 120});
    food->setAnchor({0.5f, 0.2f});
    food->buffType = item->id;
    food->lifetime = kFoodWait;
    eng::Ptr<eng::Armature> glow = eng::Armature::create("buff_12");
    glow->setScale(0.7f, 0.5f);
    glow->setAnchor({0.5f, 0.1f});
    glow->setPosition(40, 10);
    glow->playIndex(0);
    food->addChild(glow, 10, 0);
    food->addChild(getSprite(0, "itemicon" + std::to_string(item->id) + ".png", 40, 22), 5);
    container->addChild(food, depthAt(at.y));
    foodActors.push(food.get());
    return food.get();
}

void MapHome::removeItemEp(MonterObject* food) {
    if (!food) return;
    eng::Ptr<MonterObject> keep(food);
    food->removeAllChildren();
    food->removeFromParent();
    foodActors.remove(food);
}

void MapHome::heroMoveTo(MonterObject* actor, eng::Vec2 target, bool stop) {
    if (!actor) return;
    eng::Armature* art = actor->armature;
    // Read before the base call, so that a stop puts back the facing the dragon had. A target
    // straight above or below counts as left.
    const float before = art ? art->scaleX() : kFacing;
    MapClass::heroMoveTo(actor, target, stop);
    if (art) art->setScaleX(stop ? before : (target.x > actor->position().x ? kFacing : -kFacing));
}
