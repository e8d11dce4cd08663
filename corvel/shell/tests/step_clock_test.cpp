#include "corvel/shell/step_clock.h"
#include "corvel/shell/frame_meter.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

TEST(StepClock, HandsOutWholeStepsAndAtMostFiveAfterAStall)
{
    // Period 33 ms (the default "app/@dt" 0.032 plus one): readings in order from 0.
    const struct {
        std::uint64_t now;
        std::uint64_t steps;
        std::uint64_t left;
    } cases[] = {
        {20, 0, 0},     // less than a step: nothing added, the 20 ms count again later
        {32, 0, 0},
        {33, 1, 0},     // the whole 33 ms since 0
        {133, 3, 1},    // 100 ms after the last step: three steps, 1 ms left
        {165, 1, 0},    // 1 + 32 = 33
        {1165, 5, 0},   // a pause of one second: exactly five steps, the rest dropped
        {1197, 0, 0},
        {1200, 1, 2},   // 35 ms counted from the last step
    };
    StepClock clock;
    clock.set_period(33);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(clock.take_steps(c.now), c.steps);
        EXPECT_EQ(clock.accumulator(), c.left);
    }
}

TEST(FrameMeter, RateOverHalfSecondsAndTheLongestFrameOfTheWindow)
{
    FrameMeter meter(0);
    for (std::uint64_t t = 20; t <= 520; t += 20)  // 26 frames of 20 ms in 520 ms
        meter.update(t);
    EXPECT_FLOAT_EQ(meter.fps(), 26 * 1000.0f / 520.0f);
    meter.update(620);  // one slow frame of 100 ms
    EXPECT_EQ(meter.longest_frame_ms(), 100u);
    EXPECT_FLOAT_EQ(meter.slowest_fps(), 10.0f);
    EXPECT_EQ(meter.shortest_frame_ms(), 20u);
    meter.update(2700);  // past the two-second window: both ends start again from this frame
    EXPECT_EQ(meter.longest_frame_ms(), 2080u);
    EXPECT_EQ(meter.shortest_frame_ms(), 2080u);
}

}  // namespace
}  // namespace kovra::corvel
