/*
 * Checks how the board-recovery settings are read from XML attributes, and plays whole traces
 * through the game's mouse and update calls. The fixture builds a game from in-memory settings and
 * preloaded pictures. The settings read the mouse through a callback, so a test sets the mouse
 * field first and then presses the button or updates. Two counters record how often the game ran
 * its callbacks.
 */
#include "minigames/board_recovery/board_recovery.h"

#include "minigames/testing/pictures.h"

#include "framework/image/graphics.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::board_recovery {
namespace {

using minigames::testing::paint;
using minigames::testing::picture;

TEST(BoardRecoverySettings, LinesEndAtTheFirstIncompleteEntry)
{
    const struct { std::vector<const char*> keys; std::size_t lines; } cases[] = {
        {{}, 0},
        {{"line0/@end0_position"}, 0},
        {{"line0/@end0_position", "line0/@end1_position", "line2/@end0_position", "line2/@end1_position"}, 1},
        {{"line0/@end0_position", "line0/@end1_position", "line1/@end0_position", "line1/@end1_position"}, 2},
    };
    for (const auto& c : cases) {
        corvel::XmlAttributesReader r;
        r["b/@brush_size"] = "4";
        for (const char* key : c.keys)
            r[std::string("b/lines/") + key] = "1;2";
        EXPECT_EQ(BoardRecoverySettings(r, "b", nullptr).lines.size(), c.lines);
    }
}

// Truncation goes toward zero: -3.7 becomes -3, where rounding down would give -4. Eleven lines
// are made so that index 10 shows a two-digit number in the paths.
TEST(BoardRecoverySettings, PointsTruncateAndPathsCarryTheIndex)
{
    corvel::XmlAttributesReader r;
    r["b/@graphics_dir"] = "g";
    r["b/@brush_size"] = "12.5";
    for (int i = 0; i <= 10; ++i) {
        const std::string k = "b/lines/line" + std::to_string(i);
        r[k + "/@end0_position"] = "12.9;-3.7";
        r[k + "/@end1_position"] = "1;2";
    }
    r["b/lines/line10/@indicator_pos"] = "7;8";
    const BoardRecoverySettings s(r, "b", nullptr);
    ASSERT_EQ(s.lines.size(), 11u);
    EXPECT_EQ(s.lines[0].end_positions[0], math::Point2<int>(12, -3));
    EXPECT_EQ(s.lines[0].indicator_pos, math::Point2<int>(0, 0));  // absent: the board's corner
    EXPECT_EQ(s.lines[10].indicator_pos, math::Point2<int>(7, 8));
    EXPECT_EQ(s.brush_size, 12.5f);
    EXPECT_EQ(s.indicator_on_path(10), "g/indicator_10_on");
    EXPECT_EQ(s.indicator_off_path(10), "g/indicator_10_off");
    EXPECT_EQ(s.line_path(10), "g/line10");
}

TEST(BoardRecoverySettings, ABrushThatIsNotPositiveIsReportedAndTakenAsOnePixel)
{
    for (const char* size : {"0", "-3"}) {
        corvel::XmlAttributesReader r;
        r["b/@brush_size"] = size;
        // A fresh capture for each size, so the expected count of one applies to that size alone.
        testing::LogCapture log;
        EXPECT_EQ(BoardRecoverySettings(r, "b", nullptr).brush_size, 1.0f);
        EXPECT_EQ(log.expectations("brush_size > 0.0f"), 1);
    }
}

// One line 100 x 40: an opaque band on rows 10..29, ends of 10 x 10 at (5, 15) and (85, 15).
class BoardRecoveryTest : public ::testing::Test {
protected:
    // With lines = 0 the game has nothing to trace; end1 lets a test lay the second end over the
    // first. The line picture is handed over here, so a test that changes it does so before this
    // call.
    void start(int lines = 1, math::Point2<int> end1 = {85, 15})
    {
        corvel::XmlAttributesReader r;
        r["b/@graphics_dir"] = "g";
        r["b/@end_graphics_source"] = "g/end";
        r["b/@brush_size"] = "6";
        for (int i = 0; i < lines; ++i) {
            const std::string k = "b/lines/line" + std::to_string(i);
            r[k + "/@end0_position"] = "5;15";
            r[k + "/@end1_position"] = std::to_string(end1.x()) + ";" + std::to_string(end1.y());
        }
        // The callbacks capture the fixture, so they see the mouse position at the time of the
        // call and not the one at creation.
        auto settings = std::make_shared<BoardRecoverySettings>(r, "b", [this] { return mouse; });
        settings->set_callbacks([this] { return mouse; }, [this] { ++actions_23; }, [this] { ++actions_24; });
        game.preload_image("g/end-normal", picture(10, 10, 0xFF000000));
        for (int i = 0; i < lines; ++i)
            game.preload_image("g/line" + std::to_string(i), line);
        game.create(settings);
    }
    // One mouse step: the position is set first, because the update reads it through the callback.
    void trace_to(int x, int y)
    {
        mouse = {x, y};
        game.update(0.02f);
    }
    [[nodiscard]] int state(int i = 0) const { return game.lines().at(static_cast<std::size_t>(i))->state(); }

