/*
 * Drives the display interface against a simulated device and window system and compares what
 * reaches the screen with what was drawn. Each test calls Init, windowed or full screen, paints
 * the frame surface and calls Redraw, then reads the device's last shown frame. The counters say
 * how a present was done: shown_count rises with each successful present, while the primary
 * surface's version moves only when something was copied to it. The tests rest on that difference
 * to tell a partial copy from a whole one. Others cover pixel formats, refresh rates, error codes,
 * aspect correction and reading the frame.
 */
#include "framework/testing/display_test_fixture.h"
#include "framework/testing/display_access.h"
#include "framework/testing/app_parts_access.h"

#include <gtest/gtest.h>

#include <tuple>

#include <stdexcept>
#include <vector>

namespace {

using Tulo::DDInterface;
using Tulo::testing::DisplayFixture;

// Init derives the channel widths, shifts and conversion tables from the desktop's format, so the
// same display is initialised again for each format and must replace what the previous one left.
TEST_F(DisplayFixture, DescribesTheDisplayFormat)
{
    struct Case {
        platform::PixelFormat format;
        int bits[3];
        int shifts[3];
        std::uint32_t red128;
    };
    // For 565, 128 x 0xF800 / 255 is 0x7C7C, and keeping only the bits of the mask leaves 0x7800.
    // For 555, 128 x 0x7C00 / 255 is 0x3E3E, which leaves 0x3C00.
    const Case cases[] = {
        {platform::PixelFormat::xrgb8888(), {8, 8, 8}, {16, 8, 0}, 0x800000},
        {platform::PixelFormat::rgb565(), {5, 6, 5}, {11, 5, 0}, 0x7800},  // 128 x mask / 255, truncated
        {platform::PixelFormat::rgb555(), {5, 5, 5}, {10, 5, 0}, 0x3C00},
    };
    for (const auto& c : cases) {
        device.set_desktop_format(c.format);
        ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK) << display.ErrorText();
        EXPECT_EQ(display.mRGBBits, c.format.bits_per_pixel);
        EXPECT_EQ(display.mRedMask, c.format.red_mask);
        EXPECT_EQ((std::array{display.mRedBits, display.mGreenBits, display.mBlueBits}), (std::array{c.bits[0], c.bits[1], c.bits[2]}));
        EXPECT_EQ((std::array{display.mRedShift, display.mGreenShift, display.mBlueShift}), (std::array{c.shifts[0], c.shifts[1], c.shifts[2]}));
        EXPECT_EQ(display.mRedConvTable[255], c.format.red_mask);
        EXPECT_EQ(display.mRedConvTable[0], 0u);
        EXPECT_EQ(display.mRedConvTable[128], c.red128);
        const int maxRed = (1 << c.bits[0]) - 1;
        // The add table is indexed by the sum of two channel values and holds that sum capped at
        // the channel's maximum. With 5 bits the maximum is 31, so there are 63 entries, 0 to 62:
        // entry 30 gives 30 and entry 62 gives 31.
        ASSERT_EQ(display.mRedAddTable.size(), static_cast<std::size_t>(2 * maxRed + 1));
        EXPECT_EQ(display.mRedAddTable[maxRed - 1], maxRed - 1);
        EXPECT_EQ(display.mRedAddTable[2 * maxRed], maxRed);
        EXPECT_TRUE(Tulo::IsRedHighChannelOrder());
    }
    EXPECT_EQ(display.mInitCount, 3);
}

