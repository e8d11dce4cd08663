// The board rules on kinds: runs, moves and hints, the deal's exclusions, the cells a held line
// would consume and the falls after a consumption.

#include "minigames/quorbix/quorbix_rules.h"

#include "minigames/quorbix/tests/kind_grid_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::quorbix {
namespace {

using testing::grid_of;

std::vector<std::pair<int, int>> pairs(const std::vector<Cell>& cells)
{
    std::vector<std::pair<int, int>> out;
    for (const Cell c : cells)
        out.emplace_back(c.x, c.y);
    return out;
}

TEST(QuorbixRules, RunAlongCountsTheNeighboursOnBothSidesButNotTheCellItself)
{
    const KindGrid grid = grid_of({
        "AABAA",
        "CCACB",
        "BCBAC",
    });
    struct Case {
        Cell q;
        int kind;
        int orientation;
        unsigned consume_num;
        std::vector<std::pair<int, int>> run;
    };
    const Case cases[] = {
        {{2, 0}, 0, 0, 5, {{1, 0}, {0, 0}, {3, 0}, {4, 0}}},  // four around the gap complete five
        {{2, 0}, 0, 0, 6, {}},                                // one short
        {{2, 0}, 1, 0, 2, {}},                                // the cell's own kind is not looked at
        {{1, 1}, 2, 1, 3, {}},                                // column: one C below is one short
        {{1, 1}, 2, 1, 2, {{1, 2}}},                          // exactly consume_num - 1 neighbours
        {{3, 1}, 0, 1, 3, {{3, 0}, {3, 2}}},                  // one above, one below
        {{0, 2}, 1, 0, 2, {}},                                // edge: walks stop at the border
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pairs(run_along(grid, c.q, c.kind, c.orientation, c.consume_num)), c.run)
            << c.q.x << "," << c.q.y << " kind " << c.kind;
    }
}

