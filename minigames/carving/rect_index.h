#pragma once
// Rectangles with integer ids, kept in order of (top, left), so that a query for what meets a
// box walks only the rows a rectangle of the largest size seen could reach from. Rectangles are
// half-open: left <= x < right, top <= y < bottom.

#include "base/math/rect2.h"

#include <map>
#include <utility>
#include <vector>

namespace kovra::carving {

class RectIndex {
public:
    struct Entry {
        math::Rect2i rect;
        int id = 0;
    };

    void insert(math::Rect2i rect, int id);
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    // The entries whose rectangles share an area with rect, in (top, left) order.
    [[nodiscard]] std::vector<Entry> query(math::Rect2i rect) const;

private:
    std::multimap<std::pair<int, int>, Entry> m_entries;  // by (top, left)
    int m_largest_width = 0;
    int m_largest_height = 0;
};

}  // namespace kovra::carving
