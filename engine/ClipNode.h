#pragma once
#include "engine/Node.h"

namespace eng {

// Draws its children only where the stencil is: inside its picture where its
// alpha is above the threshold (0..1; at 1 or more no alpha test, the whole
// box), or outside it when inverted. Touches reach the children inside the
// stencil's box. The stencil is not a child: it is placed in the clip node's
// own space, and moving or scaling it moves the visible window.
class ClipNode : public Node {
public:
    static Ptr<ClipNode> create(Ptr<Node> stencil = nullptr);
    Node* stencil() const { return stencil_.get(); }
    void setStencil(Ptr<Node> s);
    void setInverted(bool on) { inverted_ = on; }
    bool inverted() const { return inverted_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float alphaThreshold() const { return alphaThreshold_; }

    // True when the picture, not only the box, decides what shows.
    bool clipsByPicture() const { return stencil_ && (inverted_ || alphaThreshold_ < 1); }

    bool clipRectWorld(Rect& out) const override;
    std::string className() const override { return "ClipNode"; }

protected:
    // The stencil's actions and timers run while the clip node is in the scene.
    void onEnter() override;
    void onExit() override;
    void onCleanup() override;

private:
    Ptr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace eng
