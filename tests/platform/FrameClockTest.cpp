#include <gtest/gtest.h>

#include "proj.linux/FrameClock.h"
#include "engine/Stage.h"

TEST(FrameClockTest, StartsAtItsSecondAndFollowsTheFrames) {
    eng::Stage& s = eng::Stage::get();
    s.reset();
    s.advanceFrames(10);  // frames before the clock was made do not count
    FrameClock clock(1700000000u);
    struct Step { int frames; uint32_t expected; } steps[] = {{0, 1700000000u}, {59, 1700000000u}, {1, 1700000001u}, {90, 1700000002u}};
    for (auto& st : steps) {
        s.advanceFrames(st.frames);
        EXPECT_EQ(clock.unixSeconds(), st.expected) << s.frameCount();
    }
    s.stopLoop();  // in the background no frames pass, so no time either
    s.advanceFrames(600);
    EXPECT_EQ(clock.unixSeconds(), 1700000002u);
    s.shutdown();
}
