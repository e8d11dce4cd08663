/*
 * Follows an animation spot from before it plays until its pass has ended, and checks the snapshot
 * that spot_state takes of it at each stage. A null animation in the snapshot means that there is
 * nothing to show. While the spot plays, the snapshot is also passed on to init_item.
 */
#include "gui/lib/spot_state.h"

#include "corvel/controls/animation_spot.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

// Four cels of 4 x 4 side by side.
std::unique_ptr<Tulo::MemoryImage> strip()
{
    auto image = std::make_unique<Tulo::MemoryImage>(nullptr);
    image->SetSize(16, 4);
    image->SetCelColumns(4);
    return image;
}

TEST(SpotState, ShowsThePlayingFrameWhereTheSpotStands)
{
    // The spot keeps a plain pointer to the image, so the image is declared first and outlives it.
    const auto image = strip();
    corvel::AnimationSpot spot;
    spot.set_animation(image.get());
    spot.set_play_time(0.4f);
    spot.set_subpixel_position({30.25f, 40.5f});
    EXPECT_EQ(images_drawer::spot_state(spot).animation, nullptr);  // not playing yet

    spot.play();
    // Four cels in 0.4 seconds last 0.1 each, so 0.25 falls into the cel with index 2, at x = 2 *
    // 4 = 8.
    spot.update(0.25f);
    spot.set_alpha(0.5f);
    spot.set_draw_factor_a(0.3f);
    spot.enable_additive();
    const images_drawer::SpotState state = images_drawer::spot_state(spot);
    EXPECT_EQ(state.animation, image.get());
    EXPECT_EQ(state.frame_x, 8);  // the third cel
    EXPECT_EQ(state.frame_width, 4);
    EXPECT_EQ(state.frame_height, 4);
    EXPECT_EQ(state.draw_position, math::Point2<float>(30.25f, 40.5f));
    EXPECT_FLOAT_EQ(state.angle, 0.3f);
    // The tolerance leaves room for an alpha kept in steps of 1 / 255.
    EXPECT_NEAR(state.alpha, 0.5f, 0.003f);
    EXPECT_TRUE(state.additive);

    ImagesFromOneTextureDrawer::Item item;
    images_drawer::init_item(item, state);
    EXPECT_EQ(item.texture, image.get());
    EXPECT_EQ(item.x0, 8.0f);

    spot.update(1.0f);  // the pass ended: a suppressed spot shows nothing
    EXPECT_EQ(images_drawer::spot_state(spot).animation, nullptr);
}

}  // namespace
}  // namespace kovra::game::gui
