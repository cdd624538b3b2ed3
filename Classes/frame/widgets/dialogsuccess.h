#pragma once
#include <string>

#include "frame/control/GameLayer.h"
#include "frame/widgets/PopupPanel.h"

// The notice of the controller (tag 300, z-order 500): two lines and an
// animated emblem, with a mail icon for code 1; it removes itself 5 s after
// it has slid in.
class dialogsuccess : public GameLayer {
public:
    static constexpr float kShownSeconds = 5.0f;

    static eng::Ptr<dialogsuccess> create();
    bool init() override;
    ~dialogsuccess() override;

    // Stores the player; shows the banner advertisement while they are on.
    void setPlayer(PlayerClass* p) override;
    void setDialog(int code, const std::string& line1, const std::string& line2);

    std::string className() const override { return "dialogsuccess"; }

private:
    popup::Panel panel_;
};
