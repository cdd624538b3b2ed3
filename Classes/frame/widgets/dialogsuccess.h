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
    static constexpr eng::Vec2 kPlace{400, 350};  // where the panel slides to
    // Over a battle's result: right of its title and its chests, above its button.
    static constexpr eng::Vec2 kBesideResult{600, 240};

    static eng::Ptr<dialogsuccess> create();
    bool init() override;
    ~dialogsuccess() override;

    // Stores the player; shows the banner advertisement while they are on.
    void setPlayer(PlayerClass* p) override;
    // `to`: where the panel slides to.
    void setDialog(int code, const std::string& line1, const std::string& line2, eng::Vec2 to = kPlace);

    std::string className() const override { return "dialogsuccess"; }

private:
    popup::Panel panel_;
};
