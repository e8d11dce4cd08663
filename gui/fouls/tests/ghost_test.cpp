// The ghost of the ghost foul: growth to full size with its one action, fading, pauses and the
// speed factor.

#include "gui/fouls/ghost.h"

#include "base/config/config_value.h"
#include "gui/testing/game_desktop.h"
#include "gui/testing/test_images.h"
#include "logic/testing/game_fixture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::gui {
namespace {

using V = math::Vector2<float>;

// Seeds the random numbers before each test body creates its ghost, so that runs repeat. The
// desktop is built from the started game and must stay declared after it.
class GhostTest : public ::testing::Test {
protected:
    GhostTest() { platform::srand(9); }

    // Advances the game's play time with the ghost, as the desktop's frame does.
    void step(Ghost& ghost, float dt)
    {
        started.game.update(dt);
        ghost.update(dt);
    }
    [[nodiscard]] long full_size_actions() const
    {
        // Looks through the actions posted to the game's creator, so a repeated announcement shows
        // up as a count above 1.
        return std::count(started.creator.posted.begin(), started.creator.posted.end(),
                          logic::GameActionId::ghost_foul);
    }
    void set_small(Ghost& ghost, int size)
    {
        ghost.set_image(kovra::testing::solid_image(size, size, 0xFFFFFFFFu), 1.0f, {0.0f, 0.0f}, {400.0f, 0.0f},
                        {400.0f, 300.0f});
    }

    logic::testing::StartedGame started;
    testing::GameDesktop desktop{started.game};
};

TEST_F(GhostTest, ABiggerPictureKeepsTheApparentSizeThenGrowsAndSaysSoOnce)
{
    Ghost ghost(&desktop, 2.0f);
    set_small(ghost, 10);
    EXPECT_EQ(ghost.scale(), 1.0f);
    set_small(ghost, 40);
    // The old size over the new, 10 / 40, gives 0.25. The remaining 0.75 is covered in the 2
    // seconds given to the constructor.
    EXPECT_FLOAT_EQ(ghost.scale(), 0.25f);
    for (int i = 0; i < 150; ++i)
        step(ghost, 0.01f);
    EXPECT_NEAR(ghost.scale(), 0.25f + 0.375f * 1.5f, 1e-3f);  // 0.375 per second
    EXPECT_EQ(full_size_actions(), 0);
    // Brings the total to 2.5 s, half a second past the end of growth: the scale must stop at
    // exactly 1 and the action must not be posted again.
    for (int i = 0; i < 100; ++i)
        step(ghost, 0.01f);
    EXPECT_EQ(ghost.scale(), 1.0f);
    EXPECT_EQ(full_size_actions(), 1);
}

TEST_F(GhostTest, APictureOfTheSameSizeNeitherGrowsNorSaysSo)
{
    Ghost ghost(&desktop, 1.0f);
    set_small(ghost, 16);
    set_small(ghost, 16);
    for (int i = 0; i < 50; ++i)
        step(ghost, 0.02f);
    EXPECT_EQ(ghost.scale(), 1.0f);
    EXPECT_EQ(full_size_actions(), 0);
}

TEST_F(GhostTest, FadesOutInAboutOneSecond)
{
    Ghost ghost(&desktop, 1.0f);
    set_small(ghost, 16);
    ghost.start_disappearing();
    // 0.95 s is just too short and 1.01 s just enough; the margins allow for rounding in the
    // summed steps.
    for (int i = 0; i < 95; ++i)
        step(ghost, 0.01f);
    EXPECT_FALSE(ghost.is_gone());
    for (int i = 0; i < 6; ++i)
        step(ghost, 0.01f);
    EXPECT_TRUE(ghost.is_gone());
    EXPECT_EQ(ghost.alpha(), 0.0f);
}

TEST_F(GhostTest, OnePointPerPathKeepsTheGhostWhereItIs)
{
    Ghost ghost(&desktop, 1.0f);
    set_small(ghost, 16);
    ghost.set_movement(100.0f, 0.0f, 0.0f, 1);
    const V start = ghost.position();
    for (int i = 0; i < 100; ++i)
        step(ghost, 0.01f);
    EXPECT_EQ(ghost.position(), start);
}

TEST_F(GhostTest, PausesBetweenPathsUntilASpeedFactorAndAgainAfterItsEnd)
{
    Ghost ghost(&desktop, 1.0f);
    set_small(ghost, 16);
    ghost.set_movement(1000.0f, 5.0f, 5.0f, 2);
    // Stops at the first step that finds the ghost still, so a true result leaves it inside a
    // pause.
    const auto paused_within = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            step(ghost, 0.01f);
            if (!ghost.is_moving())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(paused_within(200));  // at most ~600 px to fly at 1000 px/s
    // The factor is added to 1: 1000 * (1 + 1) = 2000, and 0 gives 1000 again. It also cuts short
    // the pause just begun, since 5 s would outlast the 3 s checked next.
    ghost.set_speed_factor(1.0f);
    EXPECT_EQ(ghost.speed(), 2000.0f);
    EXPECT_FALSE(paused_within(300));
    ghost.set_speed_factor(0.0f);
    EXPECT_EQ(ghost.speed(), 1000.0f);
    EXPECT_TRUE(paused_within(200));
}

TEST_F(GhostTest, ABigPictureIsShrunkToAQuarterOfTheRectangle)
{
    Ghost ghost(&desktop, 1.0f);
    ghost.set_image_in_rect(kovra::testing::solid_image(400, 200, 0xFFFFFFFFu), 0.0f, {0.0f, 0.0f, 400.0f, 300.0f});
    // The picture is fitted into half the width and half the height, 200 x 150. Width is the
    // tighter limit, so 400 x 200 is halved to 200 x 100; the smaller picture already fits and is
    // not enlarged.
    EXPECT_EQ(ghost.frame_size(), V(200.0f, 100.0f));
    Ghost small(&desktop, 1.0f);
    small.set_image_in_rect(kovra::testing::solid_image(100, 50, 0xFFFFFFFFu), 0.0f, {0.0f, 0.0f, 400.0f, 300.0f});
    EXPECT_EQ(small.frame_size(), V(100.0f, 50.0f));
}

}  // namespace
}  // namespace kovra::game::gui
