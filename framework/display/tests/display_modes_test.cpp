/*
 * Exercises how an application starts its display, switches between windowed and full screen and
 * between 2D and 3D, recovers a lost display and picks its cursor, all on headless window, clock
 * and device services. The basic fixture makes the main window, which also starts the display; a
 * test then changes a condition and reads the outcome from the window, the display and the last
 * shown frame. A growing mInitCount is the evidence that the display was rebuilt. A second fixture
 * adds a widget over the whole window, so that the drawn frame can be compared pixel by pixel
 * across rebuilds.
 */
#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/app/display_modes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/surface/dd_image.h"
#include "framework/testing/test_app.h"
#include "framework/testing/display_access.h"
#include "framework/testing/two_colour_widget.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "framework/testing/app_parts_access.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_display_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Tulo::DDInterface;
using platform::SystemCursor;

struct DisplayModes : ::testing::Test {
    // Declared first because the two members below are built from it; being destroyed last, it
    // also outlives them.
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> displayServices = platform::make_headless_display_services(host.windows, host.clock);
    Tulo::testing::TestApp app{host};

    // The size and the devices are set before MakeMainWindow because that call already starts the
    // display: the first test finds it initialised at 160 x 120 without any further step.
    explicit DisplayModes(bool widgetsDrawToDisplay = false)
    {
        app.Window().SizeDrawingArea(160, 120);
        app.DisplayModes().UseDisplayDevices(displayServices.get());
        if (widgetsDrawToDisplay)
            app.DisplayModes().DrawThroughWidgets();
        app.MakeMainWindow();
    }
    // The cast is unchecked and relies on the services having come from
    // make_headless_display_services.
    platform::HeadlessDisplay& Device() { return static_cast<platform::HeadlessDisplay&>(*displayServices->display); }
    SystemCursor Cursor() const { return displayServices->cursors->current(); }
    // The comma drops whatever the present returns; success is judged by the lost state after the
    // call.
    bool Present() { return app.PresentFrameOnDisplay(nullptr), !Tulo::IsDisplayLost(); }
};

TEST_F(DisplayModes, MainWindowStartsTheDisplay)
{
    // Fatal on failure, because the lines below dereference the display.
    ASSERT_TRUE(app.DisplayModes().Display());
    EXPECT_TRUE(app.DisplayModes().Display()->mInitialized);
    EXPECT_EQ(app.Window().GameArea(), (Tulo::Rect{0, 0, 160, 120}));
    EXPECT_EQ(app.Timing().RefreshRate(), 60);
    EXPECT_TRUE(Present());
    EXPECT_EQ(Device().last_frame().width, 160);
}

TEST_F(DisplayModes, SwitchingModes)
{
    // Kept to tell a reused window from a new one: the handle must survive the 3D switch and
    // differ after the forced reapplication.
    const platform::WindowHandle window = app.Window().MainWindow();
    const int inits = app.DisplayModes().Display()->mInitCount;
    app.SwitchScreen(true, true, false);  // same mode: only the 3D choice is applied
    EXPECT_EQ(app.Window().MainWindow(), window);
    EXPECT_TRUE(app.IsDisplay3D());
    EXPECT_TRUE(app.DisplayModes().Mode3DChanged());
    EXPECT_EQ(app.DisplayModes().Display()->mInitCount, inits + 1);

    app.DisplayModes().ReapplyScreenMode();  // forced: the window is made again
    EXPECT_NE(app.Window().MainWindow(), window);
    EXPECT_TRUE(app.IsDisplay3D());

    app.DisplayModes().SwitchScreenWindowed(false);
    EXPECT_FALSE(app.Window().Windowed());
    EXPECT_FALSE(app.DisplayModes().Display()->IsWindowed());
    // With windowed mode marked impossible, the request on the next line must leave the
    // application in full screen.
    Tulo::testing::AppPartsAccess::SetWindowedImpossible(app.Window(), true);
    app.DisplayModes().SwitchScreenWindowed(true);
    EXPECT_FALSE(app.Window().Windowed());
}

