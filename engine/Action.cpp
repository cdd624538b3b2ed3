/*
 * Actions change a node over time, and ActionManager drives them frame by frame. Adding an action
 * starts it; each step() then receives the frame's time and returns a negative number while
 * running, or the time it did not need. Sequence and Repeat hand that remainder to the next step
 * or cycle, so a chain can go on within one frame. Actions and manager entries hold the target as
 * a raw pointer, so a node must be removed from the manager before it is destroyed.
 */
#include "engine/Action.h"

#include <algorithm>

#include "engine/Sprite.h"

namespace eng {
namespace {
// Slack in seconds for summed frame times: thirty steps of 1/60 may add up to just under 0.5,
// which would otherwise cost one more frame.
constexpr double kEps = 1e-6;

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void begin() override { from_ = target_->opacity(); }
    void apply(float t) override {
        if (t >= 1) { target_->setOpacity(to_); return; }
        float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
        // The cast drops the fraction: from 255 to 100 at t = 0.5 gives 177.5, stored as 177.
        target_->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
    }
private:
    uint8_t from_ = 255, to_;
};

class MoveTo : public IntervalAction {
public:
    MoveTo(double d, Vec2 to, bool relative) : IntervalAction(d), to_(to), relative_(relative) {}
    void begin() override {
        from_ = target_->position();
        // Fixed anew at each start: a relative move by 10 from x = 0 ends at 10, and its next
        // repeat ends at 20.
        end_ = relative_ ? from_ + to_ : to_;
    }
    void apply(float t) override {
        target_->setPosition(t >= 1 ? end_ : from_ + (end_ - from_) * t);
    }
private:
    Vec2 from_, to_, end_;
    bool relative_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), tx_(sx), ty_(sy) {}
    void begin() override { fx_ = target_->scaleX(); fy_ = target_->scaleY(); }
    void apply(float t) override {
        if (t >= 1) { target_->setScale(tx_, ty_); return; }
        target_->setScale(fx_ + (tx_ - fx_) * t, fy_ + (ty_ - fy_) * t);
    }
private:
    float fx_ = 1, fy_ = 1, tx_, ty_;
};

class RotateBy : public IntervalAction {
public:
    RotateBy(double d, float deg, bool absolute) : IntervalAction(d), deg_(deg), absolute_(absolute) {}
    void begin() override {
        from_ = target_->rotation();
        // Plain difference, not the shortest way round: an absolute turn from 350 to 10 runs
        // through -340 degrees.
        delta_ = absolute_ ? deg_ - from_ : deg_;
    }
    void apply(float t) override { target_->setRotation(from_ + delta_ * std::min(t, 1.0f)); }
private:
    float from_ = 0, deg_, delta_ = 0;
    bool absolute_;
};

class Delay : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}
    void apply(float) override {}
};

class Call : public Action {
public:
    explicit Call(NodeFn fn) : fn_(std::move(fn)) {}
    double step(double dt) override {
        if (fn_) {
            // The callback may drop the last other reference to the node; this one holds it until
            // the callback returns.
            Ptr<Node> keep(target_);
            fn_(target_);
        }
        return dt;
    }
private:
    NodeFn fn_;
};

class Frames : public IntervalAction {
public:
    // The base is initialised before names is moved from, so names.size() is still the full count
    // here.
    Frames(std::vector<std::string> names, float spf)
        : IntervalAction(spf * static_cast<double>(names.size())), names_(std::move(names)) {}
    void begin() override { show(0); }
    void apply(float t) override {
        if (names_.empty()) return;
        int n = static_cast<int>(names_.size());
        // With four names, t = 0.625 gives 2.5, so index 2. At t = 1 the product is 4, hence the
        // cap.
        int i = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
        show(i);
    }
private:
    void show(int i) {
        if (i == shown_ || names_.empty()) return;
        shown_ = i;
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFrame(names_[static_cast<size_t>(i)]);
    }
    std::vector<std::string> names_;
    int shown_ = -1;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Ptr<Action>> steps) : steps_(std::move(steps)) {}
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        // Later steps start only when reached, because their begin() reads the state the previous
        // step left.
        if (!steps_.empty()) steps_[0]->start(target);
    }
    double step(double dt) override {
        Ptr<Action> self(this);
        // One frame may finish several steps: given 0.15 s with 0.05 s left in the current step,
        // the next gets 0.1 s. A remainder of 0 also goes on, so a call after a move fires in the
        // frame where the move ends.
        while (index_ < steps_.size()) {
            double r = steps_[index_]->step(dt);
            // A callback inside the step may have cancelled this sequence, so the next step must
            // not start.
            if (cancelled_) return -1;
            if (r < 0) return -1;
            dt = r;
            if (++index_ < steps_.size()) steps_[index_]->start(target_);
        }
        return dt;
    }
    double duration() const override {
        double d = 0;
        for (auto& s : steps_) d += s->duration();
        return d;
    }
private:
    std::vector<Ptr<Action>> steps_;
    size_t index_ = 0;
};

