/*
 * Drives the rotation puzzle through its public calls with fake media, a settable mouse position
 * and fixed frames of 20 ms. The table() helper supplies a valid board that single tests vary, and
 * Game wires it to a running game. The tests cover the reading of settings, the hit test, the turn
 * cycle, completion, shuffling, the cursor, and missing pictures or wrong settings. Orientations
 * start out random, so tests that depend on one set it themselves or predict it from a seed.
 */
#include "minigames/puzzle_rotation/puzzle_rotation.h"

#include "minigames/registry/mini_game_registry.h"
#include "minigames/puzzle_rotation/puzzle_rotation_element.h"
#include "minigames/puzzle_rotation/puzzle_rotation_settings.h"
#include "minigames/testing/fake_media.h"
#include "minigames/testing/game_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kovra::puzzle_rotation {
namespace {

using Point = math::Point2<int>;
using Element = PuzzleRotationElement;

// A valid table under the base path "p". The defaults give six tiles in two rows of three columns;
// with_acceleration leaves out one turn parameter to show how a gap is treated.
corvel::XmlAttributesReader table(const char* rows_cols = "2;3", bool with_acceleration = true)
{
    corvel::XmlAttributesReader r;
    r["p/@graphics_dir"] = "gfx";
    r["p/@board_pos"] = "100;50";
    r["p/@board_rows_cols"] = rows_cols;
    r["p/@cell_size"] = "40;30";
    r["p/@time_up"] = "0.1";
    r["p/@time_down"] = "0.2";
    if (with_acceleration)
        r["p/rotation/@accel_abs"] = "40";
    r["p/rotation/@speed_max_abs"] = "10";
    r["p/rotation/@back_accel_abs"] = "40";
    return r;
}

// The callbacks capture this, so a Game must stay where it was built. The game is declared last
// and therefore destroyed first, while the media and mouse it refers to still exist.
struct Game {
    minigames::testing::FakeMedia media;
    Point mouse;
    int actions = 0;
    bool display_3d = false;
    std::unique_ptr<PuzzleRotation> game;

