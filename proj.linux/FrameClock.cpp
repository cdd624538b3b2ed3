/*
 * Derives the time from the frames counted since construction.
 */
#include "FrameClock.h"

#include <cmath>

#include "engine/Stage.h"

FrameClock::FrameClock(uint32_t start) : start_(start), firstFrame_(eng::Stage::get().frameCount()) {}

uint32_t FrameClock::unixSeconds() {
    const eng::Stage& s = eng::Stage::get();
    double seconds = static_cast<double>(s.frameCount() - firstFrame_) * s.frameInterval();
    // The tiny addend keeps a product that rounds just below a whole second from losing that
    // second.
    return start_ + static_cast<uint32_t>(std::floor(seconds + 1e-9));
}
