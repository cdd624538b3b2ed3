#pragma once
#include <string>

#include "engine/Armature.h"
#include "engine/Sprite.h"

class ActionDelegate;
class PlayerClass;

// What the two talk bubbles share: the bubble frame at the top of a map
// screen, an icon, a name, a level line, the emblem and the talk and close
// buttons. The talk button answers the owner (answerCode, answerValue), the
// close button (answerCode, 0); the owner removes the bubble.
class TalkBubble : public eng::Sprite {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kNameTag = 1;
    static constexpr int kLevelTag = 2;
    static constexpr int kMenuTag = 2;

    bool init() override;

    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    // Stores the player and shows the bubble at (400, 380) of the owner.
    void setPlayer(PlayerClass* p);
    void menuOkCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // the owner; not owned
    std::string scratch;                 // icon frame name and level line
    int answerCode = 0;
    int answerValue = 0;

protected:
    // The common layout; `level` is the finished level line.
    void build(int code, int value, const std::string& iconFrame, const std::string& name, const std::string& level,
               const std::string& talkFrame);
    std::string text(int id) const;

    eng::Ptr<eng::Sprite> icon_;
};
