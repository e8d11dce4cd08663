/*
 * Answers where water can enter and leave a piece by turning its stored sides by its rotation
 * before comparing them with board sides.
 */
#include "minigames/pipe/pipe_flow.h"

namespace kovra::pipe {

bool piece_has_end(const FlowPiece& piece, Direction side)
{
    for (const Direction e : piece.type->ends) {
        if (rotate_direction(e, piece.rotation) == side)
            return true;
    }
    return false;
}

bool piece_has_opening(const FlowPiece& piece, Direction side)
{
    if (piece_has_end(piece, side))
        return true;
    for (const auto& [a, b] : piece.type->connections) {
        if (rotate_direction(a, piece.rotation) == side || rotate_direction(b, piece.rotation) == side)
            return true;
    }
    return false;
}

// A straight piece joining 0 and 2 at rotation 1 joins 1 and 3, so water entering at 3 leaves by
// 1; entering at 0 gives an empty list.
std::vector<Direction> piece_exits_from(const FlowPiece& piece, Direction side)
{
    std::vector<Direction> exits;
    for (const auto& [a, b] : piece.type->connections) {
        const Direction ra = rotate_direction(a, piece.rotation);
        const Direction rb = rotate_direction(b, piece.rotation);
        if (ra == side)
            exits.push_back(rb);
        else if (rb == side)
            exits.push_back(ra);
    }
    return exits;
}

}  // namespace kovra::pipe
