#include "minigames/pipe/pipe_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::pipe {
namespace {

PipeElementSettings type(std::vector<std::pair<Direction, Direction>> connections, std::vector<Direction> ends)
{
    PipeElementSettings t;
    t.connections = std::move(connections);
    t.ends = std::move(ends);
    return t;
}

const PipeElementSettings tap_right = type({}, {1});           // water leaves to the right
const PipeElementSettings outlet_left = type({}, {3});         // takes water from the left
const PipeElementSettings straight = type({{0, 2}}, {});       // up-down; turned once it runs left-right
const PipeElementSettings corner = type({{0, 1}}, {});         // up-right
const PipeElementSettings cross_through = type({{3, 1}}, {});  // left-right, no end
const PipeElementSettings dead = type({}, {});

struct Board {
    int rows = 1;
    int columns = 3;
    std::vector<FlowPiece> pieces;

    bool trace(math::Point2i from, math::Point2i to, TargetTest test) const
    {
        return trace_flow(rows, columns, [this](std::size_t i) { return pieces[i]; }, from, to, test);
    }
};

TEST(PipeFlow, WaterRunsFromTheSourceEndsToTheTarget)
{
    const struct {
        const char* name;
        std::vector<FlowPiece> pieces;
        bool end_reached;
        bool opening_reached;
    } cases[] = {
        {"straight turned across", {{&tap_right, 0}, {&straight, 1}, {&outlet_left, 0}}, true, true},
        {"straight turned three times", {{&tap_right, 0}, {&straight, 3}, {&outlet_left, 0}}, true, true},
        {"straight standing up", {{&tap_right, 0}, {&straight, 0}, {&outlet_left, 0}}, false, false},
        {"middle piece turning", {{&tap_right, 0}, {&straight, 1, false}, {&outlet_left, 0}}, false, false},
        {"source turned away", {{&tap_right, 2}, {&straight, 1}, {&outlet_left, 0}}, false, false},
        {"source without ends", {{&dead, 0}, {&straight, 1}, {&outlet_left, 0}}, false, false},
        {"target reached by a pipe only", {{&tap_right, 0}, {&straight, 1}, {&cross_through, 0}}, false, true},
        {"target's end facing away", {{&tap_right, 0}, {&straight, 1}, {&outlet_left, 2}}, false, false},
        {"situation beyond 3 taken modulo 4", {{&tap_right, 4}, {&straight, 5}, {&outlet_left, -4}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board{1, 3, c.pieces};
        EXPECT_EQ(board.trace({0, 0}, {2, 0}, TargetTest::end), c.end_reached);
        EXPECT_EQ(board.trace({0, 0}, {2, 0}, TargetTest::opening), c.opening_reached);
    }
}

TEST(PipeFlow, WaterTurnsCornersAndIsLostAtTheEdge)
{
    // 2 x 2: the tap at (0, 1) sends right into a corner at (1, 1) that turns the water up to
    // (1, 0), an outlet taking water from below.
    const PipeElementSettings outlet_down = type({}, {2});
    Board board{2, 2, {{&dead, 0}, {&outlet_down, 0}, {&tap_right, 0}, {&corner, 3}}};
    EXPECT_TRUE(board.trace({0, 1}, {1, 0}, TargetTest::end));  // corner turned 3: left-up
    board.pieces[3].rotation = 0;                                // up-right: the water runs off the board
    EXPECT_FALSE(board.trace({0, 1}, {1, 0}, TargetTest::end));
    EXPECT_FALSE(board.trace({-1, 0}, {1, 0}, TargetTest::end));  // a cell with a negative coordinate is off the board
}

TEST(PipeFlow, ATargetThatFailsItsTestPassesTheWaterOn)
{
    // The water enters the middle piece, which is the target of the opening test but not of the
    // end test, and goes on to the outlet.
    Board board{1, 3, {{&tap_right, 0}, {&cross_through, 0}, {&outlet_left, 0}}};
    EXPECT_FALSE(board.trace({0, 0}, {1, 0}, TargetTest::end));
    EXPECT_TRUE(board.trace({0, 0}, {1, 0}, TargetTest::opening));
    EXPECT_TRUE(board.trace({0, 0}, {2, 0}, TargetTest::end));
}

TEST(PipeFlow, ExitsFollowTheConnectionsAndNeverTheEnds)
{
    const PipeElementSettings t_piece = type({{0, 2}, {2, 1}}, {3});
    const FlowPiece piece{&t_piece, 0};
    EXPECT_EQ(piece_exits_from(piece, 2), (std::vector<Direction>{0, 1}));
    EXPECT_EQ(piece_exits_from(piece, 3), (std::vector<Direction>{}));
    EXPECT_TRUE(piece_has_end(piece, 3));
    EXPECT_FALSE(piece_has_end(piece, 2));
    EXPECT_TRUE(piece_has_opening(piece, 1));
    const FlowPiece turned{&t_piece, 1};
    EXPECT_EQ(piece_exits_from(turned, 3), (std::vector<Direction>{1, 2}));
    EXPECT_TRUE(piece_has_end(turned, 0));
}

}  // namespace
}  // namespace kovra::pipe
