/*
 * Files each box under its top left corner in the level of its height, and answers overlap queries
 * from those sorted keys. Because a key says nothing of a box's extent, insert() keeps each
 * level's largest width and height, and enumerate() widens its search by them before testing the
 * real boxes.
 */
#include "minigames/walk/obstacle_grid.h"

#include <climits>
#include <cmath>

namespace kovra::walk {

namespace {

// The row of a coordinate, truncated toward zero and held inside the int range.
int row_of(float v, float cell)
{
    const float row = v / cell;
    // Converting a float outside the int range is undefined, so both ends are cut off first.
    // INT_MAX rounds up to 2^31 as a float, which the strict test below also excludes.
    if (!(row > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(row < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(row);
}

bool finite(math::Rect2<float> r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom());
}

}  // namespace

void ObstacleGrid::insert(math::Rect2<float> box, std::shared_ptr<Obstacle> obstacle)
{
    if (!finite(box))
        return;
    // A height of 5 tries 1, 2, 4 and 8 and lands in level 8; a height of exactly 4 stays in level
    // 4.
    float size = m_base;
    while (!(box.height() <= size))
        size *= 2.0f;
    Level& level = m_levels[size];
    if (box.width() > level.max_width)
        level.max_width = box.width();
    if (box.height() > level.max_height)
        level.max_height = box.height();
    level.entries.emplace(Key(row_of(box.top(), level.cell), box.left()), Entry{box, std::move(obstacle)});
}

void ObstacleGrid::enumerate(math::Rect2<float> box, const Visit& visit) const
{
    if (!finite(box))
        return;  // a box that is not a place overlaps nothing
    for (const auto& [size, level] : m_levels) {
        // With a widest box of 50, a query starting at x = 100 must look at lefts from 50 on.
        const math::Rect2<float> window(box.left() - level.max_width, box.top() - level.max_height, box.right(),
                                        box.bottom());
        const int last_row = row_of(window.bottom(), level.cell);
        auto at = level.entries.lower_bound(Key(row_of(window.top(), level.cell), window.left()));
        while (at != level.entries.end()) {
            const auto [row, x] = at->first;
            if (row > last_row)
                break;
            if (x < window.left()) {
                at = level.entries.lower_bound(Key(row, window.left()));
            } else if (x < window.right()) {
                const math::Rect2<float>& found = at->second.box;
                // The visitor must not clear the grid, since the iterator is advanced after it
                // returns.
                if (box.left() < found.right() && box.top() < found.bottom() && box.bottom() > found.top())
                    visit(at->second.obstacle);
                ++at;
            } else {
                // There is no later row to jump to, and row + 1 would overflow.
                if (row == INT_MAX)
                    break;
                at = level.entries.lower_bound(Key(row + 1, window.left()));
            }
        }
    }
}

}  // namespace kovra::walk
