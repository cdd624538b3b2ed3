/*
 * Holds a catalogue item's numbers in public fields. CatalogueRules::deriveItem reads id, type,
 * star and bonus and from them sets lc, price and, depending on type, stats and the other two
 * prices.
 */
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// An item of the catalogue; entry k of the catalogue has id k + 1.
class ItemObjectOpen : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 100;

    static eng::Ptr<ItemObjectOpen> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    std::string className() const override { return "ItemObjectOpen"; }

    int lc = 0;
    // Values 1, 2 and 3 select a boost in deriveItem; others add nothing.
    int bonus = 0;
    int id = 0;
    std::string name;
    int type = 0;
    int star = 0;
    int priceom = 0;
    int priceog = 0;
    int price = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0, upc8 = 0;
};