class Repeat : public Action {
public:
    Repeat(Ptr<Action> inner, int times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* target) override {
        Action::start(target);
        done_ = 0;
        inner_->start(target);
    }
    double step(double dt) override {
        Ptr<Action> self(this);
        // A zero-length inner action would spin; it runs once a frame.
        bool zero = inner_->duration() <= kEps;
        for (;;) {
            double r = inner_->step(dt);
            if (cancelled_) return -1;
            if (r < 0) return -1;
            ++done_;
            if (times_ >= 0 && done_ >= times_) return r;
            inner_->start(target_);
            // The restarted inner action waits for the next frame. Otherwise the rest feeds the
            // new cycle: 0.5 s on a 0.2 s action completes two cycles and leaves the third at 0.1
            // s.
            if (zero || r <= kEps) return -1;
            dt = r;
        }
    }
    double duration() const override { return times_ < 0 ? 1e30 : inner_->duration() * times_; }
private:
    Ptr<Action> inner_;
    int times_;
    int done_ = 0;
};
}  // namespace

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    begin();
}

double IntervalAction::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kEps) {
        apply(1.0f);
        // The slack can let elapsed_ end just below the duration; a negative result would then
        // read as still running.
        return std::max(0.0, elapsed_ - duration_);
    }
    apply(static_cast<float>(elapsed_ / duration_));
    return -1;
}

namespace act {
Ptr<Action> fadeTo(float s, uint8_t o) { return make<FadeTo>(s, o); }
Ptr<Action> moveTo(float s, Vec2 to) { return make<MoveTo>(s, to, false); }
Ptr<Action> moveBy(float s, Vec2 by) { return make<MoveTo>(s, by, true); }
Ptr<Action> scaleTo(float s, float k) { return make<ScaleTo>(s, k, k); }
Ptr<Action> scaleTo(float s, float kx, float ky) { return make<ScaleTo>(s, kx, ky); }
Ptr<Action> rotateBy(float s, float deg) { return make<RotateBy>(s, deg, false); }
Ptr<Action> rotateTo(float s, float deg) { return make<RotateBy>(s, deg, true); }
Ptr<Action> delay(float s) { return make<Delay>(s); }
Ptr<Action> call(NodeFn fn) { return make<Call>(std::move(fn)); }
Ptr<Action> frames(std::vector<std::string> names, float spf) { return make<Frames>(std::move(names), spf); }
Ptr<Action> sequence(std::vector<Ptr<Action>> steps) { return make<Sequence>(std::move(steps)); }
Ptr<Action> repeatForever(Ptr<Action> inner) { return make<Repeat>(std::move(inner), -1); }
Ptr<Action> repeat(Ptr<Action> inner, int times) { return make<Repeat>(std::move(inner), times); }
}  // namespace act

// ---- manager -----------------------------------------------------------------
void ActionManager::add(Node* target, Ptr<Action> action) {
    action->start(target);
    Entry e{target, std::move(action)};
    // A push during step() could move the storage it is walking, so new entries wait in incoming_
    // and get their first time in the next frame.
    if (stepping_) incoming_.push_back(std::move(e));
    else entries_.push_back(std::move(e));
}

// During a step entries are only marked, since erasing would shift the indices in use; cancel()
// lets a Sequence or Repeat leave its own loop.
void ActionManager::removeAllFor(Node* target) {
    for (auto* list : {&entries_, &incoming_})
        for (auto& e : *list)
            if (e.target == target && !e.dead) { e.dead = true; e.action->cancel(); }
    if (!stepping_) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        std::erase_if(incoming_, [](const Entry& e) { return e.dead; });
    }
}

void ActionManager::remove(Node* target, Action* action) {
    for (auto* list : {&entries_, &incoming_})
        for (auto& e : *list)
            if (e.target == target && e.action.get() == action && !e.dead) { e.dead = true; e.action->cancel(); }
    if (!stepping_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

int ActionManager::countFor(const Node* target) const {
    int n = 0;
    for (auto* list : {&entries_, &incoming_})
        for (auto& e : *list)
            if (e.target == target && !e.dead) ++n;
    return n;
}

void ActionManager::step(double dt) {
    stepping_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Actions of a node that is not running are paused: they get no time and later continue
        // from the same point.
        if (entries_[i].dead || !entries_[i].target->running()) continue;
        Ptr<Node> keepTarget(entries_[i].target);
        Ptr<Action> a = entries_[i].action;
        double r = a->step(dt);
        // The entry vector is not resized while stepping, so index i is stable.
        if (r >= 0 && !entries_[i].dead) entries_[i].dead = true;
    }
    stepping_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    // Appending after the sweep keeps the start order; entries removed before their first step are
    // dropped.
    for (auto& e : incoming_)
        if (!e.dead) entries_.push_back(std::move(e));
    incoming_.clear();
}

void ActionManager::clear() {
    entries_.clear();
    incoming_.clear();
}

// Still counts entries marked dead until step() sweeps them, unlike countFor().
size_t ActionManager::size() const { return entries_.size() + incoming_.size(); }

}  // namespace eng