    // Built anew for each test, since the test framework makes a new fixture object every time;
    // painting on it cannot reach another test.
    std::shared_ptr<Tulo::MemoryImage> line = [] {
        auto image = picture(100, 40);
        paint(*image, 0, 10, 100, 20, 0xFFFFD000);
        return image;
    }();
    BoardRecovery game;
    math::Point2<int> mouse;
    int actions_23 = 0;
    int actions_24 = 0;
};

TEST_F(BoardRecoveryTest, TracingToTheFarEndCompletesTheLine)
{
    start();
    mouse = {50, 20};
    game.lbutton_down();  // not on an end
    EXPECT_EQ(state(), BoardRecoveryLine::state_idle);
    mouse = {8, 20};
    game.lbutton_down();
    EXPECT_EQ(state(), BoardRecoveryLine::state_process);
    EXPECT_EQ(game.lines()[0]->active_end(), 0);
    // Four steps, to x = 20, 40, 60 and 80, stop short of the far end, which begins at 85. Row 20
    // keeps well away from the transparent rows 9 and 30. The fifth step, to 88, lands on the end.
    for (int x = 20; x <= 80; x += 20)
        trace_to(x, 20);
    EXPECT_EQ(state(), BoardRecoveryLine::state_process);
    trace_to(88, 20);
    EXPECT_EQ(state(), BoardRecoveryLine::state_complete);
    EXPECT_EQ(actions_23, 5);  // one per update of the trace
    EXPECT_EQ(actions_24, 1);
    game.lbutton_up();
    mouse = {8, 20};
    game.lbutton_down();  // a completed line ignores the buttons
    EXPECT_EQ(state(), BoardRecoveryLine::state_complete);
}

// 0.25 has an exact binary form, so four updates add up to exactly 1.0 and test the edge itself;
// the fifth brings 1.25.
TEST_F(BoardRecoveryTest, CompleteOnlyAfterMoreThanOneSecond)
{
    start(0);  // no lines: complete after the first second
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(game.is_complete());
        game.update(0.25f);
    }
    EXPECT_FALSE(game.is_complete());  // exactly 1.0
    game.update(0.25f);
    EXPECT_TRUE(game.is_complete());
}

TEST_F(BoardRecoveryTest, ReleasingOrLeavingTheShapeCancelsTheTrace)
{
    start();
    mouse = {8, 20};
    game.lbutton_down();
    trace_to(40, 20);
    game.lbutton_up();
    EXPECT_EQ(state(), BoardRecoveryLine::state_idle);

    // The mouse is still at (40, 20), where the release left it.
    game.lbutton_down();  // the mouse is not on an end any more
    EXPECT_EQ(state(), BoardRecoveryLine::state_idle);
    mouse = {8, 20};
    game.lbutton_down();
    trace_to(40, 9);  // onto the transparent row above the band
    EXPECT_EQ(state(), BoardRecoveryLine::state_idle);
    // One update came from the released trace and one from the step that cancelled.
    EXPECT_EQ(actions_23, 2);  // also in the update that cancelled
}

