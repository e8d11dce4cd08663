#pragma once
// The range-hash map's index for small queries: square cells over the plane, each listing the
// entries whose box reaches into it, in the map's visit order, so that a query reads a cell or
// two instead of sweeping the rows of every height class. Boxes that would cover too many cells
// are listed apart and read by every query; boxes with a NaN are not listed (nothing overlaps them).

#include "base/math/rect2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace kovra::game::lib {

// Lefts in the map's order: a NaN after every number, so the order stays strict.
template <class K>
bool left_before(K a, K b)
{
    if constexpr (std::is_floating_point_v<K>)
        return a < b || (!std::isnan(a) && std::isnan(b));
    else
        return a < b;
}

template <class K, class Item, class Group>
class HashRangersGrid {
public:
    using Box = math::Rect2<K>;

    // One entry of a list: where it stands in the visit order (height class rank and row
    // together, then left, then when it was entered), its box (so that a query tests it without
    // leaving the list), what it is and the bucket it is in.
    struct Ref {
        std::uint64_t class_row = 0;
        K left = K();
        std::uint64_t seq = 0;
        Box box;
        const Item* item = nullptr;
        const Group* group = nullptr;
    };

    // A cell's entries in visit order, and their boxes again side by side: a query reads the
    // compact boxes and looks at an entry only when its box overlaps.
    struct List {
        std::vector<Ref> refs;
        std::vector<Box> boxes;
        [[nodiscard]] bool empty() const { return refs.empty(); }
        [[nodiscard]] std::size_t size() const { return refs.size(); }
    };

    // Cells of the given side (one that is not a positive number is taken as 1).
    explicit HashRangersGrid(double cell) : m_per_cell(1.0 / (cell > 0 && std::isfinite(cell) ? cell : 1.0)) {}

    static std::uint64_t class_row(int class_rank, std::int32_t row)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(class_rank)) << 32 |
               (static_cast<std::uint32_t>(row) ^ 0x80000000u);  // rows sort as signed
    }

    // The row class_row was made from.
    static std::int32_t row_of_class_row(std::uint64_t class_row)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(class_row) ^ 0x80000000u);
    }

    static bool before(const Ref& a, const Ref& b)
    {
        if (a.class_row != b.class_row)
            return a.class_row < b.class_row;
        if (left_before(a.left, b.left))
            return true;
        if (left_before(b.left, a.left))
            return false;
        return a.seq < b.seq;
    }

    // Lists the entry in every cell its box reaches into (or apart).
    void add(const Ref& ref, Box box)
    {
        Range r;
        if (!range_of(box, &r))
            return;
        if (r.area() > kMaxCellsPerBox || (!covers(r) && !grow_to(r))) {
            insert_sorted(m_large, ref);
            return;
        }
        for (std::int64_t y = r.y0; y <= r.y1; ++y)
            for (std::int64_t x = r.x0; x <= r.x1; ++x)
                insert_sorted(cell(x, y), ref);
    }

    // Unlists the entry that add listed with this key and box.
    void remove(const Ref& key, Box box)
    {
        Range r;
        if (!range_of(box, &r))
            return;
        if (r.area() <= kMaxCellsPerBox && covers(r) && erase_from(cell(r.x0, r.y0), key)) {
            for (std::int64_t y = r.y0; y <= r.y1; ++y)
                for (std::int64_t x = r.x0; x <= r.x1; ++x)
                    if (x != r.x0 || y != r.y0)
                        erase_from(cell(x, y), key);
            return;
        }
        erase_from(m_large, key);
    }

    // Calls with_list(list) (a List) for every non-empty list that may hold an entry overlapping q and
    // returns true; false (nothing called) when q is too large, inverted or not a number, and
    // the caller must look another way.
    template <class WithList>
    bool lists_for(Box q, WithList&& with_list) const
    {
        Range r;
        if (!(q.left() <= q.right() && q.top() <= q.bottom()) || !range_of(q, &r) || r.area() > kMaxCellsPerQuery)
            return false;
        if (!m_large.empty())
            with_list(m_large);
        const std::int64_t x0 = std::max(r.x0, m_x0), x1 = std::min(r.x1, m_x0 + m_width - 1);
        const std::int64_t y0 = std::max(r.y0, m_y0), y1 = std::min(r.y1, m_y0 + m_height - 1);
        for (std::int64_t y = y0; y <= y1; ++y)
            for (std::int64_t x = x0; x <= x1; ++x)
                if (const List& list = m_cells[index(x, y)]; !list.empty())
                    with_list(list);
        return true;
    }

