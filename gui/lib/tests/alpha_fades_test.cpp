/*
 * Tests the two alpha fades: how their value moves with time and when they count as finished, how
 * their parameters are read, and where their pictures land. Drawing is checked twice, by the calls
 * a recording image notes down and by the real pixels of a small canvas.
 */
#include "gui/lib/alpha_fades.h"

#include "core/tests/fake_skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/testing/recording_image.h"
#include "gui/testing/test_images.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(AlphaFades, FinishAtTheTargetAndKeepWithinTheScale)
{
    AppearanceByAlphaParams appear;
    appear.alpha_dst = 200;
    appear.alpha_speed = 100;
    // Starts at 0 and rises 100 a second: 100 after the first update, 200 and finished after the
    // second, then 300 held at 255.
    AppearanceByAlpha appearance(nullptr, 0, appear);
    appearance.update(1.0f);
    EXPECT_FALSE(appearance.is_finished());
    appearance.update(1.0f);
    EXPECT_TRUE(appearance.is_finished());
    appearance.update(1.0f);
    EXPECT_EQ(appearance.alpha(), 255.0f);  // the target does not stop the rise

    DisappearanceByAlphaParams vanish;
    vanish.alpha_dst = 0;
    vanish.alpha_speed = 255;
    DisappearanceByAlpha disappearance(nullptr, 255, vanish);
    // Each quarter second takes off 63.75, so the last unfinished check sees 63.75 and the fourth
    // update reaches exactly 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(disappearance.is_finished());
        disappearance.update(0.25f);
    }
    EXPECT_TRUE(disappearance.is_finished());
    disappearance.update(1.0f);
    EXPECT_EQ(disappearance.alpha(), 0.0f);

    AppearanceByAlphaParams already;
    already.alpha_dst = 100;
    // A start of 150 is already past the target of 100, so it is finished without any update.
    EXPECT_TRUE(AppearanceByAlpha(nullptr, 150, already).is_finished());
}

TEST(AlphaFades, ParametersNeedBothValues)
{
    core::testing::FakeSkinAttributes skin;
    skin.values = {{"hint/in/@alpha_dst", "180"}, {"hint/in/@alpha_speed", "90"}, {"hint/out/@alpha_speed", "50"}};
    AppearanceByAlphaParams appear;
    EXPECT_TRUE(appear.read(skin, "hint/in"));
    EXPECT_EQ(appear.alpha_dst, 180.0f);
    EXPECT_EQ(appear.alpha_speed, 90.0f);
    DisappearanceByAlphaParams vanish;
    // The skin gives a speed but no target for this path. The preset 7 shows that a failed read
    // does not store the 50 it could have found.
    vanish.alpha_speed = 7;
    EXPECT_FALSE(vanish.read(skin, "hint/out"));
    EXPECT_EQ(vanish.alpha_speed, 7.0f);
}

TEST(AlphaFades, AppearanceDrawsThroughTheContextDisappearanceStraightIntoTheImage)
{
    const auto picture = kovra::testing::solid_image(10, 4, 0xFF00FF00u);
    Tulo::testing::RecordingImage target(100, 50);
    Tulo::Graphics g(&target);
    // The shift tells the two ways of drawing apart: the appearance at (1,2) lands at (6,7), while
    // the disappearance stays at (1,2).
    g.Translate(5, 5);
    AppearanceByAlphaParams appear;
    appear.alpha_dst = 255;
    AppearanceByAlpha appearance(picture, 100.7f, appear);
    appearance.draw(g, math::Point2<int>{1, 2});
    DisappearanceByAlpha disappearance(picture, 60.9f, {});
    disappearance.draw(g, math::Point2<int>{1, 2});
    disappearance.draw(g, math::Point2<float>{1.5f, 2.0f});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Blit(6,7 (0,0,10,4))", "Blit(1,2 (0,0,10,4))",
                                                      "BlitFloat(1.5,2 (0,0,10,4) (0,0,100,50))"}));
    // The colour of the last blit: white, with the alpha 60.9 cut to 60.
    EXPECT_EQ(target.lastColor, Tulo::Color(255, 255, 255, 60));
}

TEST(AlphaFades, StraightBlitsStayInsideTheDestination)
{
    // Placed partly or wholly outside a small destination: only the covered pixels change (the
    // sanitizer build catches a write past the image). Blending into the transparent canvas
    // rounds, and the sub-pixel blit filters, so the covered pixels are only nearly the red.
    const auto picture = kovra::testing::solid_image(9, 7, 0xFFFF0000u);
    for (const bool sub_pixel : {false, true}) {
        // The first two places overlap the 5 by 3 canvas at its top left and bottom right corners;
        // the last two miss it, so every pixel must stay 0.
        for (const auto& [x, y] : {std::pair{-5, -3}, {3, 2}, {-20, 0}, {0, 40}}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + (sub_pixel ? " sub-pixel" : ""));
            auto canvas = kovra::testing::solid_image(5, 3, 0);
            Tulo::Graphics g(canvas.get());
            DisappearanceByAlpha fade(picture, 255, {});
            if (sub_pixel)
                fade.draw(g, math::Point2<float>{x + 0.25f, y + 0.25f});
            else
                fade.draw(g, math::Point2<int>{x, y});
            for (int i = 0; i < 15; ++i) {
                const int px = i % 5, py = i / 5;
                // The 9 by 7 picture covers columns x to x + 8 and rows y to y + 6. Inner leaves
                // out its border, where the quarter-pixel shift mixes in transparency; touched
                // adds one column and row for the spill. Pixels between the two are not checked.
                const bool inner = px > x && px < x + 8 && py > y && py < y + 6;
                const bool touched = px >= x && px <= x + 9 && py >= y && py <= y + 7;
                const std::uint32_t pixel = canvas->GetBits()[i];
                if (!touched) {
                    EXPECT_EQ(pixel, 0u) << i;
                } else if (inner) {
                    // Red may fall a little short of full, but green and blue must be exactly 0.
                    EXPECT_GE(pixel >> 16 & 0xFF, 0xF0u) << i;
                    EXPECT_EQ(pixel & 0xFFFFu, 0u) << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
