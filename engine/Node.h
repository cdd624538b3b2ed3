#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

constexpr int kNoTag = -1;

class Action;
class Node;
using NodeFn = std::function<void(Node*)>;
using TimerFn = std::function<void(float)>;

struct Touch {
    int id = 0;
    Vec2 location;  // window points, origin lower-left
};

// Base of everything in the scene tree.
//
// Geometry: a node's position is where its anchor sits in the parent's space
// (the parent's lower-left content corner is the origin); scale and rotation
// pivot on the anchor. A corner-positioned node (layers, list views) is placed
// by its lower-left corner instead, while its scale still pivots on the anchor.
class Node : public Ref {
public:
    static Ptr<Node> create();
    virtual bool init() { return true; }

    // ---- tree --------------------------------------------------------------
    void addChild(Node* child, int z = 0, int tag = kNoTag);
    Node* childByTag(int tag) const;                      // first in order of adding
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);  // first match; absent: no-op
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<Ptr<Node>>& children() const { return children_; }  // order of adding
    std::vector<Node*> sortedChildren() const;  // draw order: z, then order of adding
    // The same order, kept between calls and sorted again only after a child
    // was added or removed or changed its z. Valid until the children change.
    const std::vector<Node*>& drawOrder() const;
    int childCount() const { return static_cast<int>(children_.size()); }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    int localZ() const { return z_; }
    void setLocalZ(int z);

    // ---- geometry ----------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    bool cornerPositioned() const { return corner_; }
    void setCornerPositioned(bool c) { corner_ = c; }

    Affine localTransform() const;   // node space -> parent space
    Affine worldTransform() const;   // node space -> window points
    Rect boundingBox() const;        // content box in parent space
    Rect worldBoundingBox() const;   // content box in window points
    Vec2 toWorld(Vec2 local) const;
    Vec2 toLocal(Vec2 world) const;

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool visibleInTree() const;      // this and every ancestor visible
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t o) { opacity_ = o; }
    Rgb color() const { return color_; }
    void setColor(Rgb c) { color_ = c; }

    // ---- actions -----------------------------------------------------------
    void runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    int actionCount() const;

    // ---- scheduler ---------------------------------------------------------
    void scheduleUpdate();                                   // update(dt) every frame
    void unscheduleUpdate();
    void schedule(TimerFn fn, float interval, const std::string& key);   // first call after interval
    void scheduleOnce(TimerFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();                                    // the per-frame update included
    virtual void update(float /*dt*/) {}

    // Stops actions and timers of this node and its whole subtree.
    void cleanup();

    // ---- life in the running scene ----------------------------------------
    // Actions and timers of a node that is not in the running scene wait.
    bool running() const { return running_; }

    // ---- touches claimed by single nodes (buttons, lists, edit boxes) ----
    // A node that returns true from claimsTouches() is asked, front-most first,
    // whether it takes a touch that begins; a taken touch is swallowed and its
    // moves and end go to that node only.
    virtual bool claimsTouches() const { return false; }
    virtual bool touchBegan(const Touch&) { return false; }
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}

    // ---- clipping ------------------------------------------------------------
    // A node that clips its children reports the visible rectangle in window points.
    virtual bool clipRectWorld(Rect& /*out*/) const { return false; }
    // True when no clipping ancestor hides the window point.
    bool insideAncestorClips(Vec2 world) const;

    // ---- inspection --------------------------------------------------------
    virtual std::string className() const { return "Node"; }
    virtual std::string detail() const { return {}; }  // frame name, label text, ...
    std::string dump(int maxDepth = -1) const;

    // Depth-first search in order of adding, this node included.
    Node* find(const std::function<bool(Node*)>& pred);

    Node() = default;

protected:
    ~Node() override;
    virtual void onEnter();
    virtual void onExit();
    // Extra clean-up of a subclass (armature playback and the like).
    virtual void onCleanup() {}
    // For nodes that own a node outside the tree (a clip node's stencil):
    // lets it enter and leave the running scene with its owner.
    static void setRunningOf(Node* n, bool on) { if (n) n->setRunningTree(on); }

private:
    friend class Stage;
    void setRunningTree(bool on);
    void dumpInto(std::string& out, int depth, int maxDepth) const;

    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderStale_ = false;
    int tag_ = kNoTag;
    int z_ = 0;
    unsigned arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool corner_ = false;
    bool visible_ = true;
    bool running_ = false;
    uint8_t opacity_ = 255;
    Rgb color_;
};

// Creates a node of type T, runs init() and hands it to reference counting;
// null when init() fails.
template <class T, class... A>
Ptr<T> createNode(A&&... a) {
    Ptr<T> p(new T(std::forward<A>(a)...));
    if (!p->init()) return nullptr;
    return p;
}

}  // namespace eng
