#pragma once
#include <string>
#include <vector>

#include "bases/city/MapClass.h"
#include "engine/Ref.h"
#include "frame/records/MapObject.h"

// The field of the hunting map: one campaign level's tiled map in a scrolling
// holder with its attack points (layer "City"), decor ("Object", "Object2"),
// a monster on every open point and up to four gift eggs; no physics, no
// walkers. It also holds the enemy generator (getMonterInfo and the spawn
// slot pool) that the screen uses when a point is attacked.
//
// An attack point is a MapObject with objectId its number, objectNumber its
// 1-based place in `attackPoints`, closed 1 when locked (0 open; before the
// numbering it holds the point's x, the sort key) and its number label as the
// child tag 10. A point monster keeps its boss type in typeId, its level in
// lv and its three minion levels in upc2, upc4, upc6.
class MapClassAttack : public MapClass {
public:
    static constexpr int kNumberTag = 10;
    static constexpr int kMostGifts = 4;

    // As the city's, and also the camera limits of this first map.
    void iniMap(eng::Node* parent, const std::string& bgFrame, const std::string& tmxFile, bool withBg);
    // Replaces the page with another map; the camera limits stay.
    void updateMap(const std::string& tmxFile);
    void addObject();
    void addOpen();
    MonterObject* addHeroEp(int type, int number, eng::Vec2 pos);
    MapObject* addGift(eng::Vec2 pos);
    bool checkOpen(eng::Vec2 p);
    bool checkGift(eng::Vec2 p);
    void removeGift(MapObject* gift);
    void addPoss();
    int getPoss();
    // One enemy unit: its wave in `wait`, its spawn slot in unitKind.
    eng::Ptr<MonterObject> getMonterInfo(int wave, int heroCount, int type, int level, bool boss);

    // Sorts, numbers and locks the points for progress `mid` (taken as at least
    // 1), puts the monsters on the open ones and marks the current point
    // (`hitObject`). A map without points builds no page. `level` is the
    // current level index (`map`).
    void buildPage(int mid, int level, int heroCount);
    // Moves the holder so that the current point is in view.
    void placeCamera();

    std::vector<int> slotPool;
    MapObject* hitObject = nullptr;        // observed
    MonterObject* targetMonster = nullptr; // observed
    eng::RefList<MapObject> attackPoints;
    eng::RefList<MonterObject> monsters;
    eng::RefList<MapObject> gifts;
};
