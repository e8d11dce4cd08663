/*
 * Tests the cursor that the display draws into its own frame: presented, moved between presents,
 * cut off at the corner, blended, and drawn in full screen. Start initialises the display, paints
 * a known pattern and sets the cursor image; a test then chooses a position, presents or shows the
 * move, and has the shown frame compared with pattern and cursor. Since the whole frame is
 * compared, remains of an earlier cursor position count as wrong pixels.
 */
#include "framework/image/memory_image.h"
#include "framework/testing/display_test_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tulo::DDInterface;

constexpr std::uint32_t kRed = 0xFFFF0000;

struct SoftwareCursor : Tulo::testing::DisplayFixture {
    Tulo::MemoryImage cursor{nullptr};

    SoftwareCursor()
    {
        // 8 x 8 opaque red with a transparent top-left pixel.
        std::vector<std::uint32_t> bits(64, kRed);
        // The transparent corner shows whether the pattern comes through, or the cursor is copied
        // as a solid box.
        bits[0] = 0;
        cursor.AssignBits(bits.data(), 8, 8, true);
    }

    void Start(bool windowed = true, platform::WindowHandle on = platform::no_window)
    {
        // Initialisation comes first because the frame surface painted on the next line belongs to
        // the initialised display.
        ASSERT_EQ(display.Init(on == platform::no_window ? window : on, windowed), DDInterface::RESULT_OK) << display.ErrorText();
        PaintPattern(*display.GetFrameSurface());
        ASSERT_TRUE(display.SetCursorImage(&cursor));
    }

    // Every pixel of the shown frame: red inside the cursor drawn centred at (cx, cy), else the pattern.
    void ExpectCursorAt(int cx, int cy)
    {
        const auto& frame = device.last_frame();
        // The position is the centre of the 8 x 8 image: at (20, 20) the box covers 16 to 23 on
        // both axes.
        const int left = cx - 4;
        const int top = cy - 4;
        int wrong = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const bool inCursor = x >= left && x < left + 8 && y >= top && y < top + 8 && !(x == left && y == top);
                // The count goes up for every wrong pixel, but only the first three are printed,
                // so a badly wrong frame does not flood the log.
                if (frame.at(x, y) != (inCursor ? kRed : Pattern(x, y)) && ++wrong < 4)
                    ADD_FAILURE() << "pixel " << x << "," << y << " with the cursor at " << cx << "," << cy;
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(SoftwareCursor, WindowedPresentCompositesAndLeavesTheDrawSurfaceClean)
{
    Start();
    display.SetCursorPos(20, 20);  // stored for the present
    ASSERT_TRUE(display.Redraw(nullptr));
    EXPECT_FALSE(display.ShowCursorMove()) << "the present showed it";
    ExpectCursorAt(20, 20);
    // (18, 18) lies inside the cursor box, so finding the pattern there shows that the cursor went
    // into the shown frame and not into the draw surface.
    EXPECT_EQ(display.GetFrameSurface()->argb(18, 18), Pattern(18, 18));
    EXPECT_TRUE(display.mHasOldCursorArea);
}

TEST_F(SoftwareCursor, MovesBetweenFramesWithoutTraces)
{
    Start();
    display.mCursorX = display.mCursorY = 20;
    ASSERT_TRUE(display.Redraw(nullptr));
    struct Step {
        int x;
        int y;
    };
    // Overlapping boxes, a jump beyond the box, back to the corner and partly out of the window.
    const Step steps[] = {{30, 20}, {30, 28}, {130, 90}, {0, 0}, {2, 3}, {158, 118}, {150, 110}};
    for (const auto& step : steps) {
        // Storing a position must not show a frame; ShowCursorMove is the call that does.
        const int shown = device.shown_count();
        display.SetCursorPos(step.x, step.y);
        EXPECT_EQ(device.shown_count(), shown) << "storing draws nothing";
        ASSERT_TRUE(display.ShowCursorMove());
        ExpectCursorAt(step.x, step.y);
        EXPECT_EQ(display.mCursorDrawnX, step.x);
    }
    // The next present starts from a clean draw surface.
    ASSERT_TRUE(display.Redraw(nullptr));
    ExpectCursorAt(150, 110);
}

TEST_F(SoftwareCursor, CornerCursorSavesOnlyTheVisiblePart)
{
    Start();
    // At (0, 0) the box begins at -4, so only its lower right 4 x 4 pixels are visible. The move
    // that follows must restore just those.
    display.mCursorX = display.mCursorY = 0;
    ASSERT_TRUE(display.Redraw(nullptr));
    ExpectCursorAt(0, 0);
    display.SetCursorPos(100, 60);
    ASSERT_TRUE(display.ShowCursorMove());
    ExpectCursorAt(100, 60);
}

TEST_F(SoftwareCursor, SameImageIsNoChangeAndNullRemovesTheCursor)
{
    Start();
    // Start has already set this image, so setting it again reports no change.
    EXPECT_FALSE(display.SetCursorImage(&cursor));
    display.mCursorX = display.mCursorY = 40;
    ASSERT_TRUE(display.Redraw(nullptr));
    ASSERT_TRUE(display.SetCursorImage(nullptr));
    ASSERT_TRUE(display.Redraw(nullptr));
    // This position puts the box wholly outside the frame, so the pattern is expected at every
    // pixel.
    ExpectCursorAt(-100, -100);
    EXPECT_FALSE(display.mHasOldCursorArea);
}

TEST_F(SoftwareCursor, BlendsTranslucentPixels)
{
    std::vector<std::uint32_t> bits(64, 0x80FFFFFF);
    cursor.AssignBits(bits.data(), 8, 8, true);
    Start();
    display.mCursorX = display.mCursorY = 50;
    ASSERT_TRUE(display.Redraw(nullptr));
    const std::uint32_t under = Pattern(50, 50);
    const std::uint32_t shown = device.last_frame().at(50, 50);
    for (int shift : {16, 8, 0}) {
        // Alpha 0x80 is 128, which leaves the ground a weight of 255 - 128 = 127. Adding 127
        // before the division rounds to the nearest value: over a channel of 0 the result is 32767
        // / 255 = 128. The tolerance of 1 allows for another way of rounding.
        const int expected = (((under >> shift) & 0xFF) * 127 + 255 * 128 + 127) / 255;
        EXPECT_NEAR(static_cast<int>((shown >> shift) & 0xFF), expected, 1) << shift;
    }
}

TEST_F(SoftwareCursor, FlipDrawsTheCursorIntoTheBackBuffer)
{
    host.windows.set_screen({0, 0, 160, 120});
    // Not windowed, so that the present flips buffers; moving the cursor has to work there without
    // a new Redraw too.
    Start(false, FullScreenWindow());
    display.mCursorX = 70;
    display.mCursorY = 50;
    ASSERT_TRUE(display.Redraw(nullptr));
    ExpectCursorAt(70, 50);
    display.SetCursorPos(75, 52);
    ASSERT_TRUE(display.ShowCursorMove());
    ExpectCursorAt(75, 52);
}

}  // namespace
