/*
 * Keeps the scene tree and works out from it where nodes sit, in what order they draw and whether
 * they run. A parent owns its children through counted references, while the child's link back is
 * a plain pointer that must be cleared when the two part. Adding a child, removing one or changing
 * its z marks the cached draw order stale, and the next drawOrder() call sorts it again. Entering
 * or leaving the running scene passes from a node down its subtree. Actions and timers are handed
 * to the managers held by Stage.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Action.h"
#include "engine/Stage.h"

namespace eng {
namespace {
// Shared by all nodes and raised at each addChild(), so a child that is added again draws after
// its siblings of equal z.
unsigned g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Ptr<Node> Node::create() { return createNode<Node>(); }

Node::~Node() {
    Stage& s = Stage::get();
    s.actions().removeAllFor(this);
    s.scheduler().unscheduleAll(this);
    // A child held elsewhere outlives this node and must not point back to it.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this) return;
    // The old parent may hold the last reference, which removeFromParent() drops.
    Ptr<Node> keep(child);
    // Moved without clean-up, so its actions and timers survive the change of parent.
    if (child->parent_) child->removeFromParent(false);
    child->z_ = z;
    if (tag != kNoTag) child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    child->parent_ = this;
    children_.push_back(keep);
    drawOrderStale_ = true;
    if (running_) child->setRunningTree(true);
}

Node* Node::childByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() != child) continue;
        Ptr<Node> keep = children_[i];
        // The exit hook and the clean-up run while parent_ is still set, so they can reach the
        // parent.
        if (child->running_) child->setRunningTree(false);
        if (doCleanup) child->cleanup();
        child->parent_ = nullptr;
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        drawOrderStale_ = true;
        return;
    }
}

void Node::removeChildByTag(int tag, bool doCleanup) { removeChild(childByTag(tag), doCleanup); }

void Node::removeAllChildren(bool doCleanup) {
    std::vector<Ptr<Node>> old;
    // With the list emptied first, hooks that add or remove children here do not disturb the loop.
    old.swap(children_);
    drawOrder_.clear();
    drawOrderStale_ = false;
    for (auto& c : old) {
        if (c->running_) c->setRunningTree(false);
        if (doCleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

// Unless the caller holds a reference, this node may be gone when the call returns.
void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::setLocalZ(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->drawOrderStale_ = true;
}

std::vector<Node*> Node::sortedChildren() const { return drawOrder(); }

const std::vector<Node*>& Node::drawOrder() const {
    if (drawOrderStale_) {
        drawOrder_.clear();
        for (auto& c : children_) drawOrder_.push_back(c.get());
        // Arrival numbers are unique, so a plain sort is stable here.
        std::sort(drawOrder_.begin(), drawOrder_.end(), [](Node* a, Node* b) {
            if (a->z_ != b->z_) return a->z_ < b->z_;
            return a->arrival_ < b->arrival_;
        });
        drawOrderStale_ = false;
    }
    return drawOrder_;
}

// Scales and turns about the anchor, then shifts so that the anchor lands on the pivot. Size 100 x
// 50, anchor (0.5, 0.5), position (200, 100) and scale 2 give ap (50, 25) and off (100, 50), so
// the lower-left corner falls at (100, 50). Corner-positioned, the pivot is (250, 125) and that
// corner falls at (150, 75).
Affine Node::localTransform() const {
    const Vec2 ap{anchor_.x * size_.w, anchor_.y * size_.h};
    // Unturned (most nodes), the sine and cosine of 0 are known.
    const float rad = rotation_ * kPi / 180.0f;
    const float cs = rotation_ == 0 ? 1.0f : std::cos(rad), sn = rotation_ == 0 ? 0.0f : std::sin(rad);
    // Clockwise rotation in a y-up space.
    Affine rs{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0, 0};
    Vec2 pivotInParent = corner_ ? position_ + ap : position_;
    Vec2 off = rs.apply(ap);
    rs.tx = pivotInParent.x - off.x;
    rs.ty = pivotInParent.y - off.y;
    return rs;
}

Affine Node::worldTransform() const {
    Affine t = localTransform();
    // Each ancestor goes on the left, so a point passes through this node's transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Rect Node::boundingBox() const { return localTransform().applyRect({0, 0, size_.w, size_.h}); }
Rect Node::worldBoundingBox() const { return worldTransform().applyRect({0, 0, size_.w, size_.h}); }
Vec2 Node::toWorld(Vec2 local) const { return worldTransform().apply(local); }
Vec2 Node::toLocal(Vec2 world) const { return worldTransform().inverse().apply(world); }

bool Node::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// The search starts at the parent, so a node's own clip rectangle does not count against it.
bool Node::insideAncestorClips(Vec2 world) const {
    for (const Node* p = parent_; p; p = p->parent_) {
        Rect r;
        if (p->clipRectWorld(r) && !r.contains(world)) return false;
    }
    return true;
}

// ---- actions -------------------------------------------------------------
void Node::runAction(Ptr<Action> action) {
    if (action) Stage::get().actions().add(this, std::move(action));
}
void Node::stopAllActions() { Stage::get().actions().removeAllFor(this); }
void Node::stopAction(Action* action) { Stage::get().actions().remove(this, action); }
int Node::actionCount() const { return Stage::get().actions().countFor(this); }

// ---- scheduler -----------------------------------------------------------
void Node::scheduleUpdate() { Stage::get().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Stage::get().scheduler().unscheduleUpdate(this); }
void Node::schedule(TimerFn fn, float interval, const std::string& key) {
    Stage::get().scheduler().schedule(this, std::move(fn), interval, key, false);
}
void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key) {
    Stage::get().scheduler().schedule(this, std::move(fn), delay, key, true);
}
void Node::unschedule(const std::string& key) { Stage::get().scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Stage::get().scheduler().isScheduled(this, key); }
void Node::unscheduleAll() { Stage::get().scheduler().unscheduleAll(this); }

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    onCleanup();
    for (auto& c : children_) c->cleanup();
}

// ---- running state ---------------------------------------------------------
void Node::onEnter() {}
void Node::onExit() {}

// The flag changes before the hook, so running() already gives the new state inside onEnter() and
// onExit(). A node enters or exits before its children do.
void Node::setRunningTree(bool on) {
    Ptr<Node> keep(this);
    if (running_ == on) return;
    running_ = on;
    if (on) onEnter(); else onExit();
    // Copy: hooks may change the child list.
    std::vector<Ptr<Node>> kids = children_;
    // Children that a hook has taken away are skipped; those already switched by addChild() return
    // at once from the test above.
    for (auto& c : kids)
        if (c->parent_ == this) c->setRunningTree(on);
}

// ---- inspection ------------------------------------------------------------
Node* Node::find(const std::function<bool(Node*)>& pred) {
    if (pred(this)) return this;
    for (auto& c : children_)
        if (Node* n = c->find(pred)) return n;
    return nullptr;
}

std::string Node::dump(int maxDepth) const {
    std::string out;
    dumpInto(out, 0, maxDepth);
    return out;
}

void Node::dumpInto(std::string& out, int depth, int maxDepth) const {
    Rect bb = worldBoundingBox();
    char buf[320];
    std::snprintf(buf, sizeof buf, "%s tag=%d z=%d pos=(%.1f,%.1f) size=(%.1f,%.1f) box=(%.1f,%.1f,%.1f,%.1f) vis=%d op=%d",
                  className().c_str(), tag_, z_, position_.x, position_.y, size_.w, size_.h, bb.x, bb.y, bb.w, bb.h,
                  visible_ ? 1 : 0, opacity_);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += buf;
    std::string d = detail();
    if (!d.empty()) {
        out += " \"";
        out += d;
        out += '"';
    }
    out += '\n';
    // A negative maxDepth means no limit, 0 prints this node alone and 1 adds its children.
    if (maxDepth >= 0 && depth >= maxDepth) return;
    for (Node* c : sortedChildren()) c->dumpInto(out, depth + 1, maxDepth);
}

}  // namespace eng