TEST_F(DisplayFixture, InitFailuresGiveTheirCodesAndTexts)
{
    // A 24-bit desktop is refused, and Redraw must then report failure instead of presenting.
    device.set_desktop_format(platform::PixelFormat::rgb888());
    EXPECT_EQ(display.Init(window, true), DDInterface::RESULT_INVALID_COLORDEPTH);
    EXPECT_FALSE(display.Redraw(nullptr));

    device.set_desktop_format(platform::PixelFormat::xrgb8888());
    // Passing false asks for full screen, which here needs a change of mode that the device now
    // refuses. The later Inits in this test are windowed and reach their own failures.
    device.set_only_desktop_mode(true);
    EXPECT_EQ(display.Init(window, false), DDInterface::RESULT_DISPCHANGE_FAIL);
    EXPECT_EQ(display.ErrorText(), "SetDisplayMode FullScreen: DDERR_INVALIDMODE");
    EXPECT_FALSE(display.mInitialized);

    // Without a device the first step fails. With a device but no 3D device, a display told to use
    // 3D fails later and puts the reason in the error text.
    DDInterface without(&app.AsDisplayHost(), nullptr);
    EXPECT_EQ(without.Init(window, true), DDInterface::RESULT_DD_CREATE_FAIL);
    DDInterface without3D(&app.AsDisplayHost(), &device, nullptr);
    without3D.SetUse3D(true);
    EXPECT_EQ(without3D.Init(window, true), DDInterface::RESULT_UNKNOWN);
    EXPECT_EQ(without3D.ErrorText(), "3D init error: QueryInterface IID_IDirect3D7: DDERR_NODIRECTDRAWHW");
    EXPECT_EQ(device.shown_count(), 0);
}

TEST(DisplayResults, TextsOfTheResultCodes)
{
    // The position in the array is the numeric code, so reordering the result codes breaks this
    // test. Numbers beyond the known codes, 8 and -1 here, give RESULT_UNKNOWN.
    const char* const expected[] = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL",
                                    "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH", "RESULT_UNKNOWN", "RESULT_UNKNOWN"};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(DDInterface::ResultToString(code), expected[code]);
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
}

TEST_F(DisplayFixture, RefreshRateIsClampedAndMarksBrokenSync)
{
    struct Case {
        int reported;
        int rate;
        int period;
        bool broken;
    };
    // The rate is held between 60 and 100, and having to correct it is what marks sync as broken;
    // the limit of 100 itself is accepted. The period is 1000 / rate in whole milliseconds: 1000 /
    // 75 gives 13 and 1000 / 60 gives 16.
    const Case cases[] = {{75, 75, 13, false}, {0, 60, 16, true}, {50, 60, 16, true}, {120, 100, 10, true}, {100, 100, 10, false}};
    for (const auto& c : cases) {
        // Cleared before each Init, so that a flag left by the previous case cannot pass for the
        // result of this one.
        Tulo::testing::AppPartsAccess::SetVSyncBroken(app.Timing(), false);
        device.set_refresh_rate(c.reported);
        ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK);
        EXPECT_EQ(display.mRefreshRate, c.rate) << c.reported;
        EXPECT_EQ(display.mMillisecondsPerFrame, c.period) << c.reported;
        EXPECT_EQ(app.Timing().VSyncBroken(), c.broken) << c.reported;
    }
}

TEST_F(DisplayFixture, WindowedPresentShowsTheDrawSurface)
{
    // Before Init there is nothing to present, and Redraw says so by returning false.
    EXPECT_FALSE(display.Redraw(nullptr));
    ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK);
    PaintPattern(*display.GetFrameSurface());
    ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
    const auto& frame = device.last_frame();
    ASSERT_EQ(frame.width, 160);
    for (auto [x, y] : {std::pair{0, 0}, {159, 119}, {80, 7}})
        EXPECT_EQ(frame.at(x, y), Pattern(x, y));

    // A clipped present changes only the clip.
    display.GetFrameSurface()->fill(nullptr, 0);
    // Tulo::Rect is x, y, width and height, so the clip covers 10 to 14 in both directions. The
    // surface is black throughout, but (9, 9) lies outside the clip and must keep the pattern
    // shown earlier.
    const Tulo::Rect clip{10, 10, 5, 5};
    ASSERT_TRUE(display.Redraw(&clip));
    EXPECT_EQ(device.last_frame().at(12, 12), 0xFF000000u);
    EXPECT_EQ(device.last_frame().at(9, 9), Pattern(9, 9));

    // A window moved since Init (the program centres its window) still shows the whole frame.
    PaintPattern(*display.GetFrameSurface());
    host.windows.move_window(window, 300, 200);
    ASSERT_TRUE(display.Redraw(nullptr));
    for (auto [x, y] : {std::pair{0, 0}, {159, 119}, {80, 100}})
        EXPECT_EQ(device.last_frame().at(x, y), Pattern(x, y)) << x << "," << y;
}

