/*
 * Drives a button cycler by hand-fed time steps and checks where the button ends up and where its
 * moving picture is drawn. The fixture supplies one skin button with a plain red picture, and a
 * pixel scan of a small canvas finds that picture again. Each test follows the same path: init
 * with the second stop, next to start a move, update until it arrives.
 */
#include "gui/screens/button_cycler.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace kovra::game::gui {
namespace {

struct CyclerSkin : ::testing::Test {
    corvel::testing::TestResources resources;
    corvel::testing::SkinFixture fixture;

    CyclerSkin()
    {
        // The picture is 4 x 4, the same as the button's dimensions, and plain red, so the first
        // red pixel found marks the button's corner.
        resources.add_image("menu/gallery/next/normal", 4, 4, 0xFFFF0000);
        corvel::testing::make_skin_with(fixture, resources,
                                        R"(<menu><gallery><next position="10;20" dimensions="4;4"/></gallery></menu>)");
    }
};

// The top-left of the red pixels drawn into a 64 x 64 picture; (-1, -1) when none.
math::Point2i cycler_red_corner(const ButtonCycler& cycler)
{
    // Rows are scanned from the top and each row from the left, so for a solid rectangle the first
    // hit is its top-left corner. A pixel counts as red from 0x81 up; the other channels are
    // ignored.
    Tulo::MemoryImage target(nullptr);
    target.SetSize(64, 64);
    Tulo::Graphics g(&target);
    cycler.draw(g);
    const std::uint32_t* bits = target.GetBits();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((bits[y * 64 + x] & 0x00FF0000) > 0x00800000)
                return {x, y};
    return {-1, -1};
}

TEST_F(CyclerSkin, TwoStopsAlternateWithEachNext)
{
    for (const bool fractional : {false, true}) {
        SCOPED_TRACE(fractional ? "fractional" : "in pixels");
        corvel::ImageTextPushButton button(nullptr, "menu/gallery/next");
        ButtonCycler cycler;
        cycler.init(&button, {40, 20}, {1000, 1000, 1000}, fractional);
        // The first stop is the button's own skin position, 10;20, so three moves end at the far
        // stop, back home, and at the far stop again.
        const math::Point2i expected[] = {{40, 20}, {10, 20}, {40, 20}};
        for (const auto& stop : expected) {
            cycler.next();
            EXPECT_TRUE(cycler.is_moving());
            EXPECT_FALSE(button.is_visible());
            // The frame limit, 10 simulated seconds, turns a move that never arrives into a failed
            // check instead of a hang.
            for (int frame = 0; frame < 1000 && cycler.is_moving(); ++frame)
                cycler.update(0.01f);
            EXPECT_FALSE(cycler.is_moving());
            EXPECT_TRUE(button.is_visible());
            EXPECT_EQ(button.position(), stop);
        }
    }
}

TEST_F(CyclerSkin, PictureTravelsBetweenTheStopsWhileMoving)
{
    corvel::ImageTextPushButton button(nullptr, "menu/gallery/next");
    ButtonCycler cycler;
    cycler.init(&button, {40, 20}, {100, 100, 0}, false);
    cycler.next();
    EXPECT_EQ(cycler_red_corner(cycler), (math::Point2i{10, 20}));  // not moved yet
    // The stops are 30 pixels apart, so 25 pixels leave the move unfinished: x goes from 10 to 35,
    // short of 40.
    cycler.update(0.5f);  // speed 50, 25 pixels on
    EXPECT_EQ(cycler_red_corner(cycler), (math::Point2i{35, 20}));
}

TEST_F(CyclerSkin, TheStopsAreInTheParentsCoordinates)
{
    // A panel moved to (5, 7): its button's picture travels on the screen where the panel puts it.
    corvel::Control panel;
    panel.set_position({5, 7});
    corvel::ImageTextPushButton button(&panel, "menu/gallery/next");
    ButtonCycler cycler;
    cycler.init(&button, {40, 20}, {100, 100, 0}, false);
    cycler.next();
    // The panel's offset is added once to the button's place: 10 + 5 and 20 + 7. After the
    // half-second step it is 35 + 5 = 40.
    EXPECT_EQ(cycler_red_corner(cycler), (math::Point2i{15, 27}));
    cycler.update(0.5f);
    EXPECT_EQ(cycler_red_corner(cycler), (math::Point2i{40, 27}));
    for (int frame = 0; frame < 100 && cycler.is_moving(); ++frame)
        cycler.update(0.1f);
    // The button's own position stays relative to the panel, hence 40;20 and not 45;27.
    EXPECT_EQ(button.position(), (math::Point2i{40, 20}));
}

TEST_F(CyclerSkin, EqualStopsDrawThePictureOnThemWithoutNaN)
{
    corvel::ImageTextPushButton button(nullptr, "menu/gallery/next");
    ButtonCycler cycler;
    // The second stop equals the first, so the distance is zero and there is no direction to
    // travel in. The picture must still be drawn at the stop before the first update.
    cycler.init(&button, button.position(), {100, 100, 100}, false);
    cycler.next();
    EXPECT_EQ(cycler_red_corner(cycler), (math::Point2i{10, 20}));
    cycler.update(0.1f);
    EXPECT_FALSE(cycler.is_moving());  // nothing to travel: arrived
    EXPECT_EQ(button.position(), (math::Point2i{10, 20}));
}

}  // namespace
}  // namespace kovra::game::gui
