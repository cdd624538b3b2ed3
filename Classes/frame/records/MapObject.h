#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

class b2Body;
class b2World;

// An object standing on a map: a decor tile, a guard post, an attack point,
// a gift egg, a food item.
class MapObject : public eng::Sprite {
public:
    static eng::Ptr<MapObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    // Makes a circle body for the object in `world` (position and radius in
    // pixels). Nothing happens without a world or with a scale of 0 or less.
    void setPhysic(b2World* world, eng::Vec2 position, float radius, float pixelsPerMetre, bool isStatic);
    // Shows another frame on the icon; nothing when there is no icon.
    void setIcon(const std::string& frameName);
    std::string className() const override { return "MapObject"; }

    int objectId = 0;
    int objectNumber = 0;
    int closed = 0;
    eng::Sprite* icon = nullptr;  // a child of the object
    b2Body* body = nullptr;       // owned by the world it was made in
};
