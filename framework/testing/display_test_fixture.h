#pragma once
// A display interface on the headless display device, with the application object of the
// framework's tests; the draw surface gets a pattern in which every pixel differs.

#include "framework/display/display_interface.h"
#include "framework/testing/test_app.h"
#include "platform/display_software_device.h"
#include "platform/headless/headless_display.h"

#include <gtest/gtest.h>

namespace Tulo::testing {

struct DisplayFixture : ::testing::Test {
    platform::HeadlessServices host;
    TestApp app{host};
    platform::HeadlessDisplay device{host.windows, host.clock};
    platform::SoftwareDirect3DDevice device3D;
    DDInterface display{&app.AsDisplayHost(), &device, &device3D};
    platform::WindowHandle window = platform::no_window;

    DisplayFixture()
    {
        app.Window().SizeDrawingArea(160, 120);
        window = host.windows.create_window({.title = u"display", .x = 40, .y = 30, .client_width = 160, .client_height = 120, .visible = true});
    }

    // A bare window over the whole screen, as the application makes for full screen.
    platform::WindowHandle FullScreenWindow()
    {
        const auto screen = host.windows.screen_rect();
        return host.windows.create_window({.title = u"full", .client_width = screen.width(), .client_height = screen.height(), .framed = false, .visible = true});
    }

    static std::uint32_t Pattern(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x40; }

    void PaintPattern(platform::Surface& surface)
    {
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                surface.set_pixel(x, y, surface.format().from_argb(Pattern(x, y)));
    }
};

}  // namespace Tulo::testing
