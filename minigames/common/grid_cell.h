#pragma once
// Which cell of a board of equal cells a screen point falls in, for the games laid out as a
// grid (pipe, puzzle rotation). A point on the line between two cells belongs to the cell to
// its right or below.

#include "base/math/point2.h"

namespace kovra::minigames {

// The row-major index (column + row x columns) of the cell holding the point, for a grid of
// rows x columns cells whose top-left corner is at origin; -1 outside the grid or for cells
// without area.
[[nodiscard]] inline int grid_cell_index(math::Point2i point, math::Point2i origin, math::Point2i cell_size, int rows,
                                         int columns)
{
    const int x = point.x() - origin.x();
    const int y = point.y() - origin.y();
    if (x < 0 || y < 0 || cell_size.x() <= 0 || cell_size.y() <= 0)
        return -1;
    const int column = x / cell_size.x();
    const int row = y / cell_size.y();
    if (row >= rows || column >= columns)
        return -1;
    return column + row * columns;
}

}  // namespace kovra::minigames
