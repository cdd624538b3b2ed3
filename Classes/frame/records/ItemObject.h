#pragma once
#include <string>

#include "engine/Sprite.h"

// An item the character owns.
class ItemObject : public eng::Sprite {
public:
    static eng::Ptr<ItemObject> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    std::string className() const override { return "ItemObject"; }

    int id = 0;  // catalogue id
    int lc = 0;
    int lv = 0;
    int addition = 0;
    int itid = 0;  // unique among the owned items
    int count = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0, upc8 = 0;
    int hoid = 0;      // hero wearing it; below 1 when not worn
    int indexbag = 0;  // bag cell 0..29; -1 when not in the bag
};
