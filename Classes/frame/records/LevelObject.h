#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// A campaign level of the character.
class LevelObject : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 40;

    static eng::Ptr<LevelObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    std::string className() const override { return "LevelObject"; }

    int id = 0;
    int mid = 0;  // attack point reached
    int midg = 0;
    std::string name;
    int lvr = 0;  // level needed to enter
    uint32_t timegift = 0;
    int xgift = 0;
    int ygift = 0;
    int it1 = 0, it2 = 0, it3 = 0, it4 = 0, it5 = 0;  // reward item ids
};
