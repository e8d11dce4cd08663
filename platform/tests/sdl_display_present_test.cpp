// The SDL display in a real window on a virtual X server of the test's own, drawn by SDL in
// software: a present writes only the changed rectangles into the window's surface and sends only
// them to the X server. After every present the window, read back from the X server, shows exactly
// the primary under it (the part of the window on the desktop, where it stands partly off it),
// also after the window moved or changed size. Skipped only where Xvfb cannot start.

#include "platform/sdl/sdl_display_services.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/virtual_display.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::SurfaceRect;

constexpr int kWindowWidth = 320, kWindowHeight = 240;

// Where the window's picture differs from the primary under it, in the window's coordinates:
// the first differing pixel and how many differ; empty when none does.
std::string differences(const std::vector<std::uint32_t>& screen, int screen_width, const platform::Surface& primary,
                        const SurfaceRect& client)
{
    const std::vector<std::uint32_t> drawn = primary.read_argb(client);
    std::size_t differing = 0;
    std::ostringstream first;
    for (int y = 0; y < client.height(); ++y)
        for (int x = 0; x < client.width(); ++x) {
            const std::uint32_t shown = screen[static_cast<std::size_t>(client.top + y) * screen_width + client.left + x];
            const std::uint32_t want = drawn[static_cast<std::size_t>(y) * client.width() + x];
            if (((shown ^ want) & 0xFFFFFFu) != 0 && differing++ == 0)
                first << "first at (" << x << ", " << y << "): shown " << std::hex << (shown & 0xFFFFFFu) << ", drawn "
                      << (want & 0xFFFFFFu);
        }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ, " + first.str();
}