// The break covers columns 60 to 62 over the full height. The step from 50 to 88 crosses it and
// also ends on the far end, so this fixes which wins: cancelling comes before completing.
TEST_F(BoardRecoveryTest, JumpingOverAGapOntoTheFarEndDoesNotComplete)
{
    paint(*line, 60, 0, 3, 40, 0);  // a break in the line
    start();
    mouse = {8, 20};
    game.lbutton_down();
    trace_to(50, 20);
    trace_to(88, 20);  // leaves the shape and lands on the far end in one step
    EXPECT_EQ(state(), BoardRecoveryLine::state_idle);
    EXPECT_EQ(actions_24, 0);
}

TEST_F(BoardRecoveryTest, EndZeroWinsWhereBothEndsAreHovered)
{
    // Both ends now lie at (5, 15), so the press at (8, 20) is on both.
    start(1, {5, 15});
    mouse = {8, 20};
    game.lbutton_down();
    EXPECT_EQ(game.lines()[0]->active_end(), 0);
    testing::LogCapture log;
    game.lbutton_down();  // a second press while tracing
    EXPECT_EQ(log.expectations("BoardRecoveryLine::on_lbutton_press(), state_process"), 1);
    EXPECT_EQ(state(), BoardRecoveryLine::state_process);
}

// The blues are 0x20, 0x60, 0xA0 and 0xE0, that is 32, 96, 160 and 224. Dividing by 64 and taking
// off 0.5 gives 0, 1, 2 and 3, with room for a rounding error in the blit.
TEST_F(BoardRecoveryTest, EndsAndIndicatorShowTheLineState)
{
    // Each look in its own blue (the blit may round a step off): 0 normal, 1 selected, 2 active,
    // 3 complete; the indicator off 0, on 3.
    start();
    const char* looks[] = {"-normal", "-selected", "-active", "-complete"};
    // This also replaces the black normal look that start() preloaded, which would read as -1.
    for (std::uint32_t i = 0; i < 4; ++i)
        game.preload_image(std::string("g/end") + looks[i], picture(10, 10, 0xFF000020u + i * 0x40u));
    game.preload_image("g/indicator_0_off", picture(4, 4, 0xFF000020));
    game.preload_image("g/indicator_0_on", picture(4, 4, 0xFF0000E0));
    Tulo::MemoryImage screen;
    screen.SetSize(100, 40);
    Tulo::Graphics g(&screen);
    // The looks at end 0, end 1 and the indicator (at the board's corner: no position given).
    const auto shown = [&] {
        game.draw(&g);
        std::vector<int> found;
        // Each sample lies one pixel inside its picture's corner: end 0 is at (5, 15), end 1 at
        // (85, 15) and the indicator at (0, 0).
        for (const auto& [x, y] : {std::pair{6, 16}, std::pair{86, 16}, std::pair{1, 1}})
            found.push_back(static_cast<int>(std::lround((minigames::testing::pixel(screen, x, y) & 0xFF) / 64.0 - 0.5)));
        return found;
    };
    using Looks = std::vector<int>;
    mouse = {50, 20};
    EXPECT_EQ(shown(), (Looks{0, 0, 0}));
    mouse = {8, 20};
    EXPECT_EQ(shown(), (Looks{1, 0, 0}));  // idle and hovered
    game.lbutton_down();
    trace_to(40, 20);
    // The mouse is now at (40, 20), away from the end, so the active look does not depend on
    // hovering.
    EXPECT_EQ(shown(), (Looks{2, 0, 0}));  // the active end
    trace_to(88, 20);
    EXPECT_EQ(shown(), (Looks{3, 3, 3}));
}

TEST_F(BoardRecoveryTest, OtherSettingsLeaveTheGameEmpty)
{
    testing::LogCapture log;
    game.create(std::make_shared<corvel::MiniGameSettingsBase>());
    EXPECT_TRUE(game.lines().empty());
    // Two seconds would complete a game that has settings but no lines, so time alone must not
    // complete this one.
    game.update(2.0f);
    EXPECT_FALSE(game.is_complete());
    EXPECT_EQ(log.expectations("m_settings"), 1);
}

}  // namespace
}  // namespace kovra::board_recovery
