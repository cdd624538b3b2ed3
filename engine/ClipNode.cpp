#include "engine/ClipNode.h"

namespace eng {

Ptr<ClipNode> ClipNode::create(Ptr<Node> stencil) {
    Ptr<ClipNode> c = createNode<ClipNode>();
    c->stencil_ = std::move(stencil);
    return c;
}

bool ClipNode::clipRectWorld(Rect& out) const {
    if (!stencil_ || inverted_) return false;
    // The stencil lives in this node's space.
    Affine t = worldTransform() * stencil_->localTransform();
    Size s = stencil_->contentSize();
    out = t.applyRect({0, 0, s.w, s.h});
    return true;
}

}  // namespace eng
