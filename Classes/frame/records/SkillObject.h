#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// A skill of the catalogue; entry k of the catalogue has id k + 1.
class SkillObject : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 50;
    static constexpr std::size_t kDesCap = 150;

    static eng::Ptr<SkillObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    void setDes(std::string_view text);
    std::string className() const override { return "SkillObject"; }

    int id = 0;
    std::string name;
    std::string des;
    int type = 0;  // 1 shot skill, 2 timed buff
    int typedes = 0;
    int money = 0;
    int gold = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0;
    int mana = 0;
    int timer = 0;
};
