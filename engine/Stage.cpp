/*
 * Steps the frame loop and routes input to the running scene. advance() runs module hooks,
 * actions, updates and timers in a fixed order and then draws; the other advance methods only
 * repeat it. A touch is offered to claiming nodes first and stays bound to its owner by id in
 * touchOwners_ until it ends, while unclaimed touches go to the layers. The service pointers start
 * out null, so reset() or the setters must run before a service is used.
 */
#include "engine/Stage.h"

#include <cmath>

namespace eng {

Stage& Stage::get() {
    // Never destroyed: nodes may still be released while the process ends.
    static Stage* s = new Stage();
    return *s;
}

void Stage::reset(Size window) {
    // The old scene is torn down first, while the services it may still use are in place.
    shutdown();
    window_ = window;
    design_ = {800, 480};
    interval_ = 1.0 / 60.0;
    looping_ = true;
    quit_ = false;
    frames_ = 0;
    elapsed_ = 0;
    log_ = Log();
    atlas_.removeAll();
    settings_ = std::make_unique<MemorySettings>();
    files_ = std::make_unique<Files>();
    random_ = std::make_unique<SeededRandom>(1);
    clock_ = std::make_unique<FakeClock>();
    audio_ = std::make_unique<RecordingAudio>();
    host_ = std::make_unique<RecordingHostBridge>();
    renderer_ = nullptr;
}

void Stage::shutdown() {
    {
        DispatchScope scope;
        touchOwners_.clear();
        Ptr<Scene> old = std::move(scene_);
        if (old) {
            old->setRunningTree(false);
            old->cleanup();
        }
    }
    actions_.clear();
    scheduler_.clear();
    // Modules go after the scene: a TextBox that leaves it or dies looks up its focus slot through
    // module(), which would create a new slot in a map already emptied.
    modules_.clear();
}

// The old scene is stopped and cleaned up before the new one is stored. A null scene leaves the
// stage empty.
void Stage::run(Ptr<Scene> scene) {
    DispatchScope scope;
    if (scene_) {
        scene_->setRunningTree(false);
        scene_->cleanup();
    }
    scene_ = std::move(scene);
    if (scene_) scene_->setRunningTree(true);
}

void Stage::advance(double dt) {
    if (!looping_) return;
    DispatchScope scope;
    // Counted before any callback, so code run in this frame already reads the new count and time.
    ++frames_;
    elapsed_ += dt;
    for (auto& [k, m] : modules_) m->beginFrame(dt);
    actions_.step(dt);
    scheduler_.stepUpdates(static_cast<float>(dt));
    scheduler_.stepTimers(static_cast<float>(dt));
    for (auto& [k, m] : modules_) m->endFrame(dt);
    if (renderer_ && scene_) renderer_->drawFrame(*scene_);
}

void Stage::advanceFrames(int n) {
    for (int i = 0; i < n; ++i) advance(interval_);
}

void Stage::advanceTime(double seconds) {
    // The small tolerance keeps rounding noise from adding a frame: at 1/60 s, 0.05 s gives 3
    // frames even if the quotient lands just above 3, and 0.051 s gives 4.
    int n = static_cast<int>(std::ceil(seconds / interval_ - 1e-6));
    advanceFrames(n);
}

// ---- input ------------------------------------------------------------------
namespace {
// Front-most first: reverse of draw order, children before their parent.
void collectFrontToBack(Node* n, std::vector<Node*>& out) {
    auto kids = n->sortedChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // An invisible child takes its whole subtree out of input; the starting node itself is not
        // tested.
        if (!(*it)->visible()) continue;
        collectFrontToBack(*it, out);
    }
    out.push_back(n);
}
}  // namespace

std::vector<Layer*> Stage::touchLayers() const {
    std::vector<Layer*> out;
    if (!scene_) return out;
    std::vector<Node*> all;
    collectFrontToBack(scene_.get(), all);
    for (Node* n : all)
        if (auto* l = dynamic_cast<Layer*>(n); l && l->touchEnabled()) out.push_back(l);
    return out;
}

