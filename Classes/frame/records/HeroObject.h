#pragma once
#include <cstdint>
#include <string>

#include "engine/Sprite.h"

// A hero the character owns.
class HeroObject : public eng::Sprite {
public:
    static eng::Ptr<HeroObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    std::string className() const override { return "HeroObject"; }

    int id = 0;  // catalogue id
    int lc = 0;
    int lv = 0;
    int exp = 0;
    int addition = 0;
    int hoid = 0;  // unique among the owned heroes
    int count = 0;
    int status = 0;
    int hontuong = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0, upc8 = 0;
    int km1 = 0, km2 = 0, km3 = 0, km4 = 0;      // potential points spent
    int skc1 = 0, skc2 = 0, skc3 = 0, skc4 = 0;  // skill levels
    uint32_t timerice = 0;
    uint32_t timewater = 0;
};
