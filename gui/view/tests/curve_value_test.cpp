/*
 * Checks that curve_value holds the end values outside the keys, gives 0 for an empty curve and
 * runs straight between keys: at 2, halfway from 1.0 to 0.0, it is 0.5.
 */
#include "gui/view/curve_value.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(CurveValue, HoldsTheEndsAndInterpolatesBetweenKeys)
{
    const std::map<float, float> curve{{0.0f, 0.2f}, {1.0f, 1.0f}, {3.0f, 0.0f}};
    const struct {
        float t, value;
    } cases[] = {{-1.0f, 0.2f}, {0.0f, 0.2f}, {0.5f, 0.6f}, {1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.0f}, {9.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(curve_value(curve, c.t), c.value, 1e-6f) << c.t;
    EXPECT_EQ(curve_value({}, 1.0f), 0.0f);
}

}  // namespace
}  // namespace kovra::game::gui
