// What the play desktop draws: the demo level mid-play against its reference picture, and the
// second cursor of the differences mode mirrored into the other level window.
// Regenerate the references on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='GameDesktopPicture*'

#include "gui/desktop/game_desktop.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/testing/reference_image.h"
#include "gui/app/cursor_manager.h"
#include "gui/tools/level_play.h"
#include "logic/game/game.h"
#include "logic/geometry/level_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using demo::LevelPlay;

// Compares drawn frames with stored pictures and checks where the second cursor appears. The first
// test plays a scripted level and keeps only its pixels; the others share DifferencesPlay, which
// starts a differences level with a CursorManager over stub classes, so each cursor is a known
// wedge. In those tests the mouse position is set on the desktop first, and the second cursor is
// read or drawn afterwards. Both picture comparisons pass through desktop_as_image, which makes
// the pixels opaque.
std::string desktop_reference(const char* name)
{
    return std::string(KOVRA_GUI_SOURCE_DIR) + "/desktop/tests/reference/" + name;
}

ImageLib::Image desktop_as_image(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    ImageLib::Image image(width, height);
    // Copies as many pixels as the vector holds, so its size must equal width * height.
    std::copy(pixels.begin(), pixels.end(), image.bits.get());
    for (std::size_t i = 0; i < image.PixelCount(); ++i)
        image.bits[i] |= 0xFF000000u;  // the colour is compared, not the frame's alpha
    return image;
}

TEST(GameDesktopPicture, DemoLevelMidPlayMatchesItsPicture)
{
    // Lives outside the block, so the frame outlasts the LevelPlay, which is gone before the
    // comparison.
    std::vector<std::uint32_t> pixels;
    {
        demo::LevelPlayOptions options = demo::default_level_play_options();
        options.play_mode = "by_title";
        LevelPlay play(options);
        ASSERT_TRUE(play.started());
        // The reference belongs to exactly this script; changing a command or a wait can change
        // the frame.
        std::istringstream script("wait 300\nfind\nhint\nwait 300\nmove 600 300\n");
        ASSERT_TRUE(play.run_script(script));
        pixels = play.pixels();
    }
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    Tulo::testing::ExpectMatchesReference(desktop_as_image(pixels, 1024, 768),
                                          desktop_reference("level_forest_mid_play.png"));
}

// Keeps the tests off the real system cursor: changes are ignored and the kind stays 0.
class DesktopTestCursorSystem final : public CursorSystem {
public:
    int cursor_kind() const override { return 0; }
    void set_cursor_kind(int) override {}
    void show_system_cursor(bool) override {}
};

// Every cursor is a 9 x 13 wedge, white with a dark edge, its hot spot at the tip.
class DesktopTestCursorPictures final : public CursorPictures {
public:
    std::shared_ptr<Tulo::Image> picture(const std::string&) override
    {
        auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
        image->SetSize(9, 13);
        std::uint32_t* bits = image->GetBits();
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 9; ++x) {
                // Integer division gives each row's last column: 0 in row 0, 3 in row 5, 8 in row
                // 12.
                const bool inside = x <= y * 9 / 13;
                const bool edge = inside && (x == 0 || x == y * 9 / 13 || y == 12);
                bits[y * 9 + x] = !inside ? 0u : edge ? 0xFF202020u : 0xFFFFFFFFu;
            }
        image->MarkBitsChanged();
        return image;
    }
    // With no offset the tip lies on the pointer, so a screen pixel is the mouse position plus the
    // wedge pixel; the pixel checks below count on it.
    std::optional<math::Point2i> offset(const std::string&) override { return math::Point2i{0, 0}; }
};

struct DifferencesPlay {
    DifferencesPlay()
    {
        cursors.set_custom(true);
        cursors.set_cursor(0);
        demo::LevelPlayOptions options = demo::default_level_play_options();
        options.level = "forest_differences";
        options.play_mode = "search_differences";
        // The play gets a pointer to this object's manager, so cursors has to outlive play.
        options.cursors = &cursors;
        play = std::make_unique<LevelPlay>(options);
        // The two pictures side by side on the screen, so that the mirror lands in view.
        const std::array<math::Rect2<int>, 2> halves{math::Rect2<int>(0, 0, 512, 768), math::Rect2<int>(512, 0, 1024, 768)};
        // Replaces the windows of the level already started, so this has to follow the creation of
        // play.
        play->desktop().game()->windows() = logic::make_windows(halves);
    }

