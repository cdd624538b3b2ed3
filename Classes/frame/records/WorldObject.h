#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// A world of the world mode; its id is its index among the worlds, 0 is home.
class WorldObject : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 30;

    static eng::Ptr<WorldObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    std::string className() const override { return "WorldObject"; }

    int id = 0;
    int type = 0;
    int lvr = 0;
    std::string name;
    uint32_t timetype = 0;  // next day or night change
    int __x = 0;
    int __y = 0;
};
