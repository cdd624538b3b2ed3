#pragma once
#include <string>

#include "engine/Sprite.h"

namespace eng { class Armature; }

// One shot of a battle.
class FireObject : public eng::Sprite {
public:
    static eng::Ptr<FireObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    std::string className() const override { return "FireObject"; }

    int fireType = 0;
    int damage = 0;
    int life = 0;  // frames left
    eng::Armature* armature = nullptr;  // a child of the shot
    float vx = 0;
    float vy = 0;
    bool returns = false;
    bool spent = false;
    bool byPlayer = false;
    bool hitsHero = false;
};
