#include "platform/sdl/sdl_full_screen.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenRect;

TEST(FullScreenPicture, IsScaledToFitAndCentred)
{
    const struct {
        int area_width, area_height;
        ScreenRect expected;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},      // the game's own size: as it is
        {1280, 1024, {0, 32, 1280, 992}},    // a taller desktop: bars above and below
        {1920, 1080, {240, 0, 1680, 1080}},  // a wider one: bars left and right
        {800, 600, {0, 0, 800, 600}},        // smaller: scaled down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.area_width) + "x" + std::to_string(c.area_height));
        EXPECT_EQ(platform::letterbox(1024, 768, c.area_width, c.area_height), c.expected);
    }
}

TEST(FullScreenPicture, ThePointerIsMappedBackIntoThePicture)
{
    // The picture on a 1280x1024 display whose window stands at (0, 0).
    const platform::FullScreenPicture picture{1024, 768, {0, 32, 1280, 992}, 0, 0};
    const struct {
        int x, y;
        int picture_x, picture_y;
    } cases[] = {
        {0, 32, 0, 0},
        {535, 620, 428, 470},    // the new-player box's OK
        {1279, 991, 1023, 767},  // the picture's last pixel
        {10, 0, 8, -26},         // the bar above: outside the picture
    };
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        picture.screen_to_picture(x, y);
        EXPECT_EQ(x, c.picture_x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.picture_y) << c.x << "," << c.y;
    }
}

}  // namespace
