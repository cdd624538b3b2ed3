#pragma once
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

class ActionDelegate;

// One cell of a ListApp, or a free-standing panel: a frame, three numbers and
// a text for the owner, and an optional button that reports
// actionDelegate(actionCode, value).
class AppObject : public eng::Sprite {
public:
    static constexpr int kMenuTag = 2;
    static constexpr int kMenuZ = 5;

    static eng::Ptr<AppObject> create();
    bool init() override;

    // Shows the frame; (x, y) is the cell's lower-left corner.
    virtual void setPro(const std::string& frame, int x, int y);
    void setDelegate(ActionDelegate* d, int code);
    // The button of the cell, in a menu (tag 2, z-order 5); labelled with the
    // delegate's text `textId` when it is above 0, at scale 0.8 or smaller when
    // that is needed to stay within the button's face. Owners pass `active` as `enabled`.
    void addButton(const std::string& normalFrame, const std::string& disabledFrame, int textId, int x, int y,
                   bool enabled);
    void menuButtonCallback(eng::Node* sender);
    // Switches the button, only while `active` is set and there is a button.
    void setEnable(bool on);
    // Gives the button that disabled image and disables it; `active` stays.
    void setDisable(const std::string& frame);
    void setButtonScale(float s);
    void scaleButton(float s);

    std::string className() const override { return "AppObject"; }

    eng::Ptr<eng::MenuItem> button;
    int value = 0;     // reported by a list touch and by the button
    int subValue = 0;  // kept for the owner
    int amount = 0;    // kept for the owner
    std::string text;  // kept for the owner
    bool active = false;
    int actionCode = 0;
    eng::Ptr<eng::Sprite> icon;          // attached by the owner
    ActionDelegate* delegate = nullptr;  // not owned
};