    // The order of these members matters: cursors is built from the two stubs above it, and on
    // destruction play goes first, then cursors, then the stubs.
    DesktopTestCursorSystem system;
    DesktopTestCursorPictures pictures;
    CursorManager cursors{system, pictures};
    std::unique_ptr<LevelPlay> play;
};

TEST(GameDesktopPicture, SecondCursorMirrorsTheMouseIntoTheOtherWindow)
{
    DifferencesPlay f;
    GameDesktop& desktop = f.play->desktop();
    ASSERT_EQ(desktop.game()->play_mode(), logic::PlayMode::search_differences);
    const struct {
        int x, y;
        bool inside;
        // The windows are 512 apart, so x shifts by 512 towards the other one and y stays: 100
        // becomes 612, 700 becomes 188. Outside both windows the point is (0, 0).
        float mirrored_x, mirrored_y;
    } cases[] = {
        {100, 200, true, 612, 200},
        {700, 50, true, 188, 50},
        {511, 767, true, 1023, 767},
        {1100, 200, false, 0, 0},  // in no window: no mirror
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        desktop.set_mouse_position({c.x, c.y});
        EXPECT_EQ(desktop.second_cursor().in_difference_window(), c.inside);
        const math::Point2f mirrored = desktop.second_cursor().mirrored_mouse_point();
        EXPECT_FLOAT_EQ(mirrored.x(), c.mirrored_x);
        EXPECT_FLOAT_EQ(mirrored.y(), c.mirrored_y);
    }

    // The mouse's own cursor and its mirror, drawn over an empty screen.
    desktop.set_mouse_position({100, 200});
    auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
    picture->SetSize(1024, 768);
    {
        Tulo::Graphics g(picture.get());
        desktop.second_cursor().on_draw(g);
        // The manager is given the same position as the desktop, so the two wedges stand exactly
        // 512 apart.
        f.cursors.set_position({100, 200});
        f.cursors.draw(g);
    }
    const std::uint32_t* bits = picture->GetBits();
    // Ignores alpha and the low four bits of each channel: 0xF0 to 0xFF passes as white, while the
    // 0x20 edge and empty pixels fail.
    auto white = [bits](int x, int y) { return (bits[y * 1024 + x] & 0xF0F0F0u) == 0xF0F0F0u; };
    // Row 5 of the wedge spans columns 0 to 3 with dark ends, so column 2 is white.
    EXPECT_TRUE(white(612 + 2, 200 + 5));  // inside the mirrored wedge
    EXPECT_TRUE(white(100 + 2, 200 + 5));  // inside the mouse's own
    // Lies between the wedges, which cover x 100 to 108 and 612 to 620, so nothing may be drawn
    // here.
    EXPECT_EQ(bits[(200 + 5) * 1024 + 300], 0u);
    const std::vector<std::uint32_t> pixels(bits, bits + 1024 * 768);
    f.play.reset();
    Tulo::testing::ExpectMatchesReference(desktop_as_image(pixels, 1024, 768),
                                          desktop_reference("second_cursor_mirrored.png"));
}

TEST(GameDesktopPicture, SecondCursorIsNotDrawnWhenItsConditionsFail)
{
    DifferencesPlay f;
    GameDesktop& desktop = f.play->desktop();
    // Each row breaks one condition and keeps the other two, so an empty picture can be put down
    // to that one.
    const struct {
        const char* what;
        bool custom_cursors;
        bool play_input;
        math::Point2<int> mouse;
    } cases[] = {
        {"custom cursors off", false, true, {100, 200}},
        {"a foul holds the input", true, false, {100, 200}},
        {"the mouse in no window", true, true, {1100, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one play, so every condition is set anew; otherwise the cursors switched
        // off by the first row would hide the later results.
        f.cursors.set_custom(c.custom_cursors);
        f.cursors.set_cursor(0);
        desktop.set_play_input_enabled(c.play_input);
        desktop.set_mouse_position(c.mouse);
        auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
        picture->SetSize(1024, 768);
        Tulo::Graphics g(picture.get());
        desktop.second_cursor().on_draw(g);
        const std::uint32_t* bits = picture->GetBits();
        // Counts over the whole picture, so a cursor drawn at a wrong place fails too.
        EXPECT_EQ(std::count_if(bits, bits + 1024 * 768, [](std::uint32_t p) { return p != 0; }), 0);
    }
}

}  // namespace
}  // namespace kovra::game::gui
