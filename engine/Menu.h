#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {

// A button. Its images are children at its lower-left corner; the content
// size is the normal image's. Shown: the disabled image while disabled (when
// it has one), the selected image while pressed (when it has one), else the
// normal image. Any node can be the normal image. A button without a
// selected image shows its press by darkening the normal image's colour
// (kPressedShade of each channel) until it is released.
class MenuItem : public Node {
public:
    static constexpr float kPressedShade = 0.6f;
    static Ptr<MenuItem> create(Ptr<Node> normal = nullptr, Ptr<Node> selected = nullptr,
                                Ptr<Node> disabled = nullptr, NodeFn onPress = {});
    // "" for no image.
    static Ptr<MenuItem> fromFrames(const std::string& normal, const std::string& selected,
                                    const std::string& disabled, NodeFn onPress = {});
    bool init() override;

    void setNormalImage(Ptr<Node> n);
    void setSelectedImage(Ptr<Node> n);
    void setDisabledImage(Ptr<Node> n);
    Node* normalImage() const { return normal_.get(); }
    Node* selectedImage() const { return selected_.get(); }
    Node* disabledImage() const { return disabled_.get(); }
    Node* shownImage() const;

    void setCallback(NodeFn fn) { onPress_ = std::move(fn); }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    void setHighlighted(bool on);
    bool highlighted() const { return highlighted_; }
    // Fires the call-back as a completed tap would (nothing while disabled).
    void activate();

    std::string className() const override { return "MenuItem"; }

private:
    void refresh();
    void replace(Ptr<Node>& slot, Ptr<Node> n);
    Ptr<Node> normal_, selected_, disabled_;
    Rgb normalColour_;        // the normal image's own colour while it is darkened
    bool darkened_ = false;
    NodeFn onPress_;
    bool enabled_ = true;
    bool highlighted_ = false;
};

// The container of buttons. It takes a touch that begins on an enabled,
// visible item (front-most first) while it is enabled; the item fires when
// the touch is released over it.
class Menu : public Node {
public:
    static Ptr<Menu> create();
    bool init() override;
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    MenuItem* pressedItem() const { return pressed_.get(); }

    bool claimsTouches() const override { return enabled_; }
    bool touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void touchCancelled(const Touch& t) override;
    std::string className() const override { return "Menu"; }

private:
    MenuItem* itemAt(Vec2 world) const;
    Ptr<MenuItem> pressed_;
    bool enabled_ = true;
};

}  // namespace eng
