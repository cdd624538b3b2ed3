#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// A quest of the character.
class QuestObject : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 50;

    static eng::Ptr<QuestObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    std::string className() const override { return "QuestObject"; }

    int id = 0;
    std::string name;
    int it1 = 0, it2 = 0, it3 = 0;  // reward item ids
    int gold = 0;
    int itc1 = 0, itc2 = 0, itc3 = 0;  // reward counts
    bool isok = false;   // done
    bool isget = false;  // reward taken
};