// Phases 0 to 3 are began, moved, ended and cancelled. Claimed touches are delivered one by one,
// unclaimed ones as a single batch to each layer afterwards.
void Stage::dispatchTouches(int phase, const std::vector<Touch>& touches) {
    if (!scene_) return;
    DispatchScope scope;
    std::vector<Touch> unclaimed;
    for (const Touch& t : touches) {
        if (phase == 0) {
            // Collected anew for each touch, since the handler of the previous one may have
            // changed the tree.
            std::vector<Node*> all;
            collectFrontToBack(scene_.get(), all);
            Node* owner = nullptr;
            for (Node* n : all) {
                if (!n->claimsTouches() || !n->running()) continue;
                Ptr<Node> keep(n);
                if (n->touchBegan(t)) { owner = n; break; }
            }
            if (owner) touchOwners_[t.id] = owner;
            else unclaimed.push_back(t);
            // Told even when the owner is null: that is how a focused TextBox learns of a touch
            // elsewhere.
            for (auto& [k, m] : modules_) m->touchBegan(owner);
            continue;
        }
        auto it = touchOwners_.find(t.id);
        if (it == touchOwners_.end()) {
            unclaimed.push_back(t);
            continue;
        }
        Ptr<Node> owner = it->second;
        if (phase == 1) owner->touchMoved(t);
        else {
            // Erased before the callback, so the handler finds the id free; the local Ptr still
            // holds the owner.
            touchOwners_.erase(t.id);
            if (phase == 2) owner->touchEnded(t); else owner->touchCancelled(t);
        }
    }
    if (unclaimed.empty()) return;
    std::vector<Ptr<Layer>> layers;
    for (Layer* l : touchLayers()) layers.emplace_back(l);
    for (auto& l : layers) {
        // Checked again because an earlier layer's handler may have stopped or disabled this one.
        if (!l->running() || !l->touchEnabled()) continue;
        switch (phase) {
            case 0: l->onTouchesBegan(unclaimed); break;
            case 1: l->onTouchesMoved(unclaimed); break;
            case 2: l->onTouchesEnded(unclaimed); break;
            default: l->onTouchesCancelled(unclaimed); break;
        }
    }
}

void Stage::touchesBegan(const std::vector<Touch>& t) { dispatchTouches(0, t); }
void Stage::touchesMoved(const std::vector<Touch>& t) { dispatchTouches(1, t); }
void Stage::touchesEnded(const std::vector<Touch>& t) { dispatchTouches(2, t); }
void Stage::touchesCancelled(const std::vector<Touch>& t) { dispatchTouches(3, t); }

void Stage::keyReleased(int keyCode) {
    if (!scene_) return;
    DispatchScope scope;
    std::vector<Node*> all;
    collectFrontToBack(scene_.get(), all);
    std::vector<Ptr<Layer>> layers;
    for (Node* n : all)
        if (auto* l = dynamic_cast<Layer*>(n); l && l->keypadEnabled()) layers.emplace_back(l);
    for (auto& l : layers)
        if (l->running() && l->keypadEnabled()) l->onKeyReleased(keyCode);
}

void Stage::tap(Vec2 p, int id) {
    touchesBegan({{id, p}});
    touchesEnded({{id, p}});
}

void Stage::tapNode(Node* node, int id) {
    if (!node) return;
    // The touch goes through normal dispatch, so a node in front of the centre can claim it
    // instead.
    Rect r = node->worldBoundingBox();
    tap({r.midX(), r.midY()}, id);
}

// Scales each axis by itself: with an 800x480 design and a 1600x960 window, (100, 50) becomes
// (200, 100).
Vec2 Stage::designToWindow(Vec2 d) const {
    return {d.x * window_.w / design_.w, d.y * window_.h / design_.h};
}

Node* Stage::find(const std::function<bool(Node*)>& pred) const {
    return scene_ ? scene_->find(pred) : nullptr;
}

std::string Stage::dump() const { return scene_ ? scene_->dump() : std::string(); }

}  // namespace eng
