#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

// A hero of the catalogue; entry k of the catalogue has id k + 1.
class HeroObjectOpen : public eng::Sprite {
public:
    static constexpr std::size_t kNameCap = 45;
    static constexpr std::size_t kAnameCap = 70;

    static eng::Ptr<HeroObjectOpen> create();
    bool init() override;
    virtual void setPro(const std::string& frameName, int x, int y);
    void setName(std::string_view text);
    void setAname(std::string_view text);
    std::string className() const override { return "HeroObjectOpen"; }

    int lc = 0;
    int id = 0;
    std::string name;
    std::string aname;  // armature name
    int star = 0;
    int type = 0;
    int price = 0;
    int priceom = 0;
    int priceog = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0, upc8 = 0;
    int km1 = 0, km2 = 0, km3 = 0, km4 = 0;  // skill ids
};
