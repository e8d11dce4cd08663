/*
 * Exercises the pipe game through its public entry points, from table text to clicks, timed
 * updates and lighting, and then the settings reader alone. The game tests share a fixture that
 * builds a board of three cells, moves a pretend mouse and steps time by hand, so each phase of a
 * turn can be checked at a known moment. Most run without a 3D display, where lift and set-down
 * take no time; two tests switch one on. The settings tests build their own small tables.
 */
#include "minigames/pipe/pipe_connection.h"
#include "minigames/pipe/pipe_element.h"
#include "minigames/pipe/pipe_maker.h"
#include "minigames/pipe/pipe_settings.h"
#include "minigames/testing/game_fixture.h"

#include "framework/testing/test_image_host.h"

#include "base/testing/log_capture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace kovra::pipe {
namespace {

// One row: a fixed tap, a straight piece the player turns, a fixed outlet (cells 10 x 10 from
// (100, 50)). The straight piece lets the water through when turned once or three times.
std::string table_xml(const std::string& images, const std::string& phase_times = "time_up=\"0.1\" time_down=\"0.1\"")
{
    // The straight piece joins top and bottom at rotation 0, while the tap opens right and the
    // outlet left, so water passes only at rotations 1 and 3. A quarter turn lasts 0.2 s and
    // lighting up 0.5 s.
    return "<mini_games><pipe><elements size=\"10;10\" time_activation=\"0.5\" " + phase_times +
           ">"
           "<element0 id=\"straight\" rows_in_animations=\"2\" animation_time=\"0.2\" connection0=\"UD\"/>"
           "<element1 id=\"tap\" connection0=\"R\"/>"
           "<element2 id=\"outlet\" connection0=\"L\"/>"
           "</elements></pipe>"
           "<row><board pos=\"100;50\" rows_cols=\"1;3\" cells_images_dir=\"" +
           images +
           "\">"
           "<need_connect0 cell0=\"0;0\" cell1=\"0;2\"/>"
           "<cell_0_0 element_id=\"tap\" situation=\"0\"/>"
           "<cell_0_1 element_id=\"straight\"/>"
           "<cell_0_2 element_id=\"outlet\" situation=\"0\"/>"
           "</board></row></mini_games>";
}

// fixture is declared before game and so destroyed after it, which keeps the services alive for as
// long as the game that uses them. pipe points into game and is set afresh by each build.
class PipeGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file names follow the pattern the piece builds from its type id: the id, then the
        // rotation or the part.
        for (int n = 0; n < 4; ++n)
            fixture.picture("pipe/straight_" + std::to_string(n), 10, 20, 0xFF00FF00u);  // two 10 x 10 frames
        for (const char* part : {"down", "activation"})
            fixture.picture(std::string("pipe/straight_") + part, 10, 10, 0xFF0000FFu);
        fixture.picture("pipe/straight_up", 14, 14, 0xFF0000FFu);  // lifted: rests at scale 10 / 14
        fixture.picture("pipe/tap_down", 10, 10, 0xFFFF0000u);
        build(table_xml(fixture.folder() + "/pipe"));
    }
    void build(const std::string& xml)
    {
        // A fixed seed makes the shuffle the same on each run.
        platform::srand(7);
        game = make_pipe_game(fixture.table(xml), "row", fixture.services());
        ASSERT_TRUE(game);
        pipe = dynamic_cast<PipeConnection*>(game.get());
    }

    PipeElement& middle() { return *pipe->elements()[1]; }
    // Steps of 0.01 s; adding 0.5 rounds to the nearest count, so a product such as 29.99 still
    // gives 30 updates.
    void run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            game->update(0.01f);
    }

    minigames::testing::GameFixture fixture;
    std::unique_ptr<corvel::MiniGameBase> game;
    PipeConnection* pipe = nullptr;
};

