#pragma once
#include <string>
#include <vector>

#include "frame/ScreenFixture.h"


// The ranking screen and the opponent view; the city and the team screen are probes.
class RankScreenTest : public ScreenTest {
protected:
    std::vector<int> probes() const override { return {models::kCity, models::kTeam}; }

    // Replaces the ranking with entries of these names; entry i has id i + 1
    // unless its name is "me" (the player's own entry, id -1).
    void rankEntries(const std::vector<std::string>& names) {
        player().rankEntries.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            eng::Ptr<RankObject> e = RankObject::create();
            e->id = names[i] == "me" ? -1 : static_cast<int>(i) + 1;
            e->setName(names[i]);
            e->type = 1;
            e->lv = 20 + static_cast<int>(i);
            e->exp = 100;
            player().rankEntries.push(e.get());
        }
    }

    // The first catalogue item of that star (and an equipment type).
    int itemOfStar(int star) const {
        for (ItemObjectOpen* it : player().itemCatalogue)
            if (it->star == star && it->type >= 1 && it->type <= 6) return it->id;
        ADD_FAILURE() << "no item of star " << star;
        return 0;
    }
};