TEST_F(DisplayModes, ThreeDThatCannotStartFallsBackTo2D)
{
    displayServices->device3D.reset();
    // Dropping the current display makes MakeMainWindow create another, this time from services
    // that have no 3D device.
    Tulo::testing::AppPartsAccess::SetDisplay(app.DisplayModes(), nullptr);
    app.MakeMainWindow();
    app.DisplayModes().SetDisplay3D(true, true);
    EXPECT_FALSE(app.IsDisplay3D());
    // The request counts as a mode change even though it ends in 2D.
    EXPECT_TRUE(app.DisplayModes().Mode3DChanged());
    EXPECT_TRUE(app.DisplayModes().Display()->mInitialized);
}

TEST_F(DisplayModes, LostDisplayRecoversOnlyWhenNotMinimised)
{
    // Active, so that the limit of one recovery a second for inactive windows plays no part here.
    Tulo::testing::AppPartsAccess::SetActive(app.Window(), true);
    Tulo::testing::DisplayAccess::Primary(*app.DisplayModes().Display()).set_lost(true);
    Tulo::testing::AppPartsAccess::SetMinimized(app.Window(), true);
    const int inits = app.DisplayModes().Display()->mInitCount;
    EXPECT_FALSE(Present());
    EXPECT_EQ(app.DisplayModes().Display()->mInitCount, inits);  // no attempt while minimised

    Tulo::testing::AppPartsAccess::SetMinimized(app.Window(), false);
    // The present that rebuilds the display still reports failure; the one after it is the first
    // to succeed.
    EXPECT_FALSE(Present());
    EXPECT_EQ(app.DisplayModes().Display()->mInitCount, inits + 1);  // rebuilt
    EXPECT_TRUE(Present());
    EXPECT_FALSE(Tulo::IsDisplayLost());
}

TEST_F(DisplayModes, InactiveRecoveryAtMostOnceASecond)
{
    Tulo::testing::AppPartsAccess::SetActive(app.Window(), false);
    // Moves the clock far enough that the first attempt is not held back by the one-second limit.
    host.clock.advance(5000);
    const int inits = app.DisplayModes().Display()->mInitCount;
    Tulo::testing::DisplayAccess::Primary(*app.DisplayModes().Display()).set_lost(true);
    EXPECT_FALSE(Present());
    EXPECT_EQ(app.DisplayModes().Display()->mInitCount, inits + 1);
    // The primary surface is fetched again instead of being kept in a variable, since the rebuild
    // in between may have replaced it.
    Tulo::testing::DisplayAccess::Primary(*app.DisplayModes().Display()).set_lost(true);
    // 500 after the last attempt is still within the second, so the count stays; the further 600
    // below make 1100 and let the next attempt through.
    host.clock.advance(500);
    EXPECT_FALSE(Present());
    EXPECT_EQ(app.DisplayModes().Display()->mInitCount, inits + 1);
    host.clock.advance(600);
    EXPECT_FALSE(Present());
    EXPECT_EQ(app.DisplayModes().Display()->mInitCount, inits + 2);
}

TEST_F(DisplayModes, DesktopTooSmallForTheWindowGoesFullScreen)
{
    Tulo::testing::AppPartsAccess::SetActive(app.Window(), true);
    // The screen is now no wider than the 160 pixels of the drawing area, though it is taller, 200
    // against 120. The change takes effect in the present that recovers the lost display.
    host.windows.set_screen({0, 0, 160, 200});
    Tulo::testing::DisplayAccess::Primary(*app.DisplayModes().Display()).set_lost(true);
    EXPECT_FALSE(Present());
    EXPECT_TRUE(app.Window().WindowedImpossible());
    EXPECT_FALSE(app.Window().Windowed());
    EXPECT_TRUE(app.DisplayModes().Display()->mInitialized);
    EXPECT_TRUE(Present());
}

