#pragma once
// Boards for the quorbix tests written as text: rows from the top, 'A' is kind 0, 'B' kind 1,
// ..., '.' an empty cell.

#include "minigames/quorbix/quorbix_rules.h"

#include <string>
#include <vector>

namespace kovra::quorbix::testing {

inline KindGrid grid_of(const std::vector<std::string>& rows)
{
    KindGrid grid(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c)
            grid.set({c, r}, rows[r][c] == '.' ? KindGrid::empty : rows[r][c] - 'A');
    return grid;
}

}  // namespace kovra::quorbix::testing
