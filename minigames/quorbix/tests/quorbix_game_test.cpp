// The quorbix game driven as the host drives it: dealing, taking a line with the mouse, the
// candidate and its hysteresis, releasing, consuming, falling, hints, shuffles and completion.
// Pictures are 40-pixel squares, so the 4 by 4 board at (100, 50) spans (100, 50)-(260, 210).

#include "minigames/quorbix/make_quorbix.h"
#include "minigames/quorbix/quorbix.h"
#include "minigames/testing/fake_media.h"
#include "minigames/testing/xml_text.h"

#include "base/config/config_store.h"

#include "platform/random.h"

#include "minigames/quorbix/tests/kind_grid_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::quorbix {
namespace {

using testing::grid_of;

using minigames::testing::FakeMedia;
using minigames::testing::table_from;

// The tests count how often these sounds were played to observe a catch, a release, a forming
// candidate and a consumption.
const std::string kCatch = "data//sound//game//quorbix//user_catch_line";
const std::string kRelease = "data//sound//game//quorbix//user_release_line";
const std::string kActive = "data//sound//game//quorbix//active";
const std::string kDisappear = "data//sound//game//quorbix//elements_disappearing";

// Builds a settings table under the prefix "q". The defaults make a 4 by 4 board with four kinds
// and runs of 3; each parameter lets a test change one of these values. The candidate distances
// stay at 10 and 15 pixels, which the drag positions in the tests are chosen around.
std::string settings_xml(const std::string& kinds = "abcd", const std::string& consume = "3",
                         const std::string& rows_cols = "4;4", const std::string& complete = "3")
{
    std::string xml = "<t><q cells_images_dir=\"img\" num_consume_for_complete=\"" + complete +
                      "\"><board pos=\"100;50\" rows_cols=\"" + rows_cols + "\"/><consume num=\"" + consume +
                      "\" dist_start=\"10\" dist_finish=\"15\"/>"
                      "<line initial_speed=\"100\" acceleration=\"2000\" speed_max=\"1000\" back_accel_path=\"50\"/>"
                      "<elements><states><normal1 time_interval=\"1;2\"/></states></elements>";
    // Each letter of kinds becomes one element with that letter as its id, numbered from 0 without
    // gaps, since reading stops at the first number that has no id.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string n = std::to_string(i);
        xml += "<element" + n + " id=\"" + kinds[i] + "\"><states>";
        for (const char* state : {"normal0", "normal1", "active", "disappear", "hint"})
            xml += std::string("<") + state + " rows_in_animation=\"1\" animation_time=\"0.1\"/>";
        xml += "</states></element" + n + ">";
    }
    return xml + "</q></t>";
}

// Lists the kinds row by row from the top, so that two boards of the same shape can be compared
// with EXPECT_EQ; KindGrid has no comparison of its own. Empty cells appear as -1, so a line still
// held shows up as a difference.
std::vector<int> cells(const KindGrid& grid)
{
    std::vector<int> out;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c)
            out.push_back(grid.kind({c, r}));
    return out;
}

// Sliding row 1 one cell to the left puts its A between the two A of column 0.
const std::vector<std::string> kOneMove = {
    "ABCD",
    "BADC",
    "ACBD",
    "CDAB",
};

// A game with its media, a mouse the test can place and a counter of consumption callbacks. Both
// callbacks capture this, so a Rig has to stay where it was constructed. media is declared before
// game and therefore outlives it.
struct Rig {
    explicit Rig(const std::string& xml = settings_xml())
    {
        // The seed is set before create, so the random deal is the same in each run of a test.
        platform::srand(7);
        const auto table = table_from(xml);
        settings = std::make_shared<QuorbixSettings>(table, "q", [this] { return mouse; }, [this] { ++consumptions; });
        game = std::make_unique<Quorbix>(media.media());
        game->create(settings);
    }

