// A program that opens a window draws into it: the widget tree paints into the display's frame,
// which the display shows.

#include "framework/image/graphics.h"
#include "framework/testing/two_colour_widget.h"
#include "framework/tools/timed_loop_app.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "framework/testing/app_parts_access.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// An application whose only content is one widget filling a 64 by 48 window. The display and the
// size are set in the constructor, so they stand before Initialise runs.
class PaintingApp : public Tulo::tools::TimedLoopApp {
public:
    PaintingApp(platform::Services& services, platform::DisplayServices* display) : TimedLoopApp(services, 1)
    {
        DisplayModes().UseDisplayDevices(display);
        DisplayModes().DrawThroughWidgets();
        Product().mSingleInstance = false;
        Tulo::testing::AppPartsAccess::SetStartLoadingThread(Loading(), false);
        Window().SizeDrawingArea(64, 48);
    }
    // The widget is a member and dies before the base class, whose widget manager would otherwise
    // be left with a pointer to it.
    ~PaintingApp() override { GetWidgetManager()->DetachChild(&widget); }
    void OnInitHookA() override
    {
        widget.SetBounds(0, 0, Window().Width(), Window().Height());
        GetWidgetManager()->InsertChild(&widget);
    }
    Tulo::testing::TwoColourWidget widget{Tulo::Rect{10, 10, 4, 4}};
};

TEST(WindowDrawing, TheWidgetTreeIsWhatTheWindowShows)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config("KOVRA_CONFIG_HOME", home.path().string());
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    auto* device = dynamic_cast<platform::HeadlessDisplay*>(display->display.get());
    ASSERT_NE(device, nullptr);
    // Declared after the host and the display so that it is destroyed first: its closing down
    // still calls both.
    PaintingApp app(host.services, display.get());
    app.Initialise();
    app.RunLoop();
    EXPECT_GT(app.Timing().DrawCount(), 0);
    const platform::CapturedFrame& frame = device->last_frame();
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);
    // (0, 0) lies outside the 4 by 4 rectangle at (10, 10) and (11, 11) inside it, so both colours
    // are seen. The mask leaves the top byte out of the comparison.
    EXPECT_EQ(frame.at(0, 0) & 0xFFFFFFu, 0xC82814u);
    EXPECT_EQ(frame.at(11, 11) & 0xFFFFFFu, 0x1428C8u);
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(app.DisplayModes().CaptureScreen(pixels, width, height));
    // Rows follow one another without gaps: 11 * 64 + 11 = 715.
    EXPECT_EQ(pixels[11 * width + 11] & 0xFFFFFFu, 0x1428C8u);
}

}  // namespace
