#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "frame/records/MapObject.h"
#include "frame/records/MonterObject.h"

class ActionDelegate;
class DataObject;
class HeroObject;
class ItemObject;
class PlayerClass;
class b2World;
namespace eng { class TileMap; class Armature; }

// The field of a campaign battle: the tiled map in a container that the scene
// scrolls (the camera), a zero-gravity physics world with walls round the map,
// the guard posts and foe places read from the map, the decor, one-shot
// effects, the units of both sides and their movement, and the pool of free
// name ids.
//
// A plain object owned by the battle scene, built once in this order:
//   construct; iniMap(scene, ...); setDelegate; setPlayer; physicWorld;
//   addObject; addOpen; then the units (addHero, addHeroEp2, addMonterEp).
// The scene steps `physics` once a frame and copies the body positions
// (times kPixelsPerMetre) onto the unit nodes. Bodies are made and destroyed
// only between steps.
//
// Ownership: the nodes (container, map, posts, units, effects) belong to the
// node tree under the scene; the field keeps references to the container and
// to the members of its four lists, and owns the physics world, which its
// destructor destroys (after clearing every listed unit's `body`).
// `player` and `delegate` must outlive the field.
//
// Coordinates are map pixels: origin at the map's bottom-left, y up; they are
// the container's own node space.
//
// Bad input: a map that is missing or does not parse gives an empty field
// (size 0, no posts); a missing "Main", "Unmain" or "Object" layer counts as
// empty; each layer is read within its own size. Ids that name no catalogue
// entry place nothing.
class MapClassPlay {
public:
    MapClassPlay();
    virtual ~MapClassPlay();
    MapClassPlay(const MapClassPlay&) = delete;
    MapClassPlay& operator=(const MapClassPlay&) = delete;

    // ---- the map ------------------------------------------------------------------
    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    // Stores the player and fills the name pool from its opponent names.
    void setPlayer(PlayerClass* p);
    // Builds the container under `parent` (z 0) and loads `tmxFile` into it
    // (tag 1111, z 0). With `withBg` the container is the frame `bgFrame` at
    // (400, 240); without, an empty node of the map's size centred there.
    void iniMap(eng::Node* parent, const std::string& bgFrame, const std::string& tmxFile, bool withBg);
    // Creates the physics world with its four walls on whole metres and sets
    // the camera limits. Replaces a world made before (its bodies go with it).
    void physicWorld(bool flag);
    // Decor from the layer "Object": frame "mapobj<gid-1>.png", z 1500 - y.
    virtual void addObject();
    // Guard posts from "Main" (`places`) and foe places from "Unmain"
    // (`foePlaces`), each in row order from the top.
    void addOpen();

    // True when `point` lies within `radius` of `touchStart` (the radius counts).
    bool checkPress(eng::Vec2 point, int radius) const;
    // True when a rival (unitKind 2) of `heroUnits` has `mapPoint` in its box;
    // every unit looked at becomes `pickedUnit`.
    bool checkHero(eng::Vec2 mapPoint);
    // The first guard post with that id; null when none.
    MapObject* getPlaceById(int id) const;

    // One-shot effect at `pos`, removed when its movement completes:
    // entrance (1), level-up (3) or death (anything else).
    void addSkill(int kind, eng::Vec2 pos);
    // One-shot hit effect of a shot's art type at `pos`, over the units.
    void addHeroSkill(int artType, eng::Vec2 pos);
    static const char* skillArmature(int kind);
    static const char* hitArmature(int artType);