    // One frame is 0.02 seconds, so 50 frames make a second and 200 make four.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            game->update(0.02f);
    }
    void move(int x, int y)
    {
        mouse = {x, y};
        frames(1);
    }
    // Presses at `from`, moves through the x positions of `path` on the same row of pixels
    // (one frame each) and lets go.
    void drag_row(math::Point2i from, const std::vector<int>& path)
    {
        mouse = from;
        game->lbutton_down();
        for (const int x : path)
            move(x, from.y());
        // The release follows the last position without a further frame, so the game has last been
        // updated with the mouse at the end of path.
        game->lbutton_up();
    }

    FakeMedia media;
    math::Point2i mouse;
    int consumptions = 0;
    std::shared_ptr<QuorbixSettings> settings;
    std::unique_ptr<Quorbix> game;
};

// Three kinds are the fewest that problem() accepts and the tightest case for the deal, as
// choose_kind may exclude two of them. The board has 5 rows and 6 columns, so mixing up the two
// dimensions would not go unnoticed.
TEST(QuorbixGame, DealtBoardsNeverHoldARunAndAlwaysHaveAMove)
{
    for (const std::string kinds : {"abc", "abcd", "abcde"}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            platform::srand(seed);
            FakeMedia media;
            const auto table = table_from(settings_xml(kinds, "3", "5;6"));
            auto game = std::make_unique<Quorbix>(media.media());
            game->create(std::make_shared<QuorbixSettings>(table, "q", nullptr, nullptr));
            ASSERT_TRUE(game->ready());
            const KindGrid board = game->board_kinds();
            EXPECT_TRUE(cells_in_runs(board, 3).empty()) << kinds << " seed " << seed;
            EXPECT_TRUE(has_move(board, 3)) << kinds << " seed " << seed;
            EXPECT_FALSE(game->need_shuffle());
        }
    }
}

// Pixel (160, 110) lies in column 1, row 1: (160 - 100) / 40 = 1 and (110 - 50) / 40 = 1. The
// mouse then moves equally far in x and y, so this pins down that a tie takes the row, not the
// column.
TEST(QuorbixGame, ADiagonalOnePixelDragTakesTheRow)
{
    Rig rig;
    rig.game->set_board_kinds(grid_of(kOneMove));
    rig.mouse = {160, 110};
    rig.game->lbutton_down();
    EXPECT_EQ(rig.media.count(kCatch), 1);
    rig.move(161, 111);
    // While a line is held its cells count as empty in board_kinds, and the cells of the other
    // rows keep their kinds.
    const KindGrid held = rig.game->board_kinds();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(held.kind({c, 1}), KindGrid::empty) << "column " << c;
    EXPECT_EQ(held.kind({1, 0}), 1);
    EXPECT_EQ(rig.game->cursor(), corvel::mini_game_cursor_dragging);
    rig.game->lbutton_up();
    rig.frames(50);
    // One pixel off its old place the line completes no run, so it has to slide back and leave the
    // board as it was.
    EXPECT_EQ(cells(rig.game->board_kinds()), cells(grid_of(kOneMove)));
    EXPECT_EQ(rig.game->consumed_count(), 0u);
}

