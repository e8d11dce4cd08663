/*
 * Checks the stopwatch, the tick-rate measurement and the named-interval profiler against a clock
 * the tests advance by hand, so the expected times are exact figures rather than tolerances.
 */
#include "framework/app/high_res_timer.h"
#include "framework/app/performance_timing.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(HighResTimer, MeasuresTheClock)
{
    platform::HeadlessClock clock;
    Tulo::HighResTimer timer(clock);
    EXPECT_EQ(timer.ElapsedMs(), 0.0);
    timer.Start();
    // Microseconds here, milliseconds in advance(): 2500 us read as 2.5 ms, and the 10 ms that
    // follow make 12.5.
    clock.advance_us(2500);
    EXPECT_DOUBLE_EQ(timer.ElapsedMs(), 2.5);
    clock.advance(10);
    timer.Stop();
    clock.advance(100);
    EXPECT_DOUBLE_EQ(timer.ElapsedMs(), 12.5);  // stopped: the last reading stays
}

TEST(CpuTicksPerSecond, MeasuredAgainstTheClock)
{
    platform::HeadlessClock clock;  // one tick a microsecond
    EXPECT_EQ(Tulo::MeasureCpuTicksPerSecond(clock), 1000000);
    // Called without a clock, so only the sign of the result can be checked.
    EXPECT_GT(Tulo::CpuTicksPerSecond(), 0);
}

TEST(PerformanceTiming, NestedIntervalsAndReport)
{
    platform::HeadlessClock clock;
    // The rate must match the clock's one tick a microsecond, or the reported milliseconds would
    // be scaled.
    Tulo::PerformanceTiming timing(clock, 1000000);
    timing.Start(false);
    ASSERT_TRUE(timing.IsRunning());
    timing.Begin("draw");
    clock.advance(2);
    timing.Begin("draw");  // nested: one interval, two calls
    clock.advance(3);
    timing.End("draw");
    clock.advance(5);
    timing.End("draw");
    timing.End("never began");  // changes nothing
    timing.Begin("update");
    clock.advance(4);
    timing.End("update");
    timing.Begin("update");
    clock.advance(6);
    timing.End("update");
    clock.advance(20);
    timing.Stop();
    EXPECT_FALSE(timing.IsRunning());
    EXPECT_EQ(timing.Samples().size(), 2u);
    EXPECT_EQ(timing.Samples().count("never began"), 0u);
    // draw spans 2 + 3 + 5 = 10 ms, the inner pair adding a call but no time, so its average is 10
    // / 2 = 5. update is 4 + 6 = 10 ms with 6 the longest. The idle 20 ms count only towards the
    // total of 40, of which each name has a quarter.
    EXPECT_EQ(timing.Report(),
              "Total Time: 40.00\n"
              "draw (2 calls, %25.00 time): 10.00 (5.00 avg, 10.00 longest)\n"
              "update (2 calls, %25.00 time): 10.00 (5.00 avg, 6.00 longest)\n");
}

TEST(PerformanceTiming, EmptyRunReportsOnlyTheTotal)
{
    platform::HeadlessClock clock;
    Tulo::PerformanceTiming timing(clock, 1000000);
    timing.Start(false);
    clock.advance(3);
    timing.Stop();
    EXPECT_EQ(timing.Report(), "Total Time: 3.00\n");
    timing.Start(true);  // keeps the stopped state: events are not recorded
    timing.Begin("x");
    timing.End("x");
    timing.Stop();
    EXPECT_TRUE(timing.Samples().empty());
}
