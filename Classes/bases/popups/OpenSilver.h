#pragma once
#include <string>

#include "bases/popups/SpringPanel.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

class ActionDelegate;
class PlayerClass;

// The gold exchange: money ("xu") into gold at three fixed rates, one
// exchange per opening. Answers the owner (333, gold gained) after an
// exchange, (333, 0) when closed (the close item or Back) and (200, 1) for the top-up shortcut; the
// owner removes it (tag 333). It changes the character in memory only.
class OpenSilver : public eng::Sprite {
public:
    static constexpr int kAnswerCode = 333;
    static constexpr int kTopUpCode = 200;
    static constexpr int kHintTag = 70;
    static constexpr int kGoldCap = 999999;     // above it no option can be exchanged
    static constexpr int kPlentyOfGold = 9999;  // above it after an exchange, the hint says so

    struct Option {
        int price;  // money paid
        int gold;   // gold gained
        int rateText;
        eng::Vec2 at;
        int iconTag;
        int rateTag;
        float rateY;
    };
    static const Option kOptions[3];

    static eng::Ptr<OpenSilver> create();
    bool init() override;

    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    void setPlayer(PlayerClass* p);
    void openList();
    void setEnable(bool on);
    // k is 1..3.
    void chooseOption(int k);
    void menuOpenSilver1Callback(eng::Node*) { chooseOption(1); }
    void menuOpenSilver2Callback(eng::Node*) { chooseOption(2); }
    void menuOpenSilver3Callback(eng::Node*) { chooseOption(3); }
    void menuNap1Callback(eng::Node* sender);
    void menuNap2Callback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    void movefinish(eng::Node* node);
    void closefinish(eng::Node* panel);
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);

    std::string className() const override { return "OpenSilver"; }

    int chosen = 0;  // 0 none, 1..3
    spring::Parts parts;
    std::string textBuffer;
    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // the owner; not owned
    eng::MenuItem* exchangeItem = nullptr;  // children of the panel's menu
    eng::MenuItem* optionItems[3] = {};
    eng::MenuItem* topUpItem = nullptr;

private:
    std::string text(int id) const;
    void showHint(int textId, eng::Rgb colour);
};