// Position 132 is 12 pixels from the aligned 120, between the two distances 10 and 15. The outcome
// there depends on whether a candidate already exists, which is what the first two cases tell
// apart.
TEST(QuorbixGame, TheCandidateFormsWithinDistStartAndIsDroppedOnlyBeyondDistFinish)
{
    // x = 120 aligns the line one cell to the left of where it was taken (at 160).
    struct Case {
        const char* name;
        std::vector<int> path;
        int active_sounds;
        bool consumed;
    };
    // Each path starts at 180, halfway between the aligned positions 160 and 200 and so too far
    // from both for a candidate. Three active sounds match the three A of the run; keeping the
    // candidate from 125 to 132 must not play them again.
    const Case cases[] = {
        {"12 pixels off from afar: no candidate", {180, 132}, 0, false},
        {"formed at 5 pixels, kept at 12", {180, 125, 132}, 3, true},
        {"formed at 5 pixels, dropped at 16", {180, 125, 136}, 3, false},
        {"aligned", {180, 120}, 3, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.game->set_board_kinds(grid_of(kOneMove));
        rig.drag_row({160, 110}, c.path);
        EXPECT_EQ(rig.media.count(kActive), c.active_sounds) << c.name;
        rig.frames(200);
        // A lower bound is enough for a consumption, so further runs formed by the elements that
        // fall in do not fail the case.
        EXPECT_EQ(rig.game->consumed_count() >= 3, c.consumed) << c.name;
        EXPECT_EQ(rig.media.count(kRelease), 1) << c.name;
        EXPECT_FALSE(rig.game->lines_moving()) << c.name;
        if (!c.consumed) {
            EXPECT_EQ(cells(rig.game->board_kinds()), cells(grid_of(kOneMove))) << c.name;
        }
    }
}

// The slide leaves A D C B in row 1, which makes rows 0 to 2 of column 0 all A. Those three cells
// disappear, C stays at the bottom and three new elements come in from above.
TEST(QuorbixGame, AConsumedRunDisappearsTheColumnFallsAndTheBoardFillsAgain)
{
    Rig rig;
    rig.game->set_board_kinds(grid_of(kOneMove));
    EXPECT_FALSE(rig.game->is_complete());
    rig.drag_row({160, 110}, {150, 130, 120});
    rig.frames(1);
    EXPECT_EQ(rig.media.count(kDisappear), 1);
    EXPECT_FALSE(rig.game->is_complete());  // nothing counts before the animation has ended
    rig.frames(200);
    EXPECT_GE(rig.game->consumed_count(), 3u);
    // settings_xml asks for 3 consumed elements by default, so this single run completes the game.
    EXPECT_TRUE(rig.game->is_complete());
    EXPECT_GE(rig.consumptions, 1);
    EXPECT_FALSE(rig.game->lines_moving());
    const KindGrid board = rig.game->board_kinds();
    for (const int kind : cells(board))
        EXPECT_NE(kind, KindGrid::empty);
    EXPECT_TRUE(cells_in_runs(board, 3).empty());
    // The rest of row 1 landed shifted by one: D C B at columns 1..3.
    EXPECT_EQ(board.kind({1, 1}), 3);
    EXPECT_EQ(board.kind({2, 1}), 2);
    EXPECT_EQ(board.kind({3, 1}), 1);
}

// The board is 160 pixels wide. A pull of 200 is five cells, which wraps to the same shift as one
// cell and completes the run of A. A pull of 180 ends halfway between two cells, beyond both
// candidate distances, so that line has to return.
TEST(QuorbixGame, ALineDraggedMoreThanABoardLengthLandsAtTheWrappedShiftOrSlidesAllTheWayBack)
{
    Rig with_candidate;
    with_candidate.game->set_board_kinds(grid_of(kOneMove));
    with_candidate.drag_row({160, 110}, {100, 0, -40});  // 200 pixels left: one cell plus a board length
    with_candidate.frames(200);
    EXPECT_GE(with_candidate.game->consumed_count(), 3u);

    Rig without;
    without.game->set_board_kinds(grid_of(kOneMove));
    without.drag_row({160, 110}, {100, 0, -20});
    // Ten frames are only 0.2 seconds, so this looks at the line while it is still on its way
    // back.
    without.frames(10);
    EXPECT_TRUE(without.game->lines_moving());  // 180 pixels back take a while
    without.frames(200);
    EXPECT_FALSE(without.game->lines_moving());
    EXPECT_EQ(cells(without.game->board_kinds()), cells(grid_of(kOneMove)));
    EXPECT_EQ(without.game->consumed_count(), 0u);
}

// x = 90 is left of the board's edge at 100, so the press takes nothing. The totals of one catch
// and one release at the end come from the second drag alone; the press outside and the one during
// the slide must add none.
TEST(QuorbixGame, AClickOutsideTheBoardOrWhileLinesMoveIsIgnored)
{
    Rig rig;
    rig.game->set_board_kinds(grid_of(kOneMove));
    rig.drag_row({90, 110}, {40, 20});
    EXPECT_EQ(rig.media.count(kCatch), 0);
    EXPECT_EQ(cells(rig.game->board_kinds()), cells(grid_of(kOneMove)));

    rig.drag_row({160, 110}, {100, 0, -20});  // slides back for a while
    // If the line were already home, the next press would be an ordinary one and the counts below
    // would say nothing about moving lines.
    ASSERT_TRUE(rig.game->lines_moving());
    // This point is inside the board, at column 2, row 3, so only the moving line can be the
    // reason for ignoring the press.
    rig.mouse = {200, 200};
    rig.game->lbutton_down();
    EXPECT_EQ(rig.media.count(kCatch), 1);
    rig.game->lbutton_up();
    EXPECT_EQ(rig.media.count(kRelease), 1);
}

TEST(QuorbixGame, AHintAppearsAfterTheIdleTimeAndGoesAtTheNextConsumption)
{
    // The idle time is a configuration value: an empty store gives its default, 30 seconds.
    (void)corvel::application_config().load("");
    (void)corvel::application_config().load_values();
    Rig rig;
    rig.game->set_board_kinds(grid_of(kOneMove));
    // The two checks stand 0.1 seconds before and after the 30-second limit, which leaves room for
    // rounding in the summed frame times.
    rig.frames(1495);  // 29.9 seconds
    EXPECT_FALSE(rig.game->hint_shown());
    rig.frames(10);
    EXPECT_TRUE(rig.game->hint_shown());
    rig.drag_row({160, 110}, {120});
    // Four seconds let the run disappear and the column fall but are far too short for the next
    // hint to become due.
    rig.frames(200);
    EXPECT_GE(rig.game->consumed_count(), 3u);
    EXPECT_FALSE(rig.game->hint_shown());
}

// Rows alternate between the pairs A, B and C, D. Sliding a row cannot bring an A between two A of
// a column, because the row between them holds only C and D; columns fail in the same way, as each
// holds just two of the kinds.
TEST(QuorbixGame, WithoutAMoveTheGameAsksForAShuffleWhichDealsAPlayableBoard)
{
    Rig rig;
    rig.game->set_board_kinds(grid_of({"ABAB", "CDCD", "ABAB", "CDCD"}));
    EXPECT_TRUE(rig.game->need_shuffle());
    rig.mouse = {160, 110};
    rig.game->lbutton_down();
    rig.move(170, 110);
    EXPECT_FALSE(rig.game->need_shuffle());  // not while a line is held
    rig.game->lbutton_up();
    // The line first has to slide back, since a shuffle is not asked for while it is away from the
    // board.
    rig.frames(100);
    EXPECT_TRUE(rig.game->need_shuffle());
    rig.game->shuffle();
    EXPECT_FALSE(rig.game->need_shuffle());
    EXPECT_TRUE(cells_in_runs(rig.game->board_kinds(), 3).empty());
}

// The first three tables hold values that problem() reports, and "three" does not convert to a
// number, which throws while the settings are read. In each case make_quorbix has to answer with a
// null pointer and let no exception out.
TEST(QuorbixGame, SettingsThatMakeNoPlayableBoardAreRefused)
{
    struct Case {
        const char* name;
        std::string xml;
    };
    const Case cases[] = {
        {"two kinds", settings_xml("ab")},
        {"a run of one", settings_xml("abcd", "1")},
        {"a board narrower than a run", settings_xml("abcd", "3", "4;2")},
        {"a number that is not one", settings_xml("abcd", "three")},
        {"no pictures (no skin)", settings_xml()},
    };
    for (const Case& c : cases) {
        const auto table = table_from(c.xml);
        EXPECT_EQ(make_quorbix(table, "q", {}), nullptr) << c.name;
    }
    // Under a prefix that is not in the table no element0 is found, so there are no element kinds
    // at all.
    EXPECT_EQ(make_quorbix(table_from(settings_xml()), "absent", {}), nullptr);
}

// Without the normal0 picture of its kinds the game does not become ready. Input and updates must
// then pass without effect, and the game must ask neither for completion nor for a shuffle, so a
// host that keeps calling it is not led on.
TEST(QuorbixGame, AMissingRestingPictureLeavesAHarmlessGame)
{
    FakeMedia media;
    for (const char* path : {"img/a_normal0", "img/b_normal0", "img/c_normal0", "img/d_normal0"})
        media.missing.insert(path);
    const auto table = table_from(settings_xml());
    Quorbix game(media.media());
    platform::srand(3);
    game.create(std::make_shared<QuorbixSettings>(table, "q", nullptr, nullptr));
    EXPECT_FALSE(game.ready());
    game.lbutton_down();
    game.update(0.02f);
    game.lbutton_up();
    EXPECT_FALSE(game.is_complete());
    EXPECT_FALSE(game.need_shuffle());
}

}  // namespace
}  // namespace kovra::quorbix
