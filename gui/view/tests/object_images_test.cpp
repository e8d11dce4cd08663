/*
 * Checks image helpers pixel by pixel (drawing corners, mirroring, clipping) and then the helpers
 * that compute positions for border points, shadows and drawers. The first two pixel tests use a
 * picture whose colours encode their own column and row, so a wrong colour in the target tells
 * which source pixel landed there. Drawn results are rounded before they are compared, while
 * mirrored ones are compared raw. The border point test works through the application's config
 * store and the platform's random numbers, both shared by the whole process, so it sets the screen
 * size and the seed itself before it asks for points.
 */
#include "gui/view/object_images.h"

#include "base/config/config_store.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/testing/game_desktop.h"
#include "gui/level/tests/forest_home.h"
#include "gui/testing/test_images.h"
#include "gui/view/obj_drawer.h"
#include "logic/game/game.h"
#include "logic/objects/static_obj.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kovra::game::lib {
namespace {

// Opaque, and far apart for every pixel of an image up to 12 x 12 (drawing may round a channel
// by one).
std::uint32_t object_images_pixel(int x, int y)
{
    // Red holds x and green holds y: pixel (3, 2) becomes 0xFF3C2800. Column 11 gives 220, which
    // still fits into eight bits, so neither product runs into the next channel.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 20) << 16 | static_cast<std::uint32_t>(y * 20) << 8;
}

// The pixel as drawn, each channel rounded to the step of object_images_pixel.
std::uint32_t object_images_drawn(std::uint32_t pixel)
{
    // Alpha is taken over unrounded, so a drawn pixel must match it exactly.
    std::uint32_t result = pixel & 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        // Rounds to the nearest multiple of 20: 59 and 61 both become 60. Channels must stay below
        // 250, since 250 would round to 260 and run into the channel above; the 240 of the test
        // backgrounds is kept.
        result |= (channel + 10) / 20 * 20 << shift;
    }
    return result;
}

std::shared_ptr<Tulo::MemoryImage> object_images_numbered(int width, int height)
{
    // Filled row by row, the same order in which object_images_pixel_at indexes the bits.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(object_images_pixel(x, y));
    return kovra::testing::image_of(width, height, pixels);
}

std::uint32_t object_images_pixel_at(Tulo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

TEST(ObjectImages, ImageCornersFillTheRectangleExactly)
{
    // Blue at 240, while the numbered pixels have no blue at all, so an untouched pixel can't be
    // mistaken for a drawn one.
    constexpr std::uint32_t background = 0xFF0000F0u;
    const auto source = object_images_numbered(10, 8);
    const struct {
        math::Rect2<int> rect;
        bool drawn;
    } cases[] = {
        {math::Rect2<int>(3, 2, 8, 6), true},     // 5 x 4: 2 columns from the left, 3 from the right
        {math::Rect2<int>(0, 0, 10, 8), true},    // the whole cel
        {math::Rect2<int>(4, 5, 11, 12), true},   // 7 x 7: 3 rows from the top, 4 from the bottom
        {math::Rect2<int>(1, 1, 2, 2), true},     // 1 x 1: the bottom-right pixel alone
        {math::Rect2<int>(0, 0, 11, 4), false},   // one pixel wider than the image
        {math::Rect2<int>(0, 0, 4, 9), false},    // one pixel higher
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.left() << "," << c.rect.top() << " " << c.rect.width() << "x"
                                          << c.rect.height());
        // A new target for each case, so that nothing drawn by an earlier rectangle is left in it.
        const auto target = kovra::testing::solid_image(20, 16, background);
        Tulo::Graphics g(target.get());
        draw_image_corners(g, *source, c.rect);
        const int w = c.rect.width(), h = c.rect.height();
        // Walks the whole target and not just the rectangle, so a pixel drawn outside it fails as
        // well.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                const int dx = x - c.rect.left(), dy = y - c.rect.top();
                std::uint32_t expect = background;
                if (c.drawn && dx >= 0 && dx < w && dy >= 0 && dy < h) {
                    // The first w / 2 columns come from the left of the source, the others from
                    // its right end. For w = 5, dx 0 and 1 read columns 0 and 1, and dx 2 to 4
                    // read 7 to 9. For w = 1 the left half is empty and dx 0 reads column 9. The
                    // 10 here and the 8 below are the source's size.
                    const int sx = dx < w / 2 ? dx : 10 - (w + 1) / 2 + (dx - w / 2);
                    const int sy = dy < h / 2 ? dy : 8 - (h + 1) / 2 + (dy - h / 2);
                    expect = object_images_pixel(sx, sy);
                }
                ASSERT_EQ(object_images_drawn(object_images_pixel_at(*target, x, y)), expect) << x << "," << y;
            }
    }
}

