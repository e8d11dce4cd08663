#include "minigames/common/minigame_math.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kovra::math {
namespace {

constexpr float kTwoPi = 6.2831855f;

TEST(MiniGameMath, WrapMovesByWholePeriods)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float v, lo, hi, expect; } cases[] = {
        {-0.5f, 0, kTwoPi, kTwoPi - 0.5f},
        {kTwoPi, 0, kTwoPi, 0},
        {7.0f, 0, kTwoPi, 7.0f - kTwoPi},
        {3.0f, 0, kTwoPi, 3.0f},           // inside: unchanged
        {0.0f, 0, kTwoPi, 0.0f},
        {-5.0f, -1, 1, -1.0f},             // -5 + 2 + 2 + 2 = 1, then one period down
        {1.0e6f, 0, 1, 0.0f},              // far off: still lands inside
        {inf, 0, kTwoPi, 0},               // would never end: lo
        {nan, 2, 3, 2},
        {5.0f, 1, 1, 1},                   // empty interval
        {5.0f, 3, 1, 3},                   // reversed interval
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v << " in [" << c.lo << ", " << c.hi << ")");
        EXPECT_FLOAT_EQ(wrap(c.v, c.lo, c.hi), c.expect);
    }
}

TEST(MiniGameMath, RandomRangeTakesOneNumberPerCall)
{
    // The classic sequence from seed 1: 41, 18467, 6334, 26500.
    platform::srand(1);
    EXPECT_EQ(random_range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(platform::rand(), 18467);  // the call above took 41

    platform::srand(1);
    EXPECT_FLOAT_EQ(random_range(0.0f, 32767.0f), 41.0f);
    EXPECT_FLOAT_EQ(random_range(5.0f, 1.0f), static_cast<float>(18467 / 32767.0 * -4.0 + 5.0));  // a above b
    EXPECT_FLOAT_EQ(random_unit(), static_cast<float>(6334 / 32767.0));

    // Both ends occur: find a draw of 0 and of 32767 in the sequence and check the values.
    platform::srand(1);
    bool low = false, high = false;
    for (int i = 0; i < 200000 && !(low && high); ++i) {
        const float v = random_range(-2.0f, 6.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        low = low || v == -2.0f;
        high = high || v == 6.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

}  // namespace
}  // namespace kovra::math