// Each present copies only the rows that differ from the screen; what the screen shows must be
// what copying the whole frame shows, whatever changed.
TEST_F(DisplayFixture, PresentOfTheChangedRowsShowsWhatAWholePresentShows)
{
    // Both depths are run because the comparison works on the surface's own pixels, and a 16-bit
    // frame stores two of them where a 32-bit one stores one.
    for (const bool sixteenBits : {false, true}) {
        device.set_desktop_format(sixteenBits ? platform::PixelFormat::rgb565() : platform::PixelFormat::xrgb8888());
        ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK) << display.ErrorText();
        platform::Surface& frame = *display.GetFrameSurface();
        PaintPattern(frame);
        ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
        struct Change {
            const char* what;
            std::vector<platform::SurfaceRect> areas;  // filled with the colour
            std::uint32_t argb;
            bool shows_as_before;
        };
        // The rectangles are left, top, right and bottom with the last two exclusive, so {159,
        // 119, 160, 120} is a single pixel. The order matters: the last row counts as unchanged
        // only because the one before it has painted the whole frame in the same colour.
        const Change changes[] = {
            {"nothing", {}, 0, true},
            {"one pixel at the top left", {{0, 0, 1, 1}}, 0xFFFF0000u, false},
            {"one pixel at the bottom right", {{159, 119, 160, 120}}, 0xFF00FF00u, false},
            {"a band in the middle", {{20, 40, 140, 55}}, 0xFF0000FFu, false},
            {"two far pixels", {{3, 2, 4, 3}, {150, 110, 151, 111}}, 0xFFFFFFFFu, false},
            {"the whole frame", {{0, 0, 160, 120}}, 0xFF102030u, false},
            {"a pixel painted as it is shown", {{0, 0, 1, 1}}, 0xFF102030u, true},
        };
        for (const Change& change : changes) {
            for (const platform::SurfaceRect& area : change.areas)
                ASSERT_EQ(frame.fill(&area, frame.format().from_argb(change.argb)), platform::dd_ok);
            // The version is compared before and after the present: an equal one shows that
            // nothing was written to the primary surface.
            const std::uint32_t primaryBefore = Tulo::testing::DisplayAccess::Primary(display).version();
            const int shownBefore = device.shown_count();
            ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
            EXPECT_EQ(device.shown_count(), shownBefore + 1) << change.what;  // every present is still heard
            EXPECT_EQ(Tulo::testing::DisplayAccess::Primary(display).version() == primaryBefore, change.shows_as_before) << change.what;
            EXPECT_EQ(device.last_frame().argb, frame.read_argb(frame.rect())) << change.what << (sixteenBits ? " at 16 bits" : "");
        }
        // A window that lost its picture gets the whole frame again, changed or not.
        display.ShowWholeAtNextRedraw();
        const std::uint32_t primaryBefore = Tulo::testing::DisplayAccess::Primary(display).version();
        ASSERT_TRUE(display.Redraw(nullptr));
        EXPECT_NE(Tulo::testing::DisplayAccess::Primary(display).version(), primaryBefore);
    }
}