// The widget tree draws into the display's frame, which every rebuild of the display deletes.
struct DrawnDisplayModes : DisplayModes {
    // The argument makes the base call DrawThroughWidgets before the main window is made. The
    // widget covers the whole window, so it decides every pixel that is compared.
    DrawnDisplayModes() : DisplayModes(true)
    {
        widget.SetBounds(0, 0, app.Window().Width(), app.Window().Height());
        app.GetWidgetManager()->InsertChild(&widget);
    }
    // The manager was given the address of a member of this fixture, so the widget is detached
    // before it is destroyed. The application belongs to the base class and is still alive here.
    ~DrawnDisplayModes() override { app.GetWidgetManager()->DetachChild(&widget); }
    // What the window shows after the widgets drew what they hold dirty.
    std::vector<std::uint32_t> DrawnFrame()
    {
        (void)app.GetWidgetManager()->PaintDirty();
        // Not an ASSERT, because the fatal form cannot be used in a function that returns a value.
        EXPECT_TRUE(Present());
        return Device().last_frame().argb;
    }
    Tulo::testing::TwoColourWidget widget;
};

TEST_F(DrawnDisplayModes, EveryRebuildOfTheDisplayIsDrawnAgainInFull)
{
    const std::vector<std::uint32_t> before = DrawnFrame();
    ASSERT_EQ(before.size(), 160u * 120u);
    // Shows that the reference frame holds both colours, so that the later comparisons cannot pass
    // on a blank frame. Pixels are stored row by row: (50, 40) has the index 40 * 160 + 50 = 6450.
    // The mask leaves alpha out.
    ASSERT_EQ(before[0] & 0xFFFFFFu, 0xC82814u);
    ASSERT_EQ(before[40 * 160 + 50] & 0xFFFFFFu, 0x1428C8u);
    // compared: whether the frame can be compared afterwards; into video memory the software
    // drawing of this test draws nothing, so there only the hand-over is checked.
    const struct {
        const char* name;
        std::function<void()> change;
        bool is3D;
        // The default lets every entry except the video-memory one leave this out.
        bool compared = true;
    } changes[] = {
        {"3D on", [&] { app.DisplayModes().SetDisplay3D(true, true); }, true},
        {"3D off", [&] { app.DisplayModes().SetDisplay3D(false, true); }, false},
        {"video-memory drawing", [&] { app.DisplayModes().SetDisplayOption(true); }, false, false},
        {"system-memory drawing", [&] { app.DisplayModes().SetDisplayOption(false); }, false},
        {"lost display recovered",
         [&] {
             Tulo::testing::AppPartsAccess::SetActive(app.Window(), true);
             Tulo::testing::DisplayAccess::Primary(*app.DisplayModes().Display()).set_lost(true);
             // This failing present does the rebuild; the one inside DrawnFrame then shows the
             // result.
             EXPECT_FALSE(Present());
         },
         false},
        {"3D that cannot start falls back to 2D",
         [&] {
             Tulo::D3DInterface& d3d = *app.DisplayModes().Display()->Direct3D();
             // The device is only taken away for the attempt and put back afterwards, so the full
             // screen entry runs with it in place.
             platform::Direct3DDevice* device = d3d.GetDevice();
             Tulo::testing::DisplayAccess::SetDevice(d3d, nullptr);
             app.DisplayModes().SetDisplay3D(true, true);
             Tulo::testing::DisplayAccess::SetDevice(d3d, device);
         },
         false},
        {"full screen", [&] { app.DisplayModes().SwitchScreenWindowed(false); }, false},
    };
    // The entries run on one display, each starting from the state the one before it left, so
    // their order matters: "3D off" and "system-memory drawing" undo the entry above them.
    for (const auto& c : changes) {
        // Adds the entry's name to failures reported inside DrawnFrame as well.
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(app.IsDisplay3D(), c.is3D);
        // The manager has to draw into the frame image of the display as it is now; a pointer kept
        // from before the rebuild would refer to a deleted image.
        EXPECT_EQ(app.GetWidgetManager()->ScreenImage(), static_cast<Tulo::Image*>(app.DisplayModes().Display()->GetFrameImage()));
        // The test marks nothing dirty: the rebuild asked for the whole tree.
        if (c.compared)
            EXPECT_EQ(DrawnFrame(), before);
        else
            EXPECT_TRUE(app.GetWidgetManager()->PaintDirty());
    }
}