// The X server shows what SDL sent it a moment later: the window is read until it agrees with
// the primary, for at most a few seconds (a rectangle left out never comes).
std::string window_against_primary(const platform::testing::VirtualDisplay& screen, const platform::Surface& primary,
                                   const SurfaceRect& client)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const std::string found = differences(screen.screen(), screen.width(), primary, client);
        if (found.empty() || std::chrono::steady_clock::now() > give_up)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The window asked for at (x, y) on the screen, counted from its left or top edge (negative: from
// its right or bottom edge); whether its client area then stands partly off the desktop.
struct Placement {
    const char* what;
    int x, y;
    bool partly_off;
};

void check_presents(const platform::testing::VirtualDisplay& screen, const Placement& placement)
{
    const platform::testing::ScopedEnvironment x_display("DISPLAY", screen.name());
    const platform::testing::ScopedEnvironment x_driver("SDL_VIDEODRIVER", "x11");
    // SDL's software renderer straight into the window's own framebuffer, as a player's machine
    // without a 3D driver has it: the renderer a present copies rectangle by rectangle with.
    const platform::testing::ScopedEnvironment renderer("SDL_RENDER_DRIVER", "software");
    const platform::testing::ScopedEnvironment acceleration("SDL_FRAMEBUFFER_ACCELERATION", "0");
    const auto services = platform::make_sdl_services();
    ASSERT_NE(services, nullptr) << "SDL cannot open the display " << screen.name();
    auto& windows = *services->windows;
    const auto display_services = platform::make_sdl_display_services(windows);
    platform::DisplayDevice& display = *display_services->display;

    const int x = placement.x < 0 ? screen.width() + placement.x : placement.x;
    const int y = placement.y < 0 ? screen.height() + placement.y : placement.y;
    const auto window = windows.create_window(
        {.x = x, .y = y, .client_width = kWindowWidth, .client_height = kWindowHeight, .visible = true});
    ASSERT_NE(window, platform::no_window);
    windows.show_window(window, platform::ShowCommand::show_normal);
    platform::WindowEvent event;
    while (windows.next_event(event)) {
    }
    ASSERT_EQ(display.set_cooperative_level(window, platform::CooperativeLevel::normal), platform::dd_ok);
    std::shared_ptr<platform::Surface> primary;
    ASSERT_EQ(display.create_surface({.caps = platform::surface_primary}, primary), platform::dd_ok);
    const SurfaceRect client = windows.client_rect_on_screen(window);
    ASSERT_EQ(client.width(), kWindowWidth);
    ASSERT_EQ(client.height(), kWindowHeight);
    // What a player can see of the window.
    const SurfaceRect seen = platform::intersect(client, primary->rect());
    ASSERT_FALSE(platform::is_empty(seen));
    ASSERT_EQ(seen != client, placement.partly_off);

    // The first present: a picture whose every pixel differs from its neighbours', drawn whole.
    platform::LockedArea locked;
    ASSERT_EQ(primary->lock(&seen, locked), platform::dd_ok);
    for (int row = 0; row < locked.height; ++row)
        for (int column = 0; column < locked.width; ++column)
            reinterpret_cast<std::uint32_t*>(locked.bits + static_cast<std::ptrdiff_t>(row) * locked.pitch)[column] =
                primary->format().from_argb(0xFF000000u | static_cast<std::uint32_t>(column * 0x0301 + row * 0x070000));
    ASSERT_EQ(primary->unlock(), platform::dd_ok);
    ASSERT_EQ(window_against_primary(screen, *primary, seen), "");

    // Each later present fills its rectangles (in the window's coordinates) with a colour of its
    // own, so a rectangle the present leaves out still shows the colour it had.
    const struct {
        const char* what;
        std::vector<SurfaceRect> rects;
    } presents[] = {
        {"one rectangle inside", {{100, 80, 164, 120}}},
        {"two rectangles far apart", {{0, 0, 16, 16}, {280, 200, 320, 240}}},
        {"three rectangles, two overlapping", {{10, 150, 90, 190}, {60, 170, 140, 230}, {200, 20, 300, 60}}},
        {"the last column and the last row, a pixel wide", {{319, 0, 320, 240}, {0, 239, 320, 240}}},
        {"a rectangle reaching out of the window", {{300, 100, 400, 140}}},
        {"a change beside the window only", {{kWindowWidth + 10, 0, kWindowWidth + 50, 40}}},
        {"many small rectangles", {{0, 40, 8, 48}, {40, 40, 48, 48}, {80, 40, 88, 48}, {120, 40, 128, 48}, {160, 40, 168, 48}}},
    };
    // A present fills the rectangles on the primary, or copies them there from a frame drawn
    // beside it, as the game presents: the window's surface then takes each row as it is copied.
    platform::Surface frame(primary->width(), primary->height(), primary->format(), platform::surface_off_screen);
    std::uint32_t colour = 0x20A0E0;
    const auto present_filled = [&](const SurfaceRect& client_now, const std::vector<SurfaceRect>& rects, bool copied) {
        colour = (colour * 2654435761u + 0x123457u) & 0xFFFFFFu;
        primary->hold_changes();
        for (const SurfaceRect& r : rects) {
            const SurfaceRect on_screen = platform::intersect(
                {client_now.left + r.left, client_now.top + r.top, client_now.left + r.right, client_now.top + r.bottom},
                primary->rect());
            if (platform::is_empty(on_screen))
                continue;
            const std::uint32_t native = primary->format().from_argb(0xFF000000u | colour);
            if (!copied) {
                ASSERT_EQ(primary->fill(&on_screen, native), platform::dd_ok);
                continue;
            }
            // Each pixel of its own, so that a row written at the wrong place shows.
            for (int y = on_screen.top; y < on_screen.bottom; ++y)
                for (int x = on_screen.left; x < on_screen.right; ++x)
                    frame.set_pixel(x, y, native ^ static_cast<std::uint32_t>(x * 0x0101 + y * 0x010000));
            ASSERT_EQ(primary->blt(&on_screen, &frame, &on_screen), platform::dd_ok);
        }
        primary->release_changes();
    };
    for (const bool copied : {false, true}) {
        for (const auto& present : presents) {
            SCOPED_TRACE(std::string(present.what) + (copied ? ", copied from a frame" : ", filled"));
            present_filled(client, present.rects, copied);
            EXPECT_EQ(window_against_primary(screen, *primary, seen), "");
        }
    }

    // The window moves or changes size (in steps, with no present between them), then one small
    // rectangle changes: the window shows all of the primary under its new place, which the
    // window's new surface or the old picture moved along does not hold.
    SDL_Window* sdl_window = SDL_GetWindowFromID(window);
    ASSERT_NE(sdl_window, nullptr);
    const struct {
        const char* what;
        int dx, dy;
        std::vector<std::pair<int, int>> sizes;
    } changes[] = {
        {"moved up and left", -17, -11, {}},
        {"made larger", 0, 0, {{kWindowWidth + 40, kWindowHeight + 24}}},
        {"made smaller, then as large as it was again", 0, 0, {{kWindowWidth, kWindowHeight}, {kWindowWidth + 40, kWindowHeight + 24}}},
    };
    // SDL learns of a move or a new size from the X server a moment later.
    const auto settle = [&](const SurfaceRect& want) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (platform::WindowEvent event;
             windows.client_rect_on_screen(window) != want && std::chrono::steady_clock::now() < give_up;) {
            while (windows.next_event(event)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        SurfaceRect want = windows.client_rect_on_screen(window);
        if (change.dx != 0 || change.dy != 0) {
            const platform::ScreenRect outer = windows.window_rect(window);
            windows.move_window(window, outer.left + change.dx, outer.top + change.dy);
            want = {want.left + change.dx, want.top + change.dy, want.right + change.dx, want.bottom + change.dy};
            settle(want);
        }
        for (const auto& [width, height] : change.sizes) {
            SDL_SetWindowSize(sdl_window, width, height);
            want = {want.left, want.top, want.left + width, want.top + height};
            settle(want);
        }
        const SurfaceRect now = windows.client_rect_on_screen(window);
        ASSERT_EQ(now, want);
        present_filled(now, {{4, 4, 12, 10}}, true);
        EXPECT_EQ(window_against_primary(screen, *primary, platform::intersect(now, primary->rect())), "");
        present_filled(now, {{20, 14, 60, 30}}, true);
        EXPECT_EQ(window_against_primary(screen, *primary, platform::intersect(now, primary->rect())), "");
    }
    primary.reset();
    windows.destroy_window(window);
}

TEST(SdlDisplayOnXvfb, EveryChangedRectangleOfAPresentReachesTheWindow)
{
    const platform::testing::VirtualDisplay screen({});
    if (!screen.started())
        GTEST_SKIP() << screen.failure();
    // A window partly off the desktop (as a player drags it over an edge) shows the part left on it.
    const Placement placements[] = {
        {"on the desktop", 40, 30, false},
        {"over the right and bottom edges by a few pixels", -kWindowWidth + 1, -kWindowHeight + 1, true},
        {"half over the right edge", -kWindowWidth / 2, 200, true},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.what);
        check_presents(screen, placement);
    }
}

}  // namespace