// A window dragged partly off the desktop shows its part on it: a present compares and copies no
// more than that part, and of it only what changed, as it does for a window wholly on it.
TEST_F(DisplayFixture, AWindowPartlyOffTheDesktopIsPresentedByItsChangesAlone)
{
    ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK) << display.ErrorText();
    const platform::ScreenRect screen = host.windows.screen_rect();
    platform::Surface& frame = *display.GetFrameSurface();
    platform::Surface& primary = Tulo::testing::DisplayAccess::Primary(display);
    // One position leaves a strip one pixel wide outside at two edges, the other hides half the
    // window. In the second, the visible part does not begin at the frame's own left column, so a
    // mix-up of screen and frame coordinates shows.
    for (const auto& [what, x, y] : {std::tuple{"over the right and bottom edges by a pixel", screen.right - 159, screen.bottom - 119},
                                     std::tuple{"half over the left edge", screen.left - 80, 50}}) {
        SCOPED_TRACE(what);
        host.windows.move_window(window, x, y);
        const platform::SurfaceRect client = host.windows.client_rect_on_screen(window);
        // The client area cut to the primary surface, in screen coordinates. Subtracting the
        // client's corner turns it into frame coordinates, as the code below does throughout.
        const platform::SurfaceRect seen = platform::intersect(client, primary.rect());
        ASSERT_FALSE(platform::is_empty(seen));
        ASSERT_NE(seen, client);
        // What the window shows of the frame: its part on the desktop, the rest black.
        const auto shown_of_frame = [&] {
            // Starts as a black 160x120 frame, so whatever lies off the desktop is expected to be
            // black.
            std::vector<std::uint32_t> want(160 * 120, 0xFF000000u);
            for (int row = seen.top; row < seen.bottom; ++row)
                for (int column = seen.left; column < seen.right; ++column)
                    want[static_cast<std::size_t>(row - client.top) * 160 + static_cast<std::size_t>(column - client.left)] =
                        frame.argb(column - client.left, row - client.top);
            return want;
        };
        PaintPattern(frame);
        // The window has just moved, so the whole visible part is requested once. This gives the
        // counts below a known starting point.
        display.ShowWholeAtNextRedraw();
        ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
        EXPECT_EQ(device.last_frame().argb, shown_of_frame());

        // Nothing changed: nothing is copied.
        std::uint32_t before = primary.version();
        ASSERT_TRUE(display.Redraw(nullptr));
        EXPECT_EQ(primary.version(), before);
        // A change noted where it was drawn: that alone is copied, in one blit.
        const platform::SurfaceRect painted{seen.left - client.left + 2, seen.top - client.top + 3,
                                            seen.left - client.left + 9, seen.top - client.top + 5};
        display.BeginNotedDraw();
        ASSERT_EQ(frame.fill(&painted, frame.format().from_argb(0xFFFF8000u)), platform::dd_ok);
        // The note takes x, y, width and height while the fill took edges, hence the conversion.
        display.EndNotedDraw({{painted.left, painted.top, painted.width(), painted.height()}});
        before = primary.version();
        ASSERT_TRUE(display.Redraw(nullptr));
        // An increase of exactly one means a single copy; copying in several parts would raise the
        // version further.
        EXPECT_EQ(primary.version(), before + 1);
        EXPECT_EQ(device.last_frame().argb, shown_of_frame());
    }
}

