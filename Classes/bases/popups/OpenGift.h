#pragma once
#include <string>

#include "bases/popups/SpringPanel.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

class ActionDelegate;
class ItemObject;
class PlayerClass;

// The gift egg found on the hunting map: opened once for a random reward,
// a little gold or one more unit of the owned gem with catalogue id 41. The
// reward answers the owner (335, kOpened) as soon as it is in the character
// and the items (in memory only), so the owner spends the egg with it; the
// close item answers (335, kClosed), opened or not, and the owner removes the
// popup (tag 335).
class OpenGift : public eng::Sprite {
public:
    static constexpr int kAnswerCode = 335;
    static constexpr int kClosed = 0;
    static constexpr int kOpened = 1;
    static constexpr int kGemId = 41;
    static constexpr int kPictureTag = 49;
    static constexpr int kSpinnerTag = 48;
    static constexpr int kRewardLabelTag = 50;

    static eng::Ptr<OpenGift> create();
    bool init() override;

    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    // Only the title; openGift builds the rest.
    void setPlayer(PlayerClass* p);
    // The egg and its buttons; the kind is not used.
    void openGift(int kind);
    void setEnable(bool on);
    void menuNap2Callback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    void openfinish(eng::Node* egg);
    void movefinish(eng::Node* node);
    void closefinish(eng::Node* panel);
    // The first owned item of that catalogue id; null when none.
    ItemObject* getItemById(int id) const;
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);

    std::string className() const override { return "OpenGift"; }

    spring::Parts parts;
    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // the owner; not owned
    std::string textBuffer;
    eng::MenuItem* openItem = nullptr;   // child of the panel's menu

private:
    std::string text(int id) const;
    int drawGold();
};