    explicit Game(const corvel::XmlAttributesReader& r = table())
    {
        // One size for all pictures makes the rest scale 1 unless a test sets another size for a
        // path.
        media.size = 40;
        game = std::make_unique<PuzzleRotation>(media.media(), [this] { return display_3d; });
        auto settings = std::make_shared<PuzzleRotationSettings>(r, "p", [this] { return mouse; });
        // The second callback counts the actions that presses post.
        settings->set_callbacks([this] { return mouse; }, [this] { ++actions; }, nullptr);
        game->create(settings);
    }
    Element& at(int index) { return *game->elements()[static_cast<std::size_t>(index)]; }
    // Runs frames of 20 ms until the tile rests again (bounded).
    void settle(Element& e)
    {
        // The bound is 20 seconds of game time; a tile that never came to rest would fail the
        // checks that follow and not hang the test.
        for (int i = 0; i < 1000 && e.state() != Element::resting; ++i)
            game->update(0.02f);
    }
};

TEST(PuzzleRotationSettings, ReadsTheBoardAndReportsMissingTurnParameters)
{
    // Unequal numbers of rows and columns show a swap of the two.
    const corvel::XmlAttributesReader r = table("3;4", false);
    kovra::testing::LogCapture log;
    // No mouse callback is needed, since reading the table does not ask for the position.
    const PuzzleRotationSettings s(r, "p", nullptr);
    EXPECT_EQ(s.board_pos, Point(100, 50));
    EXPECT_EQ(s.rows(), 3);
    EXPECT_EQ(s.columns(), 4);
    EXPECT_EQ(s.cell_size, Point(40, 30));
    EXPECT_FLOAT_EQ(s.time_up, 0.1f);
    EXPECT_FLOAT_EQ(s.rotation.speed_max_abs, 10.0f);
    EXPECT_EQ(s.rotation.accel_abs, 0.0f);
    EXPECT_EQ(log.count("Not exists value for: p/rotation/@accel_abs"), 1);
    EXPECT_EQ(s.element_path(2, 1, "_down_active"), "gfx/Elements/2_1_down_active");
    EXPECT_EQ(s.background_path(), "gfx/background");
}

// Each case spoils one attribute of an otherwise accepted board: a count of zero, a lone number,
// one column above the limit of 64, cells without extent, times that are not positive, and text in
// place of a number.
TEST(PuzzleRotationSettings, ValuesTheGameCannotPlayWithAreReportedWithTheKeyAndMakeNoGame)
{
    const struct { const char* key; const char* value; } cases[] = {
        {"board_rows_cols", "0;3"}, {"board_rows_cols", "2"},    {"board_rows_cols", "2;65"},
        {"cell_size", "0;30"},      {"cell_size", "40;-1"},      {"time_up", "0"},
        {"time_down", "-0.5"},      {"time_up", "quick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        minigames::testing::GameFixture fixture;
        // The bad value replaces the good one.
        const std::string xml = std::string("<mini_games><g board_pos=\"0;0\" time_up=\"0.1\" time_down=\"0.1\" "
                                            "board_rows_cols=\"2;3\" cell_size=\"40;30\"/></mini_games>");
        std::string bad = xml;
        const std::string attribute = std::string(c.key) + "=\"";
        // Points just past the opening quote of the attribute; the replacement then runs up to the
        // closing quote, so time_up="0.1" becomes time_up="0".
        const auto at = bad.find(attribute) + attribute.size();
        bad.replace(at, bad.find('"', at) - at, c.value);
        const auto& bad_table = fixture.table(bad);
        kovra::testing::LogCapture log;
        // Made through the registry, because the settings constructor throws and the null result
        // comes from the maker around it.
        EXPECT_EQ(minigames::create_mini_game("puzzle_rotation", bad_table, "g", fixture.services()), nullptr);
        // The log must name the spoiled key exactly once, and the table's file once.
        EXPECT_EQ(log.count(std::string("g/@") + c.key), 1) << log.text();
        EXPECT_EQ(log.count("mini_games.xml"), 1) << log.text();
    }
}

// The cases sit on both sides of the edges. x = 139 is the last pixel of column 0 and 140 the
// first of column 1; (219, 109) is the board's last pixel, column 2 of row 1, so index 2 + 1 x 3 =
// 5; x = 220 and y = 110 lie just outside.
TEST(PuzzleRotation, TheMouseFindsTheCellWhoseLeftAndTopEdgesItIsOn)
{
    // Board at (100, 50), cells 40 x 30, 2 rows of 3 columns.
    const struct { Point mouse; int index; } cases[] = {
        {{99, 50}, -1},  {{100, 49}, -1}, {{100, 50}, 0},  {{139, 79}, 0}, {{140, 50}, 1},
        {{100, 80}, 3},  {{219, 109}, 5}, {{220, 50}, -1}, {{100, 110}, -1},
    };
    Game g;
    for (const auto& c : cases) {
        g.mouse = c.mouse;
        EXPECT_EQ(g.game->element_at_mouse(), c.index < 0 ? nullptr : &g.at(c.index))
            << c.mouse.x() << ";" << c.mouse.y();
    }
}

// Covers plain steps and both wraps: 3 turned left becomes 0, and 0 turned right becomes 3.
TEST(PuzzleRotation, LeftTurnsAQuarterForwardRightAQuarterBack)
{
    constexpr float quarter = 3.1415927f * 0.5f;
    const struct { int from; bool left; int to; } cases[] = {
        {0, true, 1}, {3, true, 0}, {0, false, 3}, {2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.left ? " left" : " right"));
        Game g;
        Element& e = g.at(4);
        e.set_orientation(c.from);
        g.mouse = {150, 90};  // column 1 of row 1
        c.left ? g.game->lbutton_down() : g.game->rbutton_down();
        EXPECT_EQ(e.state(), Element::lifting);
        // The press itself sets the turn's start angle, before any update has run.
        EXPECT_FLOAT_EQ(e.turn_angle(), -c.from * quarter);
        EXPECT_EQ(g.actions, 1);
        EXPECT_EQ(g.media.count("data//sound//game//game//rotation"), 1);
        g.settle(e);
        EXPECT_EQ(e.orientation(), c.to);
        // The angle is not wrapped as the orientation is: from 3 to the left it ends at -4
        // quarters, and from 0 to the right at +1 quarter.
        EXPECT_FLOAT_EQ(e.turn_angle(), -(c.from + (c.left ? 1 : -1)) * quarter);
    }
}

// A miss must leave no trace, while a press on a moving tile still posts its action but neither
// restarts the turn nor plays the sound again.
TEST(PuzzleRotation, PressesOutsideTheBoardDoNothingAndOnABusyTileOnlyPostTheAction)
{
    Game g;
    g.mouse = {99, 50};
    g.game->lbutton_down();
    g.game->rbutton_down();
    EXPECT_EQ(g.actions, 0);
    EXPECT_TRUE(g.media.sounds.empty());

    g.mouse = {100, 50};
    g.game->lbutton_down();
    // One frame takes the tile out of the lift, as the display is not 3D, so the second press
    // meets a turning tile.
    g.game->update(0.02f);
    Element& e = g.at(0);
    const int state = e.state();
    g.game->rbutton_down();
    EXPECT_EQ(e.state(), state);
    // Both presses count, although only the first one moved the tile.
    EXPECT_EQ(g.actions, 2);
    EXPECT_EQ(g.media.count("data//sound//game//game//rotation"), 1);
    g.settle(e);
}

TEST(PuzzleRotation, CompleteOnlyWhenEveryTileRestsAtHome)
{
    Game g;
    // The board is random, so every tile is set home by hand first.
    for (const auto& e : g.game->elements())
        e->set_orientation(0);
    EXPECT_TRUE(g.game->is_complete());
    g.mouse = {100, 50};
    g.game->lbutton_down();
    g.game->rbutton_down();  // busy: ignored
    // The orientation is still 0 here; it is the moving state that makes the board incomplete.
    EXPECT_FALSE(g.game->is_complete());
    g.settle(g.at(0));
    EXPECT_FALSE(g.game->is_complete());  // turned to 1
    g.at(0).set_orientation(0);
    EXPECT_TRUE(g.game->is_complete());
}

// Runs the whole cycle on both kinds of display and counts the frames of each phase.
TEST(PuzzleRotation, TheLiftAndSettleShowOnlyOnA3dDisplay)
{
    // The up picture is twice the down picture's side: rest scale 0.5; lift 0.1 s, settle 0.2 s.
    const struct { bool display_3d; int lift_frames; } cases[] = {{false, 1}, {true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display_3d);
        Game g;
        g.display_3d = c.display_3d;
        g.media.sizes["gfx/Elements/0_0_up"] = 80;
        // The fixture has already loaded its pictures at the common size. Creating the game again
        // clears the cache, so the new size is used, and it replaces the tiles, so the reference
        // is taken afterwards.
        g.game->create(std::make_shared<PuzzleRotationSettings>(table(), "p", [&g] { return g.mouse; }));
        Element& e = g.at(0);
        EXPECT_FLOAT_EQ(e.rest_scale(), 0.5f);
        g.mouse = {100, 50};
        g.game->lbutton_down();
        EXPECT_FLOAT_EQ(e.scale(), 0.5f);
        int frames = 0;
        while (e.state() == Element::lifting && frames < 100) {
            g.game->update(0.02f);
            ++frames;
        }
        // In 3D the scale grows by 0.5 / 0.1 x 0.02 = 0.1 a frame, five frames from 0.5 to 1;
        // otherwise the first update ends the lift.
        EXPECT_EQ(frames, c.lift_frames);
        while (e.state() == Element::turning && frames < 1000) {
            g.game->update(0.02f);
            ++frames;
        }
        EXPECT_EQ(e.state(), Element::settling);
        // An exact comparison holds because the end of the turn assigns 1 and does not add up to
        // it.
        EXPECT_EQ(e.scale(), 1.0f);
        int settle_frames = 0;
        while (e.state() == Element::settling && settle_frames < 100) {
            g.game->update(0.02f);
            ++settle_frames;
        }
        // The way back is slower: 0.5 / 0.2 x 0.02 = 0.05 a frame, so ten frames.
        EXPECT_EQ(settle_frames, c.display_3d ? 10 : 1);
        EXPECT_EQ(e.state(), Element::resting);
    }
}

// With a rest scale of 1 the lift has nothing to grow: the first update finds the scale no longer
// below 1 and goes on to the turn.
TEST(PuzzleRotation, EqualPictureAreasEndTheLiftAtOnceAlsoIn3d)
{
    Game g;
    g.display_3d = true;
    Element& e = g.at(0);
    EXPECT_FLOAT_EQ(e.rest_scale(), 1.0f);
    g.mouse = {100, 50};
    g.game->lbutton_down();
    g.game->update(0.02f);
    EXPECT_EQ(e.state(), Element::turning);
}

// Repeats the board's draws with a separate generator of the same seed and compares the results
// over forty seeds.
TEST(PuzzleRotation, ABoardComesOutSolvedOnlyWhenEveryShuffleDoes)
{
    // One tile: its orientation is the low two bits of a draw, drawn again (at most ten times)
    // while it is 0.
    const auto expected = [](std::uint32_t seed) {
        platform::Random r(seed);
        int orientation = r.next() & 3;
        for (int i = 0; i < 10 && orientation == 0; ++i)
            orientation = r.next() & 3;
        return orientation;
    };
    int solved_first = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Seeded before the game is built, since the constructor of Game already creates the board
        // and draws from the shared generator.
        platform::srand(seed);
        Game g(table("1;1"));
        EXPECT_EQ(g.at(0).orientation(), expected(seed)) << seed;
        platform::Random r(seed);
        // A fresh generator gives the first draw again; a 0 there marks a board that had to be
        // shuffled.
        solved_first += (r.next() & 3) == 0;
    }
    EXPECT_GT(solved_first, 0);  // the table holds a board that had to be shuffled
}