// A drawing noted with its rectangles is all the next present copies, as one show: nothing is
// compared, nor copied between rectangles far apart. A drawing the display was not told of
// makes it compare the rows again.
TEST_F(DisplayFixture, PresentCopiesWhatWasNotedAsDrawn)
{
    ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK) << display.ErrorText();
    platform::Surface& frame = *display.GetFrameSurface();
    PaintPattern(frame);
    ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
    // Writes straight to the surface, so the display learns of the drawing only through the notes
    // made around this call.
    const auto paint = [&](platform::SurfaceRect area, std::uint32_t argb) {
        ASSERT_EQ(frame.fill(&area, frame.format().from_argb(argb)), platform::dd_ok);
    };
    // The painted pixel is the same in each case; what varies is whether the noted areas include
    // it. The cases with shown set to false are the proof that notes are taken at their word: the
    // pixel is changed in the frame, yet the screen keeps the old one.
    const struct {
        const char* what;
        bool noted;
        std::vector<Tulo::Rect> told;
        platform::SurfaceRect painted;
        std::uint32_t argb;
        bool shown;  // (20, 40) on the screen takes the colour
    } cases[] = {
        {"noted where it was drawn", true, {{10, 30, 40, 20}}, {20, 40, 21, 41}, 0xFFFF0000u, true},
        {"drawn outside what was noted", true, {{100, 100, 10, 10}}, {20, 40, 21, 41}, 0xFF00FF00u, false},
        {"drawn between two noted far apart", true, {{0, 0, 10, 10}, {140, 100, 10, 10}}, {20, 40, 21, 41}, 0xFF00FFFFu, false},
        {"noted in two parts, one where it was drawn", true, {{140, 100, 10, 10}, {15, 35, 10, 10}}, {20, 40, 21, 41}, 0xFFFFFF00u, true},
        {"drawn without a note", false, {}, {20, 40, 21, 41}, 0xFF0000FFu, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noted)
            display.BeginNotedDraw();
        paint(c.painted, c.argb);
        if (c.noted)
            display.EndNotedDraw(c.told);
        const int shownBefore = device.shown_count();
        ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
        EXPECT_EQ(device.shown_count(), shownBefore + 1);
        EXPECT_EQ(device.last_frame().at(20, 40) == c.argb, c.shown);
        // (5, 5) is not painted in any of the cases, so it has to keep the pattern whether or not
        // a copy passed over it.
        EXPECT_EQ(device.last_frame().at(5, 5), Pattern(5, 5));
    }
}

TEST_F(DisplayFixture, TearFreePresentFallsBackAfterThreeFailedWaits)
{
    // This combination selects the present that follows the scan line. While the position can be
    // read, it needs no wait for the vertical blank.
    Tulo::testing::AppPartsAccess::SetWaitForVSync(app.Timing(), true);
    Tulo::testing::AppPartsAccess::SetSoftVSyncWait(app.Timing(), false);
    ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK);
    PaintPattern(*display.GetFrameSurface());
    ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();  // the beam runs on the virtual clock
    EXPECT_EQ(display.mScanLineFailCount, 0);
    EXPECT_EQ(device.vertical_blank_waits(), 0);
    EXPECT_EQ(device.last_frame().at(5, 100), Pattern(5, 100));

    device.set_scan_line_fails(true);
    // A failed reading does not fail the present: it falls back to one wait for the vertical blank
    // each time. The failure count stops at 3, while the waits go on rising to 5.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
        EXPECT_EQ(display.mScanLineFailCount, std::min(i, 3));
        EXPECT_EQ(device.vertical_blank_waits(), i);
    }
    // The scan line can be read again, but the count is already at its limit and is not reset.
    device.set_scan_line_fails(false);
    ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
    EXPECT_EQ(display.mScanLineFailCount, 3);  // no more attempts
}

TEST_F(DisplayFixture, FullScreen3DCorrectsTheAspectWithBlackBars)
{
    host.windows.set_screen({0, 0, 1280, 720});
    const auto fullScreen = FullScreenWindow();
    display.SetUse3D(true);
    ASSERT_EQ(display.Init(fullScreen, false), DDInterface::RESULT_OK) << display.ErrorText();
    EXPECT_TRUE(display.mIsAspectCorrected);
    EXPECT_EQ(display.mDisplayWidth, 1280);
    EXPECT_EQ(display.mDisplayHeight, 720);
    // The frame is 160x120, so a height of 720 scales it by 6 to a width of 960. The remaining
    // 1280 - 960 = 320 columns are split into bars of 160 on each side.
    EXPECT_EQ(display.mPresentationRect, (Tulo::Rect{160, 0, 960, 720}));
    PaintPattern(*display.GetFrameSurface());
    ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
    const auto& frame = device.last_frame();
    ASSERT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.at(0, 0), 0xFF000000u);
    EXPECT_EQ(frame.at(1279, 719), 0xFF000000u);
    EXPECT_EQ(frame.at(160, 0), Pattern(0, 0));
    // Frame pixel (10, 10) lands at (160 + 60, 60): the bar shifts only the horizontal position.
    EXPECT_EQ(frame.at(160 + 6 * 10, 6 * 10), Pattern(10, 10));  // scaled by 6
}