TEST_F(PipeGame, BuildsTheBoardShuffledOpen)
{
    ASSERT_EQ(pipe->elements().size(), 3u);
    EXPECT_FALSE(pipe->is_complete());
    // Rotations 0 and 2 keep the pipe upright and the water blocked; 1 or 3 would have solved the
    // board from the start.
    EXPECT_EQ(middle().rotation() % 2, 0);  // standing up: shuffled until the board is open
    EXPECT_FALSE(pipe->elements()[0]->is_rotatable());
    EXPECT_TRUE(pipe->elements()[1]->is_rotatable());
    EXPECT_EQ(pipe->element_under_mouse(), nullptr);
    // The last pixel of the middle cell, which covers 110 to 119 across and 50 to 59 down. The
    // board ends at 129, so 130 below is the first column outside.
    fixture.mouse = {119, 59};
    EXPECT_EQ(pipe->element_under_mouse(), &middle());
    fixture.mouse = {130, 55};
    EXPECT_EQ(pipe->element_under_mouse(), nullptr);
}

TEST_F(PipeGame, ALeftClickTurnsClockwiseOnceTheAnimationEnds)
{
    fixture.mouse = {115, 55};
    const int start = middle().rotation();
    game->lbutton_down();
    EXPECT_EQ(middle().state(), PipeElement::rising);
    EXPECT_EQ(fixture.pipe_actions, 1);
    EXPECT_EQ(fixture.actions_23, 0);  // the pipe posts through its own callback only
    run(0.01f);                        // no Direct3D display: the rise takes no frame
    EXPECT_EQ(middle().state(), PipeElement::turning);
    // A clockwise turn leaves the rotation alone until the tile is idle again.
    EXPECT_EQ(middle().rotation(), start);
    EXPECT_FALSE(pipe->is_complete());  // a turning piece blocks the water
    // 0.3 s covers the 0.2 s animation with room to spare.
    run(0.3f);
    EXPECT_EQ(middle().state(), PipeElement::idle);
    EXPECT_EQ(middle().rotation(), (start + 1) % 4);
    EXPECT_TRUE(pipe->is_complete());
    EXPECT_EQ(fixture.pipe_actions, 1);
}

TEST_F(PipeGame, ARightClickTurnsBackAsTheAnimationStarts)
{
    fixture.mouse = {115, 55};
    const int start = middle().rotation();
    game->rbutton_down();
    run(0.01f);
    EXPECT_EQ(middle().state(), PipeElement::turning);
    // One step back is three steps on modulo 4. Unlike a clockwise turn, it is counted as soon as
    // the animation starts, and the end of the animation does not count it again.
    EXPECT_EQ(middle().rotation(), (start + 3) % 4);
    run(0.3f);
    EXPECT_EQ(middle().state(), PipeElement::idle);
    EXPECT_EQ(middle().rotation(), (start + 3) % 4);
}

TEST_F(PipeGame, ClicksWhileTurningQueueAtMostThreeTurnsAndTheOtherButtonCancels)
{
    fixture.mouse = {115, 55};
    const int start = middle().rotation();
    game->lbutton_down();
    run(0.01f);
    // Five clicks against a limit of three: the last two are taken but add nothing.
    for (int i = 0; i < 5; ++i)
        game->lbutton_down();
    EXPECT_EQ(middle().queued_turns(), 3);
    game->rbutton_down();
    EXPECT_EQ(middle().queued_turns(), 0);
    // Cancelling empties the queue without reversing the turn in progress.
    EXPECT_EQ(middle().turn_direction(), PipeElement::clockwise);
    run(0.3f);
    EXPECT_EQ(middle().rotation(), (start + 1) % 4);  // the quarter turn in progress still ends

    game->lbutton_down();
    run(0.01f);
    game->lbutton_down();
    game->lbutton_down();
    // One started and two queued turns need about 0.6 s. Added to the earlier quarter they make
    // four, which brings the piece back to its first rotation.
    run(1.0f);
    EXPECT_EQ(middle().state(), PipeElement::idle);
    EXPECT_EQ(middle().rotation(), (start + 4) % 4);
    EXPECT_EQ(fixture.pipe_actions, 2);  // one notice per turn started, none per queued click
}

