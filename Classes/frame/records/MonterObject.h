#pragma once
#include <string>

#include "engine/Sprite.h"

class b2Body;
namespace eng { class Armature; }

// One actor on a map: the character, a line-up hero, a foe, a rival, a city
// walker, a dragon or a food item. Its owners give the fields their meaning.
class MonterObject : public eng::Sprite {
public:
    static eng::Ptr<MonterObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    std::string className() const override { return "MonterObject"; }

    int typeId = 0;
    int hoid = 0;
    int lv = 0;
    int unitKind = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0, upc8 = 0;
    float angle = 0;
    float targetX = 0;
    float targetY = 0;
    eng::Armature* armature = nullptr;  // a child of the unit once placed
    b2Body* body = nullptr;             // owned by the field that made it
    bool marked = false;
    int wait = 0;
    bool moving = false;
    int moveTimer = 0;
    int powerBonus = 0;
    int powerTimer = 0;
    int hp = 0;
    int nameId = 0;
    int buffType = 0;
    int buffValue = 0;
    int buffTimer = 0;
    int lifetime = 0;
    bool hostile = false;
};
