// The player: its own time over a shared animation, no wrapping, and nothing without one.

#include "corvel/a3d/animation_render.h"

#include "corvel/a3d/animation.h"
#include "corvel/a3d/tests/a3d_test_support.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

using kovra::corvel::a3d::AnimationRender;

TEST(AnimationRender, PlayersKeepTheirOwnTimeOverOneAnimation)
{
    // The keys run opacity from 0 at time 0 to 1 at time 10, so a tenth of the time read back from
    // the material tells which player's time was applied last.
    std::shared_ptr<kovra::corvel::a3d::Animation> shared =
        kovra::corvel::a3d::testing::describe("object a\n quad 0 0 1 -1\n alpha_keys clamp 0 0 10 1\n");
    AnimationRender slow, fast;
    slow.set_animation(shared);
    fast.set_animation(shared);
    slow.advance(1);
    fast.advance(4);
    fast.advance(4);
    fast.advance(-2);  // backwards too; never wrapped
    EXPECT_EQ(slow.time(), 1);
    EXPECT_EQ(fast.time(), 6);
    (void)slow.get_pixel({0, 0});
    // Asking for a pixel plays the shared animation at the asking player's time. The material
    // therefore holds 0.1 after slow at 1, and 0.6 after fast at 4 + 4 - 2 = 6.
    EXPECT_FLOAT_EQ(shared->objects()[0].material.alpha(), 0.1f);
    (void)fast.get_pixel({0, 0});
    EXPECT_FLOAT_EQ(shared->objects()[0].material.alpha(), 0.6f);
    EXPECT_FALSE(fast.is_finished());
    // Taking the animation away does not reset the player's clock.
    fast.set_animation(nullptr);
    EXPECT_EQ(fast.time(), 6);
}

TEST(AnimationRender, WithoutAnimationNothingIsDrawn)
{
    AnimationRender empty;
    EXPECT_FALSE(empty.has_animation());
    Tulo::MemoryImage image(nullptr);
    image.SetSize(2, 2);
    // Start from zero pixels, so that anything drawn by the empty player would show.
    image.ClearToTransparent();
    Tulo::Graphics g(&image);
    empty.render(&g, 0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetBits()[i], 0u);
    EXPECT_EQ(empty.get_pixel({0, 0}), 0u);
}