TEST_F(DisplayFixture, FullScreen2DSetsTheApplicationsMode)
{
    host.windows.set_screen({0, 0, 1280, 720});
    const auto fullScreen = FullScreenWindow();
    // Without 3D the display changes the screen mode to the application's 160x120 instead of
    // scaling, so there are no bars. The picture must be the same with page flipping as without
    // it.
    for (bool pageFlip : {true, false}) {
        Tulo::testing::AppPartsAccess::SetPageFlip(app.DisplayModes(), pageFlip);
        ASSERT_EQ(display.Init(fullScreen, false), DDInterface::RESULT_OK) << display.ErrorText();
        EXPECT_FALSE(display.mIsAspectCorrected);
        EXPECT_EQ(display.mDisplayWidth, 160);
        PaintPattern(*display.GetFrameSurface());
        ASSERT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
        ASSERT_EQ(device.last_frame().width, 160);
        EXPECT_EQ(device.last_frame().at(159, 119), Pattern(159, 119)) << pageFlip;
    }
}

TEST_F(DisplayFixture, AFrameReadGetsThePresentedSurfaceAndGivesItBack)
{
    // A reader holds the frame while the display's own reference is set aside; the display
    // must have it back afterwards, also when the reader throws, or the next present fails.
    ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK) << display.ErrorText();
    for (const bool videoOnly : {false, true}) {
        SCOPED_TRACE(videoOnly ? "video-only drawing" : "system-memory drawing");
        display.SetVideoOnlyDraw(videoOnly);
        platform::Surface* const presented = display.GetFrameSurface();
        ASSERT_NE(presented, nullptr);
        // With system-memory drawing the presented frame is the draw surface itself; with
        // video-only drawing it is a different surface, so a reader has to be given the frame and
        // not the draw surface.
        EXPECT_EQ(presented == display.DrawSurface().get(), !videoOnly);
        const platform::Surface* read = nullptr;
        // Only the raw address is kept, for comparison, so no extra reference to the surface
        // outlives the call.
        display.ReadFrame([&](const std::shared_ptr<platform::Surface>& frame) { read = frame.get(); });
        EXPECT_EQ(read, presented);
        EXPECT_EQ(display.GetFrameSurface(), presented);

        EXPECT_THROW(display.ReadFrame([](const std::shared_ptr<platform::Surface>&) { throw std::runtime_error("unreadable"); }),
                     std::runtime_error);
        EXPECT_EQ(display.GetFrameSurface(), presented);
        // Presenting after the throw shows that the display's reference is back in working order,
        // not merely that the address matches.
        EXPECT_TRUE(display.Redraw(nullptr)) << display.ErrorText();
    }
}

TEST_F(DisplayFixture, LostPrimaryFailsThePresent)
{
    ASSERT_EQ(display.Init(window, true), DDInterface::RESULT_OK);
    Tulo::testing::DisplayAccess::Primary(display).set_lost(true);
    EXPECT_FALSE(display.Redraw(nullptr));
    EXPECT_EQ(display.ErrorText(), "Redraw Windowed: DDERR_SURFACELOST");
    // The flag must fall on the failing path as well, not only after a successful present.
    EXPECT_FALSE(display.mInRedraw);
}

}  // namespace
