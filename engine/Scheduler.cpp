/*
 * Runs per-frame updates and timed call-backs for nodes. While a step walks timers_, call-backs
 * may schedule and unschedule: new timers wait in incoming_ and unscheduled ones are only marked
 * dead, so that indexes and references into timers_ stay good. When stepTimers() ends and no other
 * step is under way, the dead are erased and the new ones join, those from stepUpdates() included.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace eng {
namespace {
// Summed frame times can fall just short of the interval; this slack lets the timer fire then.
constexpr double kEps = 1e-6;
const std::string kUpdateKey = "\x01update";
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    if (isScheduled(target, kUpdateKey)) return;
    Timer t{target, kUpdateKey, {}, 0};
    t.isUpdate = true;
    (stepping_ ? incoming_ : timers_).push_back(std::move(t));
}

void Scheduler::unscheduleUpdate(Node* target) { unschedule(target, kUpdateKey); }

void Scheduler::schedule(Node* target, TimerFn fn, float interval, const std::string& key, bool once) {
    // Scheduling a key again replaces the old timer.
    unschedule(target, key);
    // A negative interval becomes 0, which fires at every timer step while the target runs.
    Timer t{target, key, std::move(fn), std::max(0.0, static_cast<double>(interval))};
    t.once = once;
    (stepping_ ? incoming_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto* list : {&timers_, &incoming_})
        for (auto& t : *list)
            if (t.target == target && t.key == key) t.dead = true;
    compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto* list : {&timers_, &incoming_})
        for (auto& t : *list)
            if (t.target == target) t.dead = true;
    compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (auto* list : {&timers_, &incoming_})
        for (auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) return true;
    return false;
}

void Scheduler::compact() {
    if (stepping_) return;
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(incoming_, [](const Timer& t) { return t.dead; });
}

void Scheduler::stepUpdates(float dt) {
    ++stepping_;
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || !timers_[i].isUpdate || !timers_[i].target->running()) continue;
        Ptr<Node> keep(timers_[i].target);
        keep->update(dt);
    }
    --stepping_;
}

void Scheduler::stepTimers(float dt) {
    ++stepping_;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        // A waiting node's timer gains no time and goes on later from where it stood.
        if (t.dead || t.isUpdate || !t.target->running()) continue;
        t.elapsed += dt;
        if (t.elapsed < t.interval - kEps) continue;
        // The surplus carries over, with one call per step at most: interval 0.1 and dt 0.35 give
        // one call and leave 0.25 for the next step.
        t.elapsed = std::max(0.0, t.elapsed - t.interval);
        if (t.once) t.dead = true;  // removed before its call-back runs
        Ptr<Node> keep(t.target);
        TimerFn fn = t.fn;  // the call-back may replace this timer
        if (fn) fn(dt);
    }
    --stepping_;
    if (stepping_ == 0) {
        std::erase_if(timers_, [](const Timer& t) { return t.dead; });
        for (auto& t : incoming_)
            if (!t.dead) timers_.push_back(std::move(t));
        incoming_.clear();
    }
}

void Scheduler::clear() {
    timers_.clear();
    incoming_.clear();
}

// Dead timers not yet erased are counted too.
size_t Scheduler::size() const { return timers_.size() + incoming_.size(); }

}  // namespace eng
