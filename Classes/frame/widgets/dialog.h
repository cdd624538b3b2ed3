#pragma once
#include <string>

#include "frame/control/GameLayer.h"
#include "frame/widgets/PopupPanel.h"

// The message box of the controller (tag 100, z-order 100): a fixed title,
// two lines and a close button; the close button and the Back key close it.
class dialog : public GameLayer {
public:
    static eng::Ptr<dialog> create();
    bool init() override;
    ~dialog() override;

    // Stores the player; shows the banner advertisement while they are on.
    void setPlayer(PlayerClass* p) override;
    // Builds and opens the box; the integer is not used.
    void setDialog(int kind, const std::string& line1, const std::string& line2);
    // Close button and Back key: slides out, then asks the controller to remove it.
    void menuCloseCallback(eng::Node* sender);

    void onKeyReleased(int keyCode) override;
    std::string className() const override { return "dialog"; }

private:
    popup::Panel panel_;
};