    // A sprite of the frame, tagged and placed; the caller adds it.
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);
    // Runs the frames "<base>1.png" .. "<base><count>.png", 0.2 s each, on
    // `sprite` after stopping its actions: for ever when `loop`, else once
    // and then `done`.
    void playerRun(const std::string& base, int count, eng::Sprite* sprite, bool loop, eng::NodeFn done);
    // Unit armatures: a completed movement gives way to movement 0 again.
    static void onMovementEvent(eng::Armature* armature, eng::MovementEvent type, const std::string& name);
    // Effect armatures: removed from their parent when the movement completes.
    static void onMovementEventSkill(eng::Armature* armature, eng::MovementEvent type, const std::string& name);

    // The name-id pool: 1-based indexes into the player's opponent names.
    void addNameId();
    // A free id drawn uniformly and taken out of the pool; 0 (no name) when
    // the pool is empty.
    int getNameId();
    void setNameId(int id);

    // ---- the units ------------------------------------------------------------------
    // The character at `pos`, appended to `heroUnits`; `bonusItem` may be null.
    MonterObject* addHero(DataObject* data, HeroObject* mainHero, ItemObject* bonusItem, eng::Vec2 pos);
    // A team hero on the guard post whose id is its `status`; null, placing
    // nothing, without such a post or catalogue entry. `flag` is not used.
    MonterObject* addHeroEp2(HeroObject* hero, bool flag, ItemObject* bonusItem);
    // A prepared foe at a random foe place, appended to `foeUnits`; null,
    // placing nothing, without a foe place or catalogue entry.
    MonterObject* addMonterEp(MonterObject* foe);
    // Take a unit off the field: body, node and list entry. Removing the main
    // unit hands `mainUnit` to the first remaining hero-side unit (reported as
    // action 77 with the index of the owned hero whose status matches its
    // kind), or sets it to null when none is left.
    void removeHeroEp(MonterObject* unit);
    void removeMonterEp(MonterObject* unit);
    // Returns the unit's name id to the pool (nothing for a unit without one).
    void setHeroEpId(MonterObject* unit);

    // Movement: the velocity is set to zero, then an impulse is applied at the
    // body's centre. Towards another unit (0.2, also "walk" and a move timer),
    // towards a point (0.2; afterwards targetX is the point's x), or along the
    // pad's angle (0.3; radians, 0 right, clockwise on screen). `stop` only
    // zeroes the velocity.
    virtual void monterMoveToEp(MonterObject* unit, MonterObject* target, bool stop);
    void heroMoveTo(MonterObject* unit, eng::Vec2 point, bool stop);
    void heroMoveAngle(MonterObject* unit, float angle);
    // 2 "attack1", 1 "walk", anything else "breath".
    void heroAniByIndex(MonterObject* unit, int index);
    static const char* movementFor(int index);

    // Caps of a placed unit: defences at most 400, range at least 90,
    // critical rate at most 300, attack speed at most 150.
    static void capStats(MonterObject& unit);
    // The wing armature for a VIP level; null below 3.
    static const char* wingFor(int vipLevel);
    // Puts the wing of a VIP level behind a unit's armature (none below 3).
    static void addWing(eng::Armature& armature, int vipLevel);

    PlayerClass* player = nullptr;
    ActionDelegate* delegate = nullptr;
    std::vector<int> nameIds;
    std::string textBuffer;
    int cameraX = 0;
    int cameraY = 0;
    int maxX = 0;
    int maxY = 0;
    int minX = 0;
    int minY = 0;
    eng::Vec2 lastTouch;
    eng::Vec2 touchStart;
    eng::Ptr<eng::Sprite> container;  // under the scene; held here too, so the field may outlive the tree
    eng::TileMap* tiledMap = nullptr;  // child of the container
    std::unique_ptr<b2World> physics;
    eng::RefList<MapObject> places;
    eng::RefList<MapObject> foePlaces;
    MonterObject* pickedUnit = nullptr;  // a member of heroUnits or null
    MonterObject* mainUnit = nullptr;    // a member of heroUnits or null; check before use
    eng::RefList<MonterObject> heroUnits;
    eng::RefList<MonterObject> foeUnits;

protected:
    // The unit's dynamic circle body at its node position.
    void makeBody(MonterObject& unit);
    void dropBody(MonterObject& unit);
    // Frame, box, anchor and scale of a unit or a tile object.
    eng::Ptr<MonterObject> newUnit(const std::string& frame, eng::Vec2 pos, bool foe);
    eng::Armature* attachArmature(MonterObject& unit, const std::string& name, eng::Vec2 at);
    void addHitBar(MonterObject& unit);
    void addStats(MonterObject& unit, const HeroObject& hero, const ItemObject* bonusItem);
    void addRank(MonterObject& unit, eng::Node* bar, eng::Node* label);
    // Effect and badge of ranking place `rank` (1-based); bar and label move aside.
    void showRank(MonterObject& unit, int rank, eng::Node* bar, eng::Node* label);
    void addEffect(const std::string& armature, eng::Vec2 pos, int z, bool anchored);
    void impulse(MonterObject& unit, float ix, float iy);
    static void halt(MonterObject& unit);
    static void face(MonterObject& unit, bool right, float size);
};
