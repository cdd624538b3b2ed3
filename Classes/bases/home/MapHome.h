#pragma once
#include "bases/city/MapClass.h"
#include "engine/Ref.h"

class HeroObject;
class ItemObject;

// The field under the dragon home and the team screen: the city's field (its
// map in a draggable holder, the walled zero-gravity world, the decor of
// layer "Object") with the player's team dragons as walking actors and food
// lying on the ground. The screen walks the dragons and feeds them.
//
// A dragon actor carries: typeId the hero's catalogue id, unitKind its guard
// post, buffType its index in ownedHeroes, marked hungry, hostile thirsty;
// its child label tag 88 shows the feeding state. A food actor carries:
// buffType the item's catalogue id, lifetime the frames until it may be
// eaten. Food has no body.
class MapHome : public MapClass {
public:
    static constexpr int kStatusLabelTag = 88;
    static constexpr int kFoodWait = 120;  // frames
    static constexpr float kFacing = 0.7f;

    // A dragon for `hero` (its index in ownedHeroes) at a random place.
    MonterObject* addHeroEp(HeroObject* hero, int index);
    // Takes the dragon's body out of the world, the actor off the map and out
    // of `walkers`.
    void removeHeroEp(MonterObject* dragon);
    // One unit of `item` on the ground; the item's count is not changed.
    MonterObject* addItemEp(ItemObject* item);
    void removeItemEp(MonterObject* food);
    // As the city's, with the dragon's armature facing at 0.7 / -0.7.
    void heroMoveTo(MonterObject* actor, eng::Vec2 target, bool stop);

    eng::RefList<MonterObject> foodActors;

private:
    eng::Vec2 randomPlace() const;
};
