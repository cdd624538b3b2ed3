#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

// Per-frame updates and interval / one-shot timers of nodes. Timers fire in
// the order they were scheduled; a timer scheduled during a frame first counts
// in the next frame. Scheduling and unscheduling are legal inside call-backs.
class Scheduler {
public:
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, TimerFn fn, float interval, const std::string& key, bool once);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void stepUpdates(float dt);
    void stepTimers(float dt);
    void clear();
    size_t size() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        TimerFn fn;
        double interval;
        double elapsed = 0;
        bool once = false;
        bool dead = false;
        bool isUpdate = false;
    };
    void compact();
    std::vector<Timer> timers_;
    std::vector<Timer> incoming_;
    int stepping_ = 0;
};

}  // namespace eng