TEST_F(DisplayModes, CursorKindsPickSystemOrSoftwareCursors)
{
    Tulo::MemoryImage arrowImage(nullptr);
    std::vector<std::uint32_t> bits(16, 0xFFFFFFFF);
    arrowImage.AssignBits(bits.data(), 4, 4, true);
    // Kinds 12 and 3 share one 4 x 4 opaque white image; the other kinds in the table get none
    // from this test.
    Tulo::testing::AppPartsAccess::SetCursorImage(app.DisplayModes(), 12, &arrowImage);
    Tulo::testing::AppPartsAccess::SetCursorImage(app.DisplayModes(), 3, &arrowImage);

    Tulo::testing::AppPartsAccess::SetMouseInWindow(app.Window(), false);
    app.SetCursorKind(1);
    EXPECT_EQ(Cursor(), SystemCursor::arrow);  // not over the window

    Tulo::testing::AppPartsAccess::SetMouseInWindow(app.Window(), true);
    struct Case {
        int kind;
        bool custom;
        SystemCursor system;
        // Whether the display draws the cursor itself, read from mCursorImage being set.
        bool software;
    };
    // Kind 3 shows the choice: with custom cursors off it is the system's ibeam, with them on its
    // image takes over and the system cursor becomes no. Kind 12 uses its image even with custom
    // cursors off.
    const Case cases[] = {
        {0, true, SystemCursor::arrow, false},  {1, true, SystemCursor::hand, false},    {2, true, SystemCursor::drag, false},
        {10, true, SystemCursor::wait, false},  {11, true, SystemCursor::none, false},   {12, false, SystemCursor::no, true},
        {3, false, SystemCursor::ibeam, false}, {3, true, SystemCursor::no, true},       {40, true, SystemCursor::arrow, false},
    };
    for (const auto& c : cases) {
        Tulo::testing::AppPartsAccess::SetCustomCursorsEnabled(app.DisplayModes(), c.custom);
        // Cleared for each case, so that the check below sees only what this change of kind
        // caused.
        Tulo::testing::AppPartsAccess::SetForcePresent(app.Timing(), false);
        const bool hadSoftware = app.DisplayModes().Display()->mCursorImage != nullptr;
        app.SetCursorKind(c.kind);
        EXPECT_EQ(Cursor(), c.system) << c.kind;
        EXPECT_EQ(app.DisplayModes().Display()->mCursorImage != nullptr, c.software) << c.kind;
        // A present is forced when the software cursor appears or goes away. From kind 11 to 12 it
        // appears, so one is forced; from kind 0 to 1 neither has one and nothing is forced.
        EXPECT_EQ(app.Timing().ForcePresent(), hadSoftware != c.software) << c.kind;
    }
    EXPECT_TRUE(displayServices->cursors->is_defined(SystemCursor::hand));

    // Over the client area the software cursor stands in alone.
    const auto client = host.windows.client_rect_on_screen(app.Window().MainWindow());
    // Five pixels inside the client area. Kind 12 gave the system cursor no in the loop; here the
    // same kind gives none, so that no second pointer shows beside the drawn one.
    host.windows.set_cursor(client.left + 5, client.top + 5);
    app.SetCursorKind(12);
    EXPECT_EQ(Cursor(), SystemCursor::none);

    // The override wins over the kind: kind 0 alone gives arrow, as the table shows.
    Tulo::testing::AppPartsAccess::SetOverrideCursor(app.DisplayModes(), SystemCursor::size_we);
    app.SetCursorKind(0);
    EXPECT_EQ(Cursor(), SystemCursor::size_we);
    // The image is a local of this test and the application outlives it, so both slots and the
    // display's current cursor let go of it before it is destroyed.
    Tulo::testing::AppPartsAccess::SetCursorImage(app.DisplayModes(), 12, nullptr);
    Tulo::testing::AppPartsAccess::SetCursorImage(app.DisplayModes(), 3, nullptr);
    app.DisplayModes().Display()->SetCursorImage(nullptr);
}

}  // namespace
