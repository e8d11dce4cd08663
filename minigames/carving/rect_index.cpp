/*
 * Finds the rectangles meeting a box by walking a map sorted by top, then left, skipping from row
 * to row. The largest width and height inserted so far bound how far before the box a match can
 * start.
 */
#include "minigames/carving/rect_index.h"

#include <algorithm>
#include <climits>

namespace kovra::carving {

void RectIndex::insert(math::Rect2i rect, int id)
{
    m_largest_width = std::max(m_largest_width, rect.width());
    m_largest_height = std::max(m_largest_height, rect.height());
    m_entries.emplace(std::pair{rect.top(), rect.left()}, Entry{rect, id});
}

std::vector<RectIndex::Entry> RectIndex::query(math::Rect2i rect) const
{
    std::vector<Entry> found;
    // Wide enough to never overflow: the reach is subtracted in 64 bits and clamped.
    const auto reach = [](int from, int by) {
        return static_cast<int>(std::max<long long>(static_cast<long long>(from) - by, INT_MIN));
    };
    // With a largest width of 10 and height of 30, a box at left 14, top 7 starts from row -23 and
    // left 4.
    const int first_row = reach(rect.top(), m_largest_height);
    const int first_left = reach(rect.left(), m_largest_width);
    auto at = m_entries.lower_bound({first_row, INT_MIN});
    while (at != m_entries.end() && at->first.first < rect.bottom()) {
        const int row = at->first.first;
        at = m_entries.lower_bound({row, first_left});
        for (; at != m_entries.end() && at->first.first == row && at->first.second < rect.right(); ++at) {
            // Being within reach is not enough: a rectangle smaller than the largest may end
            // before the box.
            if (math::Rect2i::intersects(at->second.rect, rect))
                found.push_back(at->second);
        }
        // Moves past the whole row, even if nothing in it was visited, so the walk always
        // advances.
        at = m_entries.upper_bound({row, INT_MAX});
    }
    return found;
}

}  // namespace kovra::carving
