#pragma once
#include <cstdint>

#include "engine/Services.h"

// Unix time for reproducible runs: starts at a given second and then follows
// the game's frames (start + frames x frame interval, whole seconds), not the wall clock.
class FrameClock : public eng::Clock {
public:
    explicit FrameClock(uint32_t start);
    uint32_t unixSeconds() override;

private:
    uint32_t start_;
    long firstFrame_;
};
