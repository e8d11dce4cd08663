// The shadow a taken object leaves behind fades out on time, however slow the fade.

#include "gui/view/obj_disappearance_renderer.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

int updates_until_gone(float dt, float fade_time)
{
    int alpha = 255, updates = 0;
    while (alpha > 0 && updates < 1000000) {
        alpha = fade_shadow_alpha(alpha, dt, fade_time);
        ++updates;
    }
    return updates;
}

TEST(ShadowFade, StepsThroughTheSpotsWholeAlphaAndNeverStalls)
{
    // 255 - 2.55 + 0.5 truncates to 252: three per step, gone after 85 updates.
    EXPECT_EQ(fade_shadow_alpha(255, 0.01f, 1.0f), 252);
    EXPECT_EQ(updates_until_gone(0.01f, 1.0f), 85);
    // A step of under half a unit would change nothing; the fade still ends.
    EXPECT_EQ(updates_until_gone(0.01f, 100.0f), 255);
    EXPECT_EQ(fade_shadow_alpha(200, 0.0f, 1.0f), 200);  // a paused game does not fade
    EXPECT_EQ(fade_shadow_alpha(255, 0.5f, 0.0f), 0);    // no fade time: gone at once
    EXPECT_EQ(fade_shadow_alpha(0, 0.01f, 1.0f), 0);
}

}  // namespace
}  // namespace kovra::game::gui
