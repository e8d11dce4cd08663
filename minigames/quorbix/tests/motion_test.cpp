// The accelerated approach the lines and the host's progress bar move with.

#include "minigames/quorbix/motion.h"

#include <gtest/gtest.h>

namespace kovra::quorbix {
namespace {

// step gets the frame time, the present position and the target, and returns the new position. The
// expected values use the speed after the frame's acceleration: 100 + 1500 x 0.02 = 130, and 130 x
// 0.02 = 2.6 pixels; 890 + 30 is cut to 900, which gives 18.
TEST(QuorbixMotion, OneStepFromEachSituation)
{
    struct Case {
        const char* name;
        float speed0, speed_max, acceleration, braking_path;
        float current, target;
        float expected;
    };
    // Braking 900^2 / (2 x 60) = 6750: from speed 100 it stops within about 0.26 pixels at 50 steps a second.
    const Case cases[] = {
        {"far: speeds up", 100, 900, 1500, 60, 0, 200, 2.6f},
        {"backward: speeds up toward the target", -100, 900, -1500, 60, 200, 0, 197.4f},
        {"near: brakes to a stop on the target", 100, 900, 1500, 60, 199.9f, 200, 200},
        {"a step past the target lands on it", 100, 900, 1500, 60, 199, 200, 200},
        {"the speed stays under its limit", 890, 900, 1500, 60, 0, 1000, 18},
        {"started on the target: arrives at once", 0, 900, 0, 60, 200, 200, 200},
    };
    for (const Case& c : cases) {
        Motion motion;
        motion.start(c.speed0, c.speed_max, c.acceleration, c.braking_path);
        EXPECT_NEAR(motion.step(0.02f, c.current, c.target), c.expected, 1e-3f) << c.name;
    }
}

TEST(QuorbixMotion, ARunReachesItsTargetWithoutPassingIt)
{
    for (const float target : {37.0f, 400.0f, -250.0f}) {
        Motion motion;
        // The sign goes into the starting speed and the acceleration but not into the speed limit,
        // which is a magnitude.
        const float s = target > 0 ? 1.0f : -1.0f;
        motion.start(100 * s, 900, 1500 * s, 60);
        float at = 0.0f;
        int steps = 0;
        // Arrival is compared exactly, so the last step has to return the target itself. The bound
        // of 1000 ends the loop if that never happens.
        while (at != target && steps < 1000) {
            const float next = motion.step(0.02f, at, target);
            EXPECT_LE(std::abs(next - at), 900 * 0.02f + 1e-3f);
            // Multiplying by s makes an advance positive for targets on either side.
            EXPECT_LE((next - at) * s, std::abs(target - at) + 1e-3f) << "passed the target";
            at = next;
            ++steps;
        }
        EXPECT_EQ(at, target);
        EXPECT_LT(steps, 200);
    }
}

// The braking formula quoted in the first test divides by the path, which is 0 here. The loop
// allows 500 steps, 10 seconds, for 30 pixels.
TEST(QuorbixMotion, AZeroBrakingPathStillArrives)
{
    Motion motion;
    motion.start(10, 100, 50, 0);
    float at = 0.0f;
    for (int i = 0; i < 500 && at != 30.0f; ++i)
        at = motion.step(0.02f, at, 30.0f);
    EXPECT_EQ(at, 30.0f);
}

}  // namespace
}  // namespace kovra::quorbix
