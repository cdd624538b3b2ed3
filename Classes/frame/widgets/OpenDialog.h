#pragma once
#include <string>

#include "engine/Sprite.h"
#include "frame/widgets/PopupPanel.h"

class ActionDelegate;
class PlayerClass;

// The confirm popup a screen adds as its own child. OK answers
// (okCode, okValue) at once; close slides out and then answers (okCode, 0).
// It never removes itself: the owner removes it and enables itself again.
class OpenDialog : public eng::Sprite {
public:
    static eng::Ptr<OpenDialog> create();
    bool init() override;
    ~OpenDialog() override;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    // Stores the player; shows the banner advertisement while they are on.
    void setPlayer(PlayerClass* p);
    void setOpenDialog(int okCode, int okValue, const std::string& line1, const std::string& line2,
                       int buttonTextId);
    void menuOkCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    std::string className() const override { return "OpenDialog"; }

    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // not owned
    int okCode = 0;
    int okValue = 0;

private:
    popup::Panel panel_;
};
