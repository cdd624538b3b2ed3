#pragma once
#include "bases/home/homedragon.h"
#include "frame/control/Models.h"

// The pre-battle team screen (model 12): the dragon home with a fight
// button, the level's rewards for a campaign fight and two tips. The fight
// button lowers the curtain; its steps 0..5 save data, heroes and items (step
// 4) and add the battle (step 5). Close leads to the city.
class team : public homedragon {
public:
    static constexpr int kFightText = 35;

    static eng::Ptr<team> create();
    bool init() override;

    void setPlayer(PlayerClass* p) override;
    void menuFightCallback(eng::Node* sender);
    void menuPlayBegin() override;
    void menuPlayLoad(int step) override;
    void addQuestItem(int tag, int itemId, int x, int y);
    std::string className() const override { return "team"; }

    eng::MenuItem* fightButton = nullptr;  // child of the menu

protected:
    void addFightItem(eng::Menu* menu) override;
    void addExtras() override;
};