// Sets the display to Direct3D for one test: the lift and the set-down then take their times.
class Direct3DDisplay {
public:
    Direct3DDisplay() : m_previous(Tulo::GetDefaultImageHost())
    {
        m_host.display3D = true;
        Tulo::SetDefaultImageHost(&m_host);
    }
    // The previous host has to be back in place before m_host is destroyed, or the default would
    // point at a dead object.
    ~Direct3DDisplay() { Tulo::SetDefaultImageHost(m_previous); }

private:
    Tulo::testing::TestImageHost m_host;
    Tulo::ImageHost* m_previous;
};

TEST_F(PipeGame, OnADirect3DDisplayTheTileRisesAndSetsDownOverItsTimes)
{
    // The piece asks for the display on each update, so the game built in SetUp follows the switch
    // without a rebuild.
    const Direct3DDisplay display;
    const float s0 = 10.0f / 14.0f;
    EXPECT_FLOAT_EQ(middle().rest_scale(), s0);
    fixture.mouse = {115, 55};
    const int start = middle().rotation();
    game->lbutton_down();
    EXPECT_FLOAT_EQ(middle().scale(), s0);
    // Half of the 0.1 s rise: the scale has gone half the way from 0.714 to 1, to about 0.857.
    run(0.05f);
    EXPECT_EQ(middle().state(), PipeElement::rising);
    EXPECT_NEAR(middle().scale(), s0 + (1.0f - s0) / 2.0f, 1e-4f);
    run(0.06f);
    EXPECT_EQ(middle().state(), PipeElement::turning);
    // The animation takes 0.2 s of this, which leaves the tile partly through its 0.1 s set-down.
    run(0.25f);
    EXPECT_EQ(middle().state(), PipeElement::lowering);
    EXPECT_LT(middle().scale(), 1.0f);
    EXPECT_EQ(middle().rotation(), start);  // a clockwise turn counts once the tile is down
    run(0.15f);
    EXPECT_EQ(middle().state(), PipeElement::idle);
    EXPECT_EQ(middle().rotation(), (start + 1) % 4);
}

TEST_F(PipeGame, PhaseTimesOfZeroEndThePhaseAtOnce)
{
    const Direct3DDisplay display;
    // Builds a second game over the one from SetUp, with the same pictures but no phase times.
    build(table_xml(fixture.folder() + "/pipe", "time_up=\"0\" time_down=\"0\""));
    fixture.mouse = {115, 55};
    const int start = middle().rotation();
    game->lbutton_down();
    run(0.01f);
    // One update is enough to finish the rise, even on a 3D display.
    EXPECT_EQ(middle().state(), PipeElement::turning);
    run(0.3f);
    EXPECT_EQ(middle().state(), PipeElement::idle);
    EXPECT_EQ(middle().rotation(), (start + 1) % 4);
    // Dividing by a phase time of 0 would have left an infinite scale or no number at all.
    EXPECT_TRUE(std::isfinite(middle().scale()));
}

TEST_F(PipeGame, FixedPiecesAndClicksOffTheBoardDoNothing)
{
    // The three positions are the fixed tap, one pixel left of the board and a point right of it.
    // No click may start a turn or send a notice.
    fixture.mouse = {105, 55};
    game->lbutton_down();
    fixture.mouse = {99, 55};
    game->lbutton_down();
    fixture.mouse = {135, 55};
    game->rbutton_down();
    for (const auto& piece : pipe->elements())
        EXPECT_EQ(piece->state(), PipeElement::idle);
    EXPECT_EQ(fixture.pipe_actions, 0);
}

