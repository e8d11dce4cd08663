#pragma once
// The water's way from a source cell: it leaves through the source piece's ends and runs along
// the connected pipes of idle pieces (a piece being turned blocks it; water leaving the board is
// lost). The trace succeeds when it enters the target through a side the target test accepts:
// an end of the target piece (completion) or any opening (lighting up). Breadth first over
// (cell, side) states, each visited once.

#include "minigames/pipe/pipe_direction.h"
#include "minigames/pipe/pipe_settings.h"

#include <deque>
#include <utility>
#include <vector>

namespace kovra::pipe {

// What the trace needs of one cell's piece.
struct FlowPiece {
    const PipeElementSettings* type = nullptr;
    int rotation = 0;
    bool idle = true;
};

enum class TargetTest { end, opening };

[[nodiscard]] bool piece_has_end(const FlowPiece& piece, Direction side);
[[nodiscard]] bool piece_has_opening(const FlowPiece& piece, Direction side);
// The sides the water leaves by when it enters at side, in connection order; ends are never exits.
[[nodiscard]] std::vector<Direction> piece_exits_from(const FlowPiece& piece, Direction side);

// piece_at(cell index) -> FlowPiece for every cell on the rows x columns board.
template <class PieceAt>
[[nodiscard]] bool trace_flow(int rows, int columns, PieceAt&& piece_at, math::Point2i source, math::Point2i target,
                              TargetTest test)
{
    const auto on_board = [&](math::Point2i c) {
        return static_cast<unsigned>(c.x()) < static_cast<unsigned>(columns) &&
               static_cast<unsigned>(c.y()) < static_cast<unsigned>(rows);
    };
    if (!on_board(source) || !on_board(target))
        return false;
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    const auto index = [&](math::Point2i c) { return static_cast<std::size_t>(c.x() + c.y() * columns); };
    std::vector<bool> visited(4 * count, false);
    std::deque<std::pair<math::Point2i, Direction>> queue;

    const FlowPiece start = piece_at(index(source));
    if (start.type) {
        for (const Direction e : start.type->ends) {
            const Direction d = rotate_direction(e, start.rotation);
            visited[static_cast<std::size_t>(d) * count + index(source)] = true;
            queue.emplace_back(source, d);
        }
    }
    while (!queue.empty()) {
        const auto [p, d] = queue.front();
        queue.pop_front();
        const math::Point2i q = neighbour(p, d);
        if (!on_board(q))
            continue;
        const FlowPiece piece = piece_at(index(q));
        if (!piece.idle || !piece.type)
            continue;
        const Direction entry = opposite(d);
        if (q == target) {
            const bool reached =
                test == TargetTest::end ? piece_has_end(piece, entry) : piece_has_opening(piece, entry);
            if (reached)
                return true;
        }
        for (const Direction x : piece_exits_from(piece, entry)) {
            const std::size_t state = static_cast<std::size_t>(x) * count + index(q);
            if (!visited[state]) {
                visited[state] = true;
                queue.emplace_back(q, x);
            }
        }
    }
    return false;
}

}  // namespace kovra::pipe
