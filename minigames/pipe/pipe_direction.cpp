/*
 * Does the arithmetic of the four sides, numbered clockwise from up as 0 to 3, so that a quarter
 * turn is adding 1 modulo 4.
 */
#include "minigames/pipe/pipe_direction.h"

#include "base/exception.h"

namespace kovra::pipe {

int wrap(int value, int n)
{
    if (n <= 0)
        return value;
    value %= n;  // one step for any distance; the result is the same as stepping
    // In C++ the remainder keeps the sign of the value: -1 % 4 is -1, which becomes 3.
    return value < 0 ? value + n : value;
}

Direction rotate_direction(Direction d, int rotation) { return wrap(d + wrap(rotation, 4), 4); }

Direction opposite(Direction d)
{
    static constexpr Direction table[4] = {2, 3, 0, 1};
    return table[wrap(d, 4)];
}

math::Point2i neighbour(math::Point2i cell, Direction d)
{
    static constexpr int step_x[4] = {0, 1, 0, -1};
    // Up is -1 because rows are counted downward.
    static constexpr int step_y[4] = {-1, 0, 1, 0};
    const int side = wrap(d, 4);
    return {cell.x() + step_x[side], cell.y() + step_y[side]};
}

Direction direction_from_letter(char c)
{
    switch (c) {
    case 'U': return 0;
    case 'R': return 1;
    case 'D': return 2;
    case 'L': return 3;
    default: throw_exception("UNREACHABLE POINT REACHED");
    }
}

}  // namespace kovra::pipe
