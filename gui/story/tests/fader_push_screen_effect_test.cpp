#include "gui/story/fader_push_screen_effect.h"

#include "gui/session/tests/session_fixture.h"

#include "corvel/screens/basic_screen.h"

#include <gtest/gtest.h>

namespace kovra::dusk_grove {
namespace {

TEST(FaderPushScreenEffect, FadesInOverItsTimeAtTheApplicationsTick)
{
    // The fixture's application ticks 17 ms.
    const struct {
        float fade_time;
        int steps;  // steps until it ends, the last one included
    } cases[] = {
        {0.25f, 15},  // 14 x 0.068 = 0.952, the 15th reaches 1
        {0.017f, 1},
        {0.0f, 1},    // no fade time: the picture is simply there
        {-1.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fade_time);
        game::gui::testing::SessionFixture f;
        corvel::BasicScreen screen(&f.system, "");
        FaderPushScreenEffect effect(&screen, &f.app, c.fade_time);
        effect.on_start();
        EXPECT_EQ(effect.progress(), 0.0f);
        int steps = 1;
        while (effect.step() && steps < 100)
            ++steps;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(effect.progress(), 1.0f);
    }
}

}  // namespace
}  // namespace kovra::dusk_grove
