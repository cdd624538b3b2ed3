#include "engine/Ref.h"

namespace eng {
namespace {
int g_depth = 0;
std::vector<Ref*>& queue() {
    static std::vector<Ref*> q;
    return q;
}
}  // namespace

void Ref::release() {
    if (--refs_ > 0) return;
    if (g_depth > 0) {
        if (!queued_) { queued_ = true; DispatchScope::enqueue(this); }
    } else {
        delete this;
    }
}

DispatchScope::DispatchScope() { ++g_depth; }
DispatchScope::~DispatchScope() {
    if (--g_depth == 0) drain();
}
bool DispatchScope::active() { return g_depth > 0; }
size_t DispatchScope::pending() { return queue().size(); }
void DispatchScope::enqueue(Ref* r) { queue().push_back(r); }

void DispatchScope::drain() {
    // Destructors may release further objects; keep the queue open while draining.
    ++g_depth;
    while (!queue().empty()) {
        std::vector<Ref*> batch;
        batch.swap(queue());
        for (Ref* r : batch) {
            // Revived by someone after the count reached zero: leave it alive.
            r->queued_ = false;
            if (r->refs_ <= 0) delete r;
        }
    }
    --g_depth;
}

}  // namespace eng