// Follows the cursor through rest, movement and a mouse that has left the board.
TEST(PuzzleRotation, ARestingTileUnderTheMouseAsksForTheHand)
{
    Game g;
    g.mouse = {100, 50};
    g.game->update(0.02f);
    EXPECT_EQ(g.game->cursor(), corvel::mini_game_cursor_hand);
    g.game->lbutton_down();
    g.game->update(0.02f);
    // The tile is turning after this update, so nothing asks for the hand although the mouse is
    // still over it.
    EXPECT_EQ(g.game->cursor(), corvel::mini_game_cursor_pointer);
    g.mouse = {0, 0};
    g.settle(g.at(0));
    g.game->update(0.02f);
    EXPECT_EQ(g.game->cursor(), corvel::mini_game_cursor_pointer);
}

// Takes away the background, one tile's up picture and another tile's active picture, which the
// game handles in three different ways.
TEST(PuzzleRotation, MissingPicturesAreReportedOnceAndTheirTilesStayInert)
{
    Tulo::MemoryImage screen;
    screen.SetSize(320, 200);
    Tulo::Graphics graphics(&screen);
    kovra::testing::LogCapture log;
    minigames::testing::FakeMedia media;
    media.missing = {"gfx/background", "gfx/Elements/0_0_up", "gfx/Elements/1_0_down_active"};
    PuzzleRotation game(media.media(), [] { return false; });
    Point mouse{100, 50};
    game.create(std::make_shared<PuzzleRotationSettings>(table(), "p", [&] { return mouse; }));
    EXPECT_EQ(log.expectations("m_image_up"), 1);
    EXPECT_EQ(log.expectations("m_image_down_active"), 1);
    const int orientation = game.elements()[0]->orientation();
    // Tile 0 has no up picture, so it is not usable and the press leaves it at rest.
    game.lbutton_down();
    EXPECT_EQ(game.elements()[0]->state(), Element::resting);
    mouse = {140, 50};  // the tile without its active picture: drawn as nothing, no crash
    for (int i = 0; i < 3; ++i) {
        game.update(0.02f);
        game.draw(&graphics);
    }
    // Three frames were drawn, yet the missing background is reported a single time.
    EXPECT_EQ(log.expectations("background"), 1);
    EXPECT_EQ(game.elements()[0]->orientation(), orientation);
}

// Plain base settings fail the cast in create(). The calls after it take the paths for a game
// without settings, where even an empty set of tiles must not count as complete.
TEST(PuzzleRotation, OtherSettingsAreReportedAndLeaveTheGameEmpty)
{
    kovra::testing::LogCapture log;
    minigames::testing::FakeMedia media;
    PuzzleRotation game(media.media(), [] { return false; });
    game.create(std::make_shared<corvel::MiniGameSettingsBase>());
    EXPECT_EQ(log.count("EXPECT: "), 1);
    game.update(0.02f);
    game.lbutton_down();
    game.rbutton_down();
    EXPECT_FALSE(game.is_complete());
    EXPECT_TRUE(game.elements().empty());
}

}  // namespace
}  // namespace kovra::puzzle_rotation
