#include "engine/ClipNode.h"

namespace eng {

Ptr<ClipNode> ClipNode::create(Ptr<Node> stencil) {
    Ptr<ClipNode> c = createNode<ClipNode>();
    c->setStencil(std::move(stencil));
    return c;
}

void ClipNode::setStencil(Ptr<Node> s) {
    if (stencil_ && stencil_->parent() == nullptr) setRunningOf(stencil_, false);
    stencil_ = std::move(s);
    if (stencil_ && running()) setRunningOf(stencil_, true);
}

void ClipNode::onEnter() { setRunningOf(stencil_, true); }

void ClipNode::onExit() {
    // A stencil that is also a child leaves with the other children.
    if (stencil_ && stencil_->parent() == nullptr) setRunningOf(stencil_, false);
}

void ClipNode::onCleanup() {
    if (stencil_ && stencil_->parent() == nullptr) stencil_->cleanup();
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
