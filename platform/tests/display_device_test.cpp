/*
 * Drives the DirectDraw-like display twice: on headless services, where the shown frame, display
 * mode and beam position can be asked for, and through SDL's dummy driver, where the pixels are
 * read back from the renderer. In both, a window and a cooperative level come first, then the
 * primary surface, and drawing to that primary is what reaches the window. The headless tests also
 * walk through the calls that are refused when made out of order.
 */
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/testing/scoped_environment.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using platform::CooperativeLevel;
using platform::SurfaceDesc;

struct HeadlessDisplayTest : ::testing::Test {
    // The display works on the host's windows and clock, so the host is declared first and
    // destroyed last.
    platform::HeadlessServices host;
    platform::HeadlessDisplay display{host.windows, host.clock};
    platform::WindowHandle window = host.windows.create_window({.title = u"display", .x = 100, .y = 50, .client_width = 8, .client_height = 4, .visible = true});
};

TEST_F(HeadlessDisplayTest, WindowedPrimaryShowsTheClientArea)
{
    std::shared_ptr<platform::Surface> primary;
    // Without a cooperative level no primary can be made; the same call succeeds after the next
    // line.
    EXPECT_EQ(display.create_surface({.caps = platform::surface_primary}, primary), platform::dderr_nocooperativelevelset);
    ASSERT_EQ(display.set_cooperative_level(window, CooperativeLevel::normal), platform::dd_ok);
    ASSERT_EQ(display.create_surface({.caps = platform::surface_primary}, primary), platform::dd_ok);
    EXPECT_EQ(primary->rect(), host.windows.screen_rect());
    std::shared_ptr<platform::Surface> second;
    EXPECT_EQ(display.create_surface({.caps = platform::surface_primary}, second), platform::dderr_primarysurfacealreadyexists);

    std::shared_ptr<platform::Surface> frame;
    ASSERT_EQ(display.create_surface({.width = 8, .height = 4}, frame), platform::dd_ok);
    frame->fill(nullptr, 0x00FF00);
    frame->set_pixel(0, 0, 0xFF0000);
    // The primary spans the whole screen, so the target is given in screen coordinates, while
    // last_frame() holds just the 8 x 4 client area, with its own (0, 0) at the top left.
    const auto client = host.windows.client_rect_on_screen(window);
    ASSERT_EQ(primary->blt(&client, frame.get(), nullptr), platform::dd_ok);
    EXPECT_EQ(display.shown_count(), 1);
    const auto& shown = display.last_frame();
    ASSERT_EQ(shown.width, 8);
    ASSERT_EQ(shown.height, 4);
    EXPECT_EQ(shown.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(shown.at(7, 3), 0xFF00FF00u);

    // Only one primary may exist at a time; letting go of the last reference makes room for a new
    // one.
    primary.reset();
    EXPECT_EQ(display.create_surface({.caps = platform::surface_primary}, primary), platform::dd_ok);
}

TEST_F(HeadlessDisplayTest, FullScreenModeAndFlip)
{
    // Changing the mode needs the exclusive level, so this fails until the next line has set it.
    EXPECT_EQ(display.set_display_mode(640, 480, 16), platform::dderr_noexclusivemode);
    ASSERT_EQ(display.set_cooperative_level(window, CooperativeLevel::full_screen_exclusive), platform::dd_ok);
    EXPECT_EQ(display.set_display_mode(640, 480, 24), platform::dderr_invalidmode);
    ASSERT_EQ(display.set_display_mode(640, 480, 16), platform::dd_ok);
    EXPECT_EQ(display.display_format(), platform::PixelFormat::rgb565());

    std::shared_ptr<platform::Surface> primary;
    ASSERT_EQ(display.create_surface({.caps = platform::surface_primary | platform::surface_flip, .back_buffer_count = 1}, primary), platform::dd_ok);
    ASSERT_EQ(primary->width(), 640);
    ASSERT_TRUE(primary->back_buffer());
    // fill() takes a raw pixel of the surface's format: in rgb565 the low five bits are blue, so
    // 0x001F is full blue and reads back as 0xFF0000FF once flipped to the front.
    primary->back_buffer()->fill(nullptr, 0x001F);
    ASSERT_EQ(primary->flip(), platform::dd_ok);
    EXPECT_EQ(display.last_frame().width, 640);
    EXPECT_EQ(display.last_frame().at(639, 479), 0xFF0000FFu);

    primary.reset();
    display.set_only_desktop_mode(true);
    EXPECT_EQ(display.set_display_mode(640, 480, 32), platform::dderr_invalidmode);
    // Going back to the normal level also ends the display mode.
    ASSERT_EQ(display.set_cooperative_level(window, CooperativeLevel::normal), platform::dd_ok);
    EXPECT_FALSE(display.in_display_mode());
}

TEST_F(HeadlessDisplayTest, BeamAndRefreshFollowTheClock)
{
    int hz = 0;
    EXPECT_EQ(display.monitor_frequency(hz), platform::dd_ok);
    EXPECT_EQ(hz, 60);
    int first = -1;
    ASSERT_EQ(display.scan_line(first), platform::dd_ok);
    host.clock.advance(8);
    int later = -1;
    ASSERT_EQ(display.scan_line(later), platform::dd_ok);
    EXPECT_GT(later, first);
    EXPECT_LT(later, host.windows.screen_rect().height());
    // At 60 Hz a period is about 16667 us. 8000 have passed, and this step of 8367 leads to 16367,
    // 300 us before the next period.
    host.clock.advance_us(16667 - 8000 - 300);  // near the end of the period: the blank
    EXPECT_EQ(display.scan_line(later), platform::dderr_verticalblankinprogress);
    // A rate of 0 stands for a monitor whose frequency cannot be told: the call then returns a
    // negative result, which is a failure code.
    display.set_refresh_rate(0);
    EXPECT_LT(display.monitor_frequency(hz), 0);
}

TEST(SdlDisplay, PresentsOnTheDummyDriver)
{
    // Must be set before the services are made, because SDL reads the variable when its video part
    // starts.
    const platform::testing::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    const auto services = platform::make_sdl_services();
    if (!services)
        GTEST_SKIP() << "SDL cannot start here";
    platform::SdlDisplay display(*services->windows);
    const auto window = services->windows->create_window({.title = u"display", .client_width = 32, .client_height = 16, .visible = true});
    ASSERT_EQ(display.set_cooperative_level(window, CooperativeLevel::normal), platform::dd_ok);
    std::shared_ptr<platform::Surface> primary;
    ASSERT_EQ(display.create_surface({.caps = platform::surface_primary}, primary), platform::dd_ok);
    const auto client = services->windows->client_rect_on_screen(window);
    SDL_Renderer* renderer = display.renderer();
    ASSERT_NE(renderer, nullptr);
    // Each change reaches the window's texture alone; the window must show the whole primary.
    const auto shown = [&] {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(client.width() * client.height()));
        // The row pitch is in bytes, four for each ARGB pixel.
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), client.width() * 4), 0) << SDL_GetError();
        return pixels;
    };
    const platform::SurfaceRect pixel{client.left + 3, client.top + 2, client.left + 4, client.top + 3};
    const platform::SurfaceRect band{client.left + 5, client.top + 9, client.left + 20, client.top + 12};
    // The whole area is filled first, then a single pixel and a band of 15 x 3 inside it. After
    // each fill the complete window is compared, so an update that lost the earlier colours around
    // the changed part would fail.
    const std::pair<platform::SurfaceRect, std::uint32_t> fills[] = {{client, 0x00FF00u}, {pixel, 0xFF0000u}, {band, 0x0000FFu}};
    for (const auto& [area, colour] : fills) {
        EXPECT_EQ(primary->fill(&area, colour), platform::dd_ok);
        EXPECT_EQ(shown(), primary->read_argb(client));
    }
    primary.reset();
    services->windows->destroy_window(window);
}

}  // namespace
