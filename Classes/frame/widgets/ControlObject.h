#pragma once
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

// A button with a normal and a selected image, an icon and three numbers for
// its owner: grid cells, equipment slots, tabs and map buttons. Its press
// handler receives the button itself.
class ControlObject : public eng::MenuItem {
public:
    using Callback = std::function<void(ControlObject* sender)>;

    static eng::Ptr<ControlObject> create();
    bool init() override;

    // Tag, new normal and selected images, press handler and position.
    // `target` is not used.
    virtual void setPro(int tag, const std::string& normalFrame, const std::string& selectedFrame,
                        const void* target, Callback callback, int x, int y);
    // Show another frame in the normal or the selected image.
    virtual void setNormal(const std::string& frame);
    virtual void setSelected(const std::string& frame);
    // Shows another frame in `icon`, which the owner attached before.
    virtual void setIcon(const std::string& frame);

    std::string className() const override { return "ControlObject"; }

    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    bool flag1 = false;
    bool flag2 = false;
    eng::Ptr<eng::Sprite> icon;    // attached by the owner
    eng::Ptr<eng::Sprite> overlay; // attached by the owner
    eng::Ptr<eng::Label> label;    // attached by the owner
};
