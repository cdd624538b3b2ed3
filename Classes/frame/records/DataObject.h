/*
 * Keeps a save slot's values in public fields that start at zero, false or empty, and is itself a
 * sprite that setPro gives a frame and a position. Other code can write the fields directly; only
 * name and role have setters, which apply the length caps.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// One save slot's character: a row of the save-slot file.
class DataObject : public eng::Sprite {
public:
    // Applied by setName only; a direct assignment to name goes round it.
    static constexpr std::size_t kNameCap = 30;
    static constexpr std::size_t kRoleCap = 60;

    static eng::Ptr<DataObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    void setRole(std::string_view text);
    std::string className() const override { return "DataObject"; }

    int id = 0;
    int map = 0;
    int __x = 0;
    int __y = 0;
    int hoa = 0;
    int lc = 0;
    std::string name;
    std::string role;  // armature of the character; not stored in the file
    int lv = 0;
    int exp = 0;
    int lvplay = 0;
    int money = 0;
    int gold = 0;
    int win = 0;
    int lost = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0, upc8 = 0;
    int km1 = 0, km2 = 0, km3 = 0, km4 = 0;
    int skc1 = 0, skc2 = 0, skc3 = 0, skc4 = 0;
    int vip = 0;
    int vip1 = 0, vip2 = 0, vip3 = 0, vip4 = 0;
    int it1 = 0, it2 = 0, it3 = 0, it4 = 0, it5 = 0, it6 = 0;
    int countnapvl = 0;
    bool isgiftnap = false;
    // These four are unsigned: subtracting a later value from an earlier one wraps to a huge
    // number instead of going negative.
    uint32_t timesummond1 = 0;
    uint32_t timesummond2 = 0;
    uint32_t timephoban = 0;
    uint32_t timerank = 0;
};
