#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// An entry of the ranking; id -1 is the player's own entry.
class RankObject : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 50;

    static eng::Ptr<RankObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    std::string className() const override { return "RankObject"; }

    int id = 0;
    int type = 0;  // class: character id of the avatar
    std::string name;
    int vip = 0;
    int hoathan = 0;
    int lv = 0;
    int exp = 0;
    int lc = 0;
    int win = 0;
    int lost = 0;
    int it1 = 0, it2 = 0, it3 = 0, it4 = 0, it5 = 0, it6 = 0;  // worn item ids by type 1..6
    int itad1 = 0, itad2 = 0, itad3 = 0, itad4 = 0, itad5 = 0, itad6 = 0;  // their forge levels
    int ho1 = 0, ho2 = 0, ho3 = 0, ho4 = 0, ho5 = 0;            // team hero ids
    int host1 = 0, host2 = 0, host3 = 0, host4 = 0, host5 = 0;  // their grid cells 1..9
};