TEST_F(PipeGame, SuppliedPiecesLightUpTargetsAtOnce)
{
    // Sets the piece straight to the open position, without a turn or its animation, so that
    // lighting can be watched alone.
    middle().set_rotation(1);
    run(0.25f);
    EXPECT_FLOAT_EQ(pipe->elements()[0]->activation_level(), 0.0f);  // the source itself is not reached
    // 25 updates of 0.01 s add 5.1 each, which makes 127.5. The outlet is a target and needs no
    // such climb.
    EXPECT_NEAR(middle().activation_level(), 127.5f, 0.5f);
    EXPECT_FLOAT_EQ(pipe->elements()[2]->activation_level(), 255.0f);
    // 0.75 s in total is past the 0.5 s needed, so this also checks that the level stops at 255.
    run(0.5f);
    EXPECT_FLOAT_EQ(middle().activation_level(), 255.0f);

    fixture.mouse = {115, 55};
    game->lbutton_down();
    run(0.01f);
    EXPECT_FLOAT_EQ(middle().activation_level(), 0.0f);  // a turning piece goes dark at once
    // The outlet goes dark as well, because its water came through the piece that is now turning.
    EXPECT_FLOAT_EQ(pipe->elements()[2]->activation_level(), 0.0f);
}

TEST_F(PipeGame, TheHandIsAskedForOverIdleTurnablePiecesOnly)
{
    // In order: the turnable piece, the tap, the outlet and a point off the board.
    const struct { math::Point2i mouse; int cursor; } cases[] = {
        {{115, 55}, corvel::mini_game_cursor_hand}, {{105, 55}, 0}, {{125, 55}, 0}, {{50, 50}, 0}};
    for (const auto& c : cases) {
        fixture.mouse = c.mouse;
        run(0.01f);
        EXPECT_EQ(game->cursor(), c.cursor) << c.mouse.x();
    }
    fixture.mouse = {115, 55};
    game->lbutton_down();
    // The mouse has not moved, but the piece is turning now and no longer asks for the hand.
    run(0.01f);
    EXPECT_EQ(game->cursor(), 0);
}

TEST(PipeSettingsTable, ReadsTheBoardRowFirstAndFallsBackToTheFirstType)
{
    minigames::testing::GameFixture fixture;
    // Packs several edge cases into one table: a fractional size, a connection with a surplus
    // letter, a pair without its second cell followed by a whole one, a situation above 3 and an
    // unknown type id.
    const auto& table = fixture.table(
        "<mini_games><pipe><elements size=\"32.9;20\">"
        "<element0 id=\"a\" connection0=\"UDX\" connection1=\"L\"/><element1 id=\"b\" rows_in_animations=\"4\"/>"
        "</elements></pipe>"
        "<g><board pos=\"5;6\" rows_cols=\"2;4\">"
        "<need_connect0 cell0=\"1;3\" cell1=\"0;2\"/><need_connect1 cell0=\"1;0\"/><need_connect2 cell0=\"0;0\" cell1=\"0;1\"/>"
        "<cell_1_2 element_id=\"b\" situation=\"6\"/><cell_0_1 element_id=\"nothing\"/>"
        "</board></g></mini_games>");
    const PipeSettings s(table, "g", {}, {});
    EXPECT_EQ(s.pos, math::Point2i(5, 6));
    EXPECT_EQ(s.rows(), 2);
    EXPECT_EQ(s.columns(), 4);
    EXPECT_EQ(s.element_size, math::Point2i(32, 20));
    ASSERT_EQ(s.need_connect.size(), 1u);  // the list ends at the first pair without both cells
    // The table says row 1, column 3; points hold the column first.
    EXPECT_EQ(s.need_connect[0].first, math::Point2i(3, 1));
    EXPECT_EQ(s.need_connect[0].second, math::Point2i(2, 0));
    ASSERT_EQ(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].connections, (std::vector<std::pair<Direction, Direction>>{{0, 2}}));
    EXPECT_EQ(s.elements[0].ends, (std::vector<Direction>{3}));
    EXPECT_EQ(s.elements[1].rows_in_animations, 4u);
    const PipeCell named = s.cells[static_cast<std::size_t>(s.cell_index({2, 1}))];
    EXPECT_EQ(named.element, 1);
    // Kept as written; it is the piece that brings its rotation into 0 .. 3.
    EXPECT_EQ(named.situation, 6);
    // The id "nothing" matches no type, so the cell falls back to the first.
    EXPECT_EQ(s.cells[static_cast<std::size_t>(s.cell_index({1, 0}))].element, 0);
    EXPECT_EQ(s.cells[static_cast<std::size_t>(s.cell_index({0, 0}))].situation, -1);
    EXPECT_TRUE(s.is_target({2, 0}));
    EXPECT_FALSE(s.contains({-1, 0}));
}

