#pragma once
#include <functional>
#include <vector>

#include "engine/Node.h"

namespace eng {

enum class Key : int { Back = 6 };

// A window-sized, corner-positioned node with anchor (0.5, 0.5) that can
// listen to touch sets and key releases.
class Layer : public Node {
public:
    static Ptr<Layer> create();
    bool init() override;

    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool touchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool keypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchesBegan(const std::vector<Touch>&) {}
    virtual void onTouchesMoved(const std::vector<Touch>&) {}
    virtual void onTouchesEnded(const std::vector<Touch>&) {}
    virtual void onTouchesCancelled(const std::vector<Touch>&) {}
    virtual void onKeyReleased(int /*keyCode*/) {}

    std::string className() const override { return "Layer"; }

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

// A layer that shows nothing and hears only key releases, for a popup that is
// no layer itself: the popup adds one as its child and answers the back key
// through `onRelease`. It listens from its creation on.
class KeyListener : public Layer {
public:
    static Ptr<KeyListener> create(std::function<void(int keyCode)> onRelease);
    void onKeyReleased(int keyCode) override {
        if (onRelease_) onRelease_(keyCode);
    }
    std::string className() const override { return "KeyListener"; }

private:
    std::function<void(int)> onRelease_;
};

class Scene : public Node {
public:
    static Ptr<Scene> create();
    bool init() override;
    std::string className() const override { return "Scene"; }
};

}  // namespace eng