TEST(QuorbixRules, CellsInRunsGoColumnByColumnFromTheBottomUp)
{
    const KindGrid grid = grid_of({
        "ABBB",
        "ACDA",
        "ADCA",
    });
    EXPECT_EQ(pairs(cells_in_runs(grid, 3)), (std::vector<std::pair<int, int>>{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(in_run(grid, {3, 0}, 3));
    EXPECT_FALSE(in_run(grid, {3, 1}, 3));  // two A below the B are one short
    EXPECT_FALSE(in_run(grid_of({"A.A"}), {1, 0}, 2));
}

TEST(QuorbixRules, AMoveSlidesAnElementBesideOrUnderARun)
{
    // The first move row by row from the top: sliding column 3 up brings the C of row 0 beside
    // the two C of row 1. The hint is that run and then the element that completes it.
    const KindGrid with_move = grid_of({
        "AABC",
        "BCCA",
        "CABB",
    });
    EXPECT_TRUE(has_move(with_move, 3));
    EXPECT_EQ(pairs(find_hint(with_move, 3)), (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}, {3, 0}}));

    // Stripes in which no two alike ever stand side by side: no slide completes anything.
    const KindGrid without_move = grid_of({
        "ABAB",
        "CDCD",
        "ABAB",
        "CDCD",
    });
    EXPECT_FALSE(has_move(without_move, 3));
    EXPECT_TRUE(find_hint(without_move, 3).empty());
}

TEST(QuorbixRules, TheDealExcludesKindsThatWouldCompleteARun)
{
    const KindGrid grid = grid_of({
        "AB..",
        "AC..",
        "BB..",
    });
    struct Case {
        Cell q;
        unsigned consume_num;
        int random;
        int kind;
    };
    const Case cases[] = {
        {{0, 2}, 3, 0, 1},  // A above twice: A excluded, the 0th of B, C, D is B
        {{0, 2}, 3, 2, 3},  // ... the 2nd is D
        {{0, 2}, 3, 3, 1},  // random wraps by the number left (3)
        {{2, 2}, 3, 0, 0},  // B twice to the left: A is the first left
        {{2, 2}, 3, 1, 2},  // ... then C
        {{2, 0}, 2, 0, 0},  // run of 2: the B to the left excluded
        {{2, 0}, 2, 1, 2},
        {{1, 2}, 2, 0, 0},  // C above and B to the left both excluded with runs of 2: A, then D
        {{1, 2}, 2, 1, 3},
        {{1, 2}, 2, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_kind(grid, c.q, 4, c.consume_num, c.random), c.kind) << c.q.x << "," << c.q.y << " r " << c.random;
    // The same kind above and to the left is excluded once.
    EXPECT_EQ(choose_kind(grid_of({".A", "A."}), {1, 1}, 3, 2, 1), 2);
    EXPECT_EQ(choose_kind(grid_of({"AA."}), {2, 0}, 1, 3, 0), KindGrid::empty);
}

TEST(QuorbixRules, WrapIntoBringsValuesIntoTheSpanByWholeSpans)
{
    const int cases[][4] = {{5, 0, 10, 5}, {10, 0, 10, 0}, {-1, 0, 10, 9}, {-21, 0, 10, 9}, {25, 20, 30, 25}, {7, 5, 5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(wrap_into(c[0], c[1], c[2]), c[3]) << c[0];
}

// A 4 by 4 board at (100, 50) with 40-pixel cells; row 1 is the held line (its cells empty).
struct CandidateCase {
    const char* name;
    float offset;
    unsigned threshold;
    std::vector<int> line;
    std::vector<std::pair<int, int>> board_cells;
    std::vector<unsigned> line_indices;
    int shift;
};

TEST(QuorbixRules, TheCandidateIsWhatTheNearestShiftWouldConsume)
{
    const KindGrid board = grid_of({
        "ABCA",
        "....",
        "ACBA",
        "BCCB",
    });
    const BoardGeometry geometry{{100, 50}, {40, 40}};
    const std::vector<CandidateCase> cases = {
        {"aligned: element 1 (A) under column 0", 60.0f, 5, {1, 0, 1, 2}, {{0, 0}, {0, 2}}, {1}, 3},
        {"within the threshold", 65.0f, 5, {1, 0, 1, 2}, {{0, 0}, {0, 2}}, {1}, 3},
        {"one pixel beyond", 66.0f, 5, {1, 0, 1, 2}, {}, {}, -1},
        {"near from the other side", 55.0f, 5, {1, 0, 1, 2}, {{0, 0}, {0, 2}}, {1}, 3},
        {"unshifted: runs in two columns", 100.0f, 0, {0, 1, 1, 0}, {{0, 0}, {0, 2}, {3, 0}, {3, 2}}, {0, 3}, 0},
        {"a whole board length later: the same shift", 220.0f, 0, {1, 0, 1, 2}, {{0, 0}, {0, 2}}, {1}, 3},
        {"a whole board length before", -100.0f, 0, {1, 0, 1, 2}, {{0, 0}, {0, 2}}, {1}, 3},
        {"no kind matches across", 100.0f, 5, {1, 0, 0, 1}, {}, {}, 0},
    };
    for (const CandidateCase& c : cases) {
        const ConsumeCandidate got = compute_candidate(board, geometry, {0, 1, c.offset, c.line}, c.threshold, 3);
        EXPECT_EQ(pairs(got.board_cells), c.board_cells) << c.name;
        EXPECT_EQ(got.line_indices, c.line_indices) << c.name;
        if (!c.line_indices.empty()) {
            EXPECT_EQ(got.shift, c.shift) << c.name;
        }
    }
}

TEST(QuorbixRules, ARunOfConsumeNumMinusOneBoardElementsPlusTheLineElementIsConsumed)
{
    // Column 1 holds B above and below the held row 1: 2 + 1 = 3 complete a run of 3; with a
    // run length of 4 they are one short.
    const KindGrid board = grid_of({
        "AB",
        "..",
        "AB",
    });
    const BoardGeometry geometry{{0, 0}, {10, 10}};
    EXPECT_EQ(compute_candidate(board, geometry, {0, 1, 0.0f, {2, 1}}, 0, 3).line_indices, std::vector<unsigned>{1});
    EXPECT_TRUE(compute_candidate(board, geometry, {0, 1, 0.0f, {2, 1}}, 0, 4).empty());
}

TEST(QuorbixRules, TwoHolesInAColumnGiveTwoFallsAndTheUpperOneBringsTheNewElements)
{
    const KindGrid board = grid_of({"A", "B", "C", "D", "E"});
    std::vector<bool> marked = {false, false, true, false, true};
    const std::vector<Fall> falls = plan_falls(board, marked);
    ASSERT_EQ(falls.size(), 2u);
    // The lower one: D falls from row 3 onto row 4.
    EXPECT_EQ(falls[0].start, 4);
    EXPECT_EQ(falls[0].rows, std::vector<int>{3});
    EXPECT_EQ(falls[0].new_elements, 0u);
    EXPECT_EQ(falls[0].target_shift(), 4);
    // The upper one: B, A and two new ones land on rows 0..3, right on top of D.
    EXPECT_EQ(falls[1].start, 2);
    EXPECT_EQ(falls[1].rows, (std::vector<int>{1, 0}));
    EXPECT_EQ(falls[1].new_elements, 2u);
    EXPECT_EQ(falls[1].target_shift(), 0);
    EXPECT_EQ(falls[1].first_free, 3);

    // Adjacent holes make one fall; a hole at the top brings only new elements.
    const std::vector<Fall> stacked = plan_falls(board, {false, true, true, false, false});
    ASSERT_EQ(stacked.size(), 1u);
    EXPECT_EQ(stacked[0].rows, std::vector<int>{0});
    EXPECT_EQ(stacked[0].new_elements, 2u);
    EXPECT_EQ(stacked[0].target_shift(), 0);
    const std::vector<Fall> top = plan_falls(board, {true, false, false, false, false});
    ASSERT_EQ(top.size(), 1u);
    EXPECT_TRUE(top[0].rows.empty());
    EXPECT_EQ(top[0].new_elements, 1u);
    EXPECT_EQ(top[0].target_shift(), 0);
    EXPECT_TRUE(plan_falls(board, std::vector<bool>(5, false)).empty());
}

}  // namespace
}  // namespace kovra::quorbix
