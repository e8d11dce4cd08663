/*
 * Runs movements frame by frame to check that they end exactly on the target, finish at once when
 * there is nothing to do, and read their parameters with missing ones reported.
 */
#include "minigames/common/movement.h"

#include "base/testing/log_capture.h"
#include "base/xml_attributes_reader.h"

#include <gtest/gtest.h>

namespace kovra::minigames {
namespace {

TEST(Movement, ReachesItsTargetExactlyWithoutPassingIt)
{
    // The cases cover a downward move with weak braking and one with no braking at all. In the
    // second, the first update reaches 0.4 and the next step of 0.8 exceeds the 0.6 left, so the
    // value is put on the target.
    const struct { float from, to; MovementParams params; } cases[] = {
        {0, 1, {20, 5, 20}}, {0, 1, {1000, 1000, 1000}}, {10, -30, {50, 40, 10}}, {3, 4, {1, 100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        Movement m;
        m.start(c.from, c.to, c.params);
        EXPECT_FALSE(m.finished());
        int frames = 0;
        // The frame limit turns a movement that never ends into a failure instead of a hang.
        for (; !m.finished() && frames < 10000; ++frames) {
            m.update(0.02f);
            // Progress as a fraction of the way lets one check serve both directions.
            EXPECT_LE((m.value() - c.from) / (c.to - c.from), 1.0f);
        }
        EXPECT_TRUE(m.finished()) << "after " << frames << " frames";
        EXPECT_EQ(m.value(), c.to);
    }
}

TEST(Movement, StillOrImmobileMovementsFinishAtOnce)
{
    Movement m;
    m.start(2, 2, {1, 1, 1});
    EXPECT_TRUE(m.finished());
    m.start(0, 1, {});  // no acceleration in the settings: it would never arrive
    m.update(0.02f);
    EXPECT_TRUE(m.finished());
    EXPECT_EQ(m.value(), 1.0f);
}

TEST(MovementParams, ReadsThreeValuesAndReportsTheMissingOnes)
{
    corvel::XmlAttributesReader r;
    r["m/@accel_abs"] = "3";
    r["m/@speed_max_abs"] = "4.5";
    // Capturing has to begin before read, which logs the missing key.
    kovra::testing::LogCapture log;
    MovementParams params;
    params.read(r, "m");
    EXPECT_EQ(params.accel_abs, 3.0f);
    EXPECT_EQ(params.speed_max_abs, 4.5f);
    EXPECT_EQ(params.back_accel_abs, 0.0f);
    EXPECT_EQ(log.expectations("Not exists value for: m/@back_accel_abs"), 1);
}

}  // namespace
}  // namespace kovra::minigames
