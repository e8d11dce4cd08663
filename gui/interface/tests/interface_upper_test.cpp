// The interface's upper picture: drawn at its position while the interface is shown, finished
// without a picture.

#include "gui/interface/interface_element_renderers.h"

#include "framework/image/graphics.h"
#include "gui/testing/test_images.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(InterfaceUpper, DrawsItsPictureOnlyWhileTheInterfaceIsShown)
{
    bool shown = true;
    InterfaceUpper upper(nullptr, -1, 100000000, kovra::testing::solid_image(4, 3, 0xFFFF0000u), {5, 6},
                         [&shown] { return shown; });
    EXPECT_FALSE(upper.is_finished());
    EXPECT_EQ(upper.plane_index(), -1);
    EXPECT_EQ(upper.level(), 100000000);
    EXPECT_TRUE(upper.visible_in_pause());
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        shown = show;
        auto screen = kovra::testing::solid_image(16, 16, 0xFF000000u);
        Tulo::Graphics g(screen.get());
        upper.draw(&g);
        // The red channel; the blend may take a level off.
        const auto red = [&screen](int x, int y) { return (screen->GetBits()[y * 16 + x] >> 16) & 0xFFu; };
        EXPECT_GE(red(5, 6), show ? 0xFEu : 0u);
        EXPECT_LE(red(5, 6), show ? 0xFFu : 0u);
        EXPECT_EQ(red(8, 8), show ? red(5, 6) : 0u);  // the picture's last pixel
        EXPECT_EQ(red(4, 6), 0u);
        EXPECT_EQ(red(5, 9), 0u);
        EXPECT_EQ(red(9, 6), 0u);
    }
    EXPECT_TRUE(InterfaceUpper(nullptr, -1, 0, nullptr, {}).is_finished());
}

}  // namespace
}  // namespace kovra::game::gui
