#pragma once
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "frame/records/MonterObject.h"

class ActionDelegate;
class DataObject;
class PlayerClass;
class b2World;
namespace eng { class TileMap; }

// The walkable field of the city: a plain object that the city screen creates,
// owns and drives. It loads the city's tiled map into a holder node that the
// camera moves, walls a zero-gravity physics world in along the map's edges,
// places the service characters (layer "Main", service kind = gid - 1) and the
// decor (layer "Object", frame "mapobj<gid - 1>.png"), and makes the player's
// actor and the walkers. It has no per-frame code: the screen steps the world,
// syncs the actors and moves the camera.
//
// Call order: constructor, iniMap, setDelegate, setPlayer, physicWorld,
// addOpen, addObject; later addHero and addHeroEp. The field must be destroyed
// before its holder's parent (the screen) lets the holder go; it owns the
// world, and every actor body lives in it.
//
// Coordinates are the holder's own: origin at the map's lower-left corner,
// W x H the map's size in pixels; 32 pixels make one metre.
//
// Walker names come from a pool of name ids (1-based indexes into the
// opponent-name list), so no two walkers show one name. With an empty pool
// (no opponent names loaded) no walker is made.
class MapClass {
public:
    static constexpr float kPixelsPerMetre = 32;
    static constexpr int kTileSize = 50;
    static constexpr int kMapTag = 1111;
    static constexpr int kNameLabelTag = 88;
    static constexpr float kBodyRadius = 0.15625f;  // metres: 5 pixels
    static constexpr float kWalkImpulse = 0.2f;
    static constexpr float kPadImpulse = 0.3f;
    static constexpr float kRankedShare = 0.35f;    // walkers named after a ranking entry on purpose

    MapClass();
    ~MapClass();
    MapClass(const MapClass&) = delete;
    MapClass& operator=(const MapClass&) = delete;

    void setDelegate(ActionDelegate* screen) { ownerScreen = screen; }
    // Stores the player and fills the name pool.
    void setPlayer(PlayerClass* p);

    // With `withBg` the holder is the sprite of `bgFrame` at (400, 240); else
    // an empty sprite of the map's size centred on the 800 x 480 screen.
    void iniMap(eng::Node* parent, const std::string& bgFrame, const std::string& tmxFile, bool withBg);
    // The world, its four edge walls on whole metres and the camera limits.
    void physicWorld(bool unused = false);
    void addOpen();
    void addObject();
    // The player's actor at pos; kept in no list (the screen keeps it).
    MonterObject* addHero(DataObject* data, eng::Vec2 pos);
    // A walker of character class cls (1..number of characters) at pos,
    // appended to `walkers`; null when the name pool is empty.
    MonterObject* addHeroEp(int cls, eng::Vec2 pos);
    // Gives the walker's name back to the pool and takes the walker off the
    // map, its body out of the world and it out of `walkers`.
    void removeHeroEp(MonterObject* walker);

    void addNameId();
    // Takes a random id out of the pool; 0 when the pool is empty.
    int getNameId();
    void setNameId(int id);
    // The opponent name of a name id; "" when the id names none.
    std::string opponentName(int nameId) const;

    // Walks toward target (impulse 0.2 after the velocity is zeroed), or stops.
    void heroMoveTo(MonterObject* actor, eng::Vec2 target, bool stop);
    // Walks along the angle (radians, y up; impulse 0.3).
    void heroMoveAngle(MonterObject* actor, float angle);
    // 2 "attack1", 1 "walk", anything else "breath".
    void heroAniByIndex(MonterObject* actor, int index);
    // Kind 1: the arrival effect, removed when it has played. Other kinds: nothing.
    void addSkill(int kind, eng::Vec2 pos);
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);
    void playerRun(const std::string& prefix, int count, eng::Sprite* sprite, bool loop, eng::NodeFn done);
    static void onMovementEvent(eng::Armature* armature, eng::MovementEvent type, const std::string& movement);
    static void onMovementEventSkill(eng::Armature* armature, eng::MovementEvent type, const std::string& movement);

    // Drag-scrolling of the holder (design points).
    void touchBegan(eng::Vec2 p);
    void touchMoved(eng::Vec2 p);
    void touchEnded(eng::Vec2 p);
    // True when p lies at most d pixels from where the touch began.
    bool checkPress(eng::Vec2 p, int d) const;
    // Hit tests in holder coordinates; the hit goes to `hitActor`.
    bool checkOpen(eng::Vec2 p);
    bool checkHero(eng::Vec2 p);

    // Where a tile of a layer `layerHeight` tiles high stands (ty from the top).
    static eng::Vec2 tilePosition(int tx, int ty, int layerHeight);
    // The depth of a node standing at height y.
    static int depthAt(float y) { return static_cast<int>(1500 - y); }
    eng::Size mapSize() const;
    // Design point -> holder coordinates.
    eng::Vec2 toHolder(eng::Vec2 design) const;

    PlayerClass* playerRef = nullptr;      // not owned
    ActionDelegate* ownerScreen = nullptr; // not owned
    std::vector<int> nameIds;
    std::string frameName;
    int cameraX = 0, cameraY = 0;
    int cameraMaxX = 0, cameraMaxY = 0, cameraMinX = 0, cameraMinY = 0;
    eng::Vec2 touchLast;
    eng::Vec2 touchStart;
    eng::Sprite* container = nullptr;  // child of the screen; kept alive by `holder_`
    eng::TileMap* mapNode = nullptr;   // child of the container
    b2World* boxWorld = nullptr;       // owned
    eng::RefList<MonterObject> npcs;
    MonterObject* hitActor = nullptr;  // observed
    MonterObject* heroActor = nullptr; // observed; a child of the container
    eng::RefList<MonterObject> walkers;

private:
    void addBody(MonterObject* actor);
    // Aura and badge of a ranked actor; the plate and the label move aside.
    void addBadge(MonterObject* actor, int rank, float badgeY, eng::Node* plate, eng::Node* label);
    eng::Armature* addArmature(MonterObject* actor, const std::string& name, eng::Vec2 at);
    bool hitTest(const eng::RefList<MonterObject>& actors, eng::Vec2 p);

    eng::Ptr<eng::Sprite> holder_;
};