TEST(PipeSettingsTable, BadValuesAreReportedWithTheFileAndKeyAndNoGameIsMade)
{
    const std::string good_board = "<g><board pos=\"0;0\" rows_cols=\"1;2\"/></g>";
    // Each case has one fault and the key its report must name; the rest of the table is good
    // enough to reach that fault.
    const struct { const char* name; std::string xml; const char* key; } cases[] = {
        {"a side that is no letter", "<pipe><elements size=\"8;8\"><element0 id=\"a\" connection0=\"UQ\"/></elements></pipe>" + good_board,
         "pipe/elements/element0/@connection0"},
        {"a number that is no number", "<pipe><elements size=\"8;8\" time_up=\"soon\"><element0 id=\"a\"/></elements></pipe>" + good_board,
         "pipe/elements/@time_up"},
        {"no piece type", "<pipe><elements size=\"8;8\"/></pipe>" + good_board, "pipe/elements/element0/@id"},
        {"a cell of no size", "<pipe><elements size=\"0;8\"><element0 id=\"a\"/></elements></pipe>" + good_board,
         "pipe/elements/@size"},
        {"an empty board", "<pipe><elements size=\"8;8\"><element0 id=\"a\"/></elements></pipe><g><board rows_cols=\"0;3\"/></g>",
         "g/board/@rows_cols"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps the tables apart, and the log capture made below
        // counts this case's lines only.
        minigames::testing::GameFixture fixture;
        const auto& table = fixture.table("<mini_games>" + c.xml + "</mini_games>");
        kovra::testing::LogCapture log;
        EXPECT_EQ(make_pipe_game(table, "g", fixture.services()), nullptr);
        // Exactly one mention of the file and one of the key: a fault reported twice fails as
        // surely as one not reported.
        EXPECT_EQ(log.count(fixture.table_file()), 1) << log.text();
        EXPECT_EQ(log.count(c.key), 1) << log.text();
    }
}

TEST(PipeSettingsTable, PairsOffTheBoardAreLeftOutWithAReport)
{
    minigames::testing::GameFixture fixture;
    // Column 5 does not exist on a board of two columns. The good pair comes second, to show that
    // a dropped pair does not end the list.
    const auto& table = fixture.table(
        "<mini_games><pipe><elements size=\"8;8\"><element0 id=\"a\" connection0=\"R\"/></elements></pipe>"
        "<g><board rows_cols=\"1;2\"><need_connect0 cell0=\"0;0\" cell1=\"0;5\"/><need_connect1 cell0=\"0;0\" cell1=\"0;1\"/>"
        "</board></g></mini_games>");
    kovra::testing::LogCapture log;
    const PipeSettings s(table, "g", {}, {});
    ASSERT_EQ(s.need_connect.size(), 1u);
    // This is the target of need_connect1, now at index 0, as the dropped pair leaves no gap.
    EXPECT_EQ(s.need_connect[0].second, math::Point2i(1, 0));
    EXPECT_EQ(log.count("need_connect0"), 1) << log.text();
}

TEST(PipeSettingsTable, ABoardWithoutPairsIsCompleteAtOnce)
{
    minigames::testing::GameFixture fixture;
    const auto& table = fixture.table(
        "<mini_games><pipe><elements size=\"8;8\"><element0 id=\"a\" connection0=\"R\"/></elements></pipe>"
        "<g><board rows_cols=\"2;2\"/></g></mini_games>");
    // No cell is described, so all four take the first type and are turnable; with no pair to
    // join, no arrangement of them can leave the board open.
    const auto game = make_pipe_game(table, "g", fixture.services());
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->is_complete());
}

}  // namespace
}  // namespace kovra::pipe
