#pragma once
// The four sides of a pipe cell, numbered clockwise from the top (0 up, 1 right, 2 down,
// 3 left; "U", "R", "D", "L" in the settings), and the cell steps between neighbours.
// A cell is (column, row).

#include "base/math/point2.h"

namespace kovra::pipe {

using Direction = int;

// value brought into 0 .. n - 1 by whole steps of n.
[[nodiscard]] int wrap(int value, int n);
// d turned clockwise by rotation quarter turns (any int).
[[nodiscard]] Direction rotate_direction(Direction d, int rotation);
// The side facing d: 2, 3, 0, 1. d must lie in 0 .. 3.
[[nodiscard]] Direction opposite(Direction d);
[[nodiscard]] math::Point2i neighbour(math::Point2i cell, Direction d);
// "U" 0, "R" 1, "D" 2, "L" 3; any other character throws "UNREACHABLE POINT REACHED".
[[nodiscard]] Direction direction_from_letter(char c);

}  // namespace kovra::pipe