TEST(ObjectImages, MirrorMovesEveryPixelOnce)
{
    const struct {
        bool horizontally;
        bool vertically;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // An odd height has a middle row that must stay where it is, an even one has none.
    for (const int height : {2, 3}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.horizontally << c.vertically << " height " << height);
            // The image is mirrored in place, so every case needs a fresh one.
            const auto image = object_images_numbered(3, height);
            mirror_image(*image, c.horizontally, c.vertically);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(object_images_pixel_at(*image, x, y), object_images_pixel(c.horizontally ? 2 - x : x,
                                                                          c.vertically ? height - 1 - y : y));
        }
    }
}

TEST(ObjectImages, RandomBorderPointsLieOnAllFourEdgesOfTheConfiguredScreen)
{
    corvel::ConfigStore& store = corvel::application_config();
    store.set("screen/@lx", 320);
    store.set("screen/@ly", 240);
    // A fixed seed makes the 400 points, and so the counts per edge, the same on every run.
    platform::srand(11);
    const math::Dimensions2<float> size{40.0f, 20.0f};
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 400; ++i) {
        const math::Point2<float> p = random_border_point(size);
        // The points are centres that put the object just outside the screen, half its size beyond
        // the edge: 0 - 40 / 2 = -20 and 320 + 20 = 340 across, -10 and 250 down.
        const bool on_left = p.x() == -20.0f, on_right = p.x() == 340.0f;
        const bool on_top = p.y() == -10.0f, on_bottom = p.y() == 250.0f;
        ASSERT_TRUE(on_left || on_right || on_top || on_bottom) << p.x() << "," << p.y();
        ASSERT_TRUE(p.x() >= -20.0f && p.x() <= 340.0f && p.y() >= -10.0f && p.y() <= 250.0f) << p.x() << "," << p.y();
        // A point in a corner lies on two edges and is counted for neither.
        left += on_left && !on_top && !on_bottom;
        right += on_right && !on_top && !on_bottom;
        top += on_top && !on_left && !on_right;
        bottom += on_bottom && !on_left && !on_right;
    }
    store.set("screen/@lx", 1024);
    store.set("screen/@ly", 768);
    for (const int edge : {left, right, top, bottom})
        EXPECT_GT(edge, 60);
    // With the defaults, the screen of 1024 by 768.
    platform::srand(3);
    // With a size of zero the border falls on the screen's own edges.
    const math::Point2<float> p = random_border_point({0.0f, 0.0f});
    EXPECT_TRUE(p.x() == 0.0f || p.x() == 1024.0f || p.y() == 0.0f || p.y() == 768.0f);
}

TEST(ObjectImages, ImagesAreDrawnInsideTheClip)
{
    const auto target = kovra::testing::solid_image(8, 8, 0xFF000000u);
    const auto dot = kovra::testing::solid_image(4, 4, 0xFFF0F0F0u);
    // The dot would cover columns 3 to 6 and rows 2 to 5. The clip ends before column 5, so
    // columns 3 and 4 are left.
    draw_image_at(*target, math::Rect2<int>(0, 0, 5, 8), *dot, {3.0f, 2.0f});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(object_images_drawn(object_images_pixel_at(*target, x, y)), x >= 3 && x < 5 && y >= 2 && y < 6 ? 0xFFF0F0F0u : 0xFF000000u)
                << x << "," << y;
}

TEST(ObjectImages, WithoutAnObjectRendererTheLightingIsNone)
{
    logic::Game game;
    gui::testing::GameDesktop desktop(game);
    logic::StaticObj obj;
    EXPECT_EQ(obj_renderer_index(desktop, obj), -1);
    EXPECT_EQ(obj_renderer_value(desktop, obj), 0.0f);
}

TEST(ObjectImages, ShadowsGoWhereTheirJunctionPointMeetsThePosition)
{
    gui::testing::ForestHome home;
    gui::testing::ForestPlay play(home);
    play.start("search_differences", 3);
    // The second window of the hut's differences stands at (517, 126); the stone's shadow is
    // joined at (20, 4).
    const LevelPoint point{1, 0, {10.0f, 20.0f}};
    EXPECT_EQ(absolute_position(play.game, point), math::Point2<float>(527.0f, 146.0f));
    // The window's corner and the point give (527, 146); the offset is added and the junction
    // taken off: 527 + 3 - 20 = 510 and 146 + 4 - 4 = 146.
    EXPECT_EQ(shadow_position(play.game, point, "p_stone", {3.0f, 4.0f}), math::Point2<float>(510.0f, 146.0f));
    // An unknown presentation has no junction to take off, which leaves 527 + 3 and 146 + 4.
    EXPECT_EQ(shadow_position(play.game, point, "p_nothing", {3.0f, 4.0f}), math::Point2<float>(530.0f, 150.0f));
}

TEST(ObjectImages, ADrawerThatDrewNothingIsAtTheOrigin)
{
    const gui::obj_drawer::ObjDrawer drawer(nullptr);
    EXPECT_EQ(obj_screen_position(drawer), math::Point2<float>(0.0f, 0.0f));
    gui::obj_drawer::ObjDrawer unused(nullptr);
    EXPECT_FALSE(obj_presentation_image(unused));
}

}  // namespace
}  // namespace kovra::game::lib