private:
    static constexpr std::int64_t kMaxCellsPerBox = 1024;
    static constexpr std::int64_t kMaxCellsPerQuery = 16;
    static constexpr std::int64_t kMaxGridCells = 1 << 14;
    static constexpr double kCellLimit = 1 << 20;  // cell numbers are held within +-this

    struct Range {
        std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
        [[nodiscard]] std::int64_t area() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };

    // The cell of a coordinate; not decreasing in it, so a box and a query that share a point
    // share that point's cell (a product with a positive number rounds so too).
    [[nodiscard]] std::int64_t cell_of(K v) const
    {
        return static_cast<std::int64_t>(std::clamp(std::floor(static_cast<double>(v) * m_per_cell), -kCellLimit, kCellLimit));
    }

    // The cells of a box, either way round; false when a coordinate is not a number.
    bool range_of(Box b, Range* r) const
    {
        if constexpr (std::is_floating_point_v<K>)
            if (std::isnan(b.left()) || std::isnan(b.top()) || std::isnan(b.right()) || std::isnan(b.bottom()))
                return false;
        r->x0 = cell_of(std::min(b.left(), b.right()));
        r->x1 = cell_of(std::max(b.left(), b.right()));
        r->y0 = cell_of(std::min(b.top(), b.bottom()));
        r->y1 = cell_of(std::max(b.top(), b.bottom()));
        return true;
    }

    [[nodiscard]] bool covers(const Range& r) const
    {
        return r.x0 >= m_x0 && r.x1 < m_x0 + m_width && r.y0 >= m_y0 && r.y1 < m_y0 + m_height;
    }

    // Grows the grid to hold r, with a margin; false when it would grow too large.
    bool grow_to(const Range& r)
    {
        const bool empty = m_width == 0;
        const std::int64_t margin = 2;
        const std::int64_t x0 = empty ? r.x0 - margin : std::min(m_x0, r.x0 - margin);
        const std::int64_t y0 = empty ? r.y0 - margin : std::min(m_y0, r.y0 - margin);
        const std::int64_t x1 = empty ? r.x1 + margin : std::max(m_x0 + m_width - 1, r.x1 + margin);
        const std::int64_t y1 = empty ? r.y1 + margin : std::max(m_y0 + m_height - 1, r.y1 + margin);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxGridCells)
            return false;
        std::vector<List> cells(static_cast<std::size_t>((x1 - x0 + 1) * (y1 - y0 + 1)));
        for (std::int64_t y = 0; y < m_height; ++y)
            for (std::int64_t x = 0; x < m_width; ++x)
                cells[static_cast<std::size_t>((m_y0 + y - y0) * (x1 - x0 + 1) + (m_x0 + x - x0))] =
                    std::move(m_cells[static_cast<std::size_t>(y * m_width + x)]);
        m_cells = std::move(cells);
        m_x0 = x0;
        m_y0 = y0;
        m_width = x1 - x0 + 1;
        m_height = y1 - y0 + 1;
        return true;
    }

    [[nodiscard]] std::size_t index(std::int64_t x, std::int64_t y) const
    {
        return static_cast<std::size_t>((y - m_y0) * m_width + (x - m_x0));
    }
    List& cell(std::int64_t x, std::int64_t y) { return m_cells[index(x, y)]; }

    static void insert_sorted(List& list, const Ref& ref)
    {
        const auto at = std::upper_bound(list.refs.begin(), list.refs.end(), ref, before);
        list.boxes.insert(list.boxes.begin() + (at - list.refs.begin()), ref.box);
        list.refs.insert(at, ref);
    }

    // Finds the entry among those of its class, row and left; false when it is not listed.
    static bool erase_from(List& list, const Ref& key)
    {
        const auto same_place = [](const Ref& a, const Ref& b) {
            return a.class_row != b.class_row ? a.class_row < b.class_row : left_before(a.left, b.left);
        };
        auto it = std::lower_bound(list.refs.begin(), list.refs.end(), key, same_place);
        for (; it != list.refs.end() && !same_place(key, *it); ++it)
            if (it->item == key.item) {
                list.boxes.erase(list.boxes.begin() + (it - list.refs.begin()));
                list.refs.erase(it);
                return true;
            }
        return false;
    }

    double m_per_cell;  // cells per unit: a multiply per coordinate, not a division
    std::int64_t m_x0 = 0, m_y0 = 0, m_width = 0, m_height = 0;
    std::vector<List> m_cells;  // row by row
    List m_large;               // boxes the cells do not hold
};

}  // namespace kovra::game::lib
