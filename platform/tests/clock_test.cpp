/*
 * Checks that the headless clock moves only by what it is told and that the steady clock moves
 * forward.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(HeadlessClock, MovesOnlyWhenAdvancedOrSleeping)
{
    platform::HeadlessClock clock;
    EXPECT_EQ(clock.now_ms(), 0u);
    clock.advance(15);
    clock.sleep_ms(10);
    clock.advance_us(999);
    // 15 ms + 10 ms + 999 us are 25999 us; milliseconds are cut, not rounded.
    EXPECT_EQ(clock.now_ms(), 25u);
    EXPECT_EQ(clock.now_us(), 25999u);
    EXPECT_EQ(clock.cpu_ticks(), clock.now_us());
}

TEST(SteadyClock, NeverGoesBack)
{
    platform::SteadyClock clock;
    const auto us = clock.now_us();
    const auto ticks = clock.cpu_ticks();
    clock.sleep_ms(2);
    EXPECT_GE(clock.now_us(), us + 1000);
    EXPECT_GT(clock.cpu_ticks(), ticks);
}
