/*
 * Computes, on a grid of element kinds, which cells form runs, which slides would form one, which
 * kind to deal into a cell and which cells drop after a removal. run_along is the shared core:
 * completes_run, in_run and cells_in_runs use it to look for runs, while each_move applies it to
 * the places a slide can take an element and serves both has_move and find_hint. compute_candidate
 * turns a line's pixel offset into cells and searches across the line itself. The functions keep
 * no state between calls and only read the grid.
 */
#include "minigames/quorbix/quorbix_rules.h"

#include <algorithm>
#include <cmath>

namespace kovra::quorbix {

int wrap_into(int v, int lo, int hi)
{
    const int span = hi - lo;
    if (span <= 0)
        return lo;
    // In C++ the remainder of a negative number is zero or negative, so one span is added where
    // needed. wrap_into(72, 100, 260) has -28 % 160 = -28, which becomes 132 and then 232.
    const int r = (v - lo) % span;
    return (r < 0 ? r + span : r) + lo;
}

std::vector<Cell> run_along(const KindGrid& grid, Cell q, int kind, int orientation, unsigned consume_num)
{
    const Cell d = direction_of(orientation);
    std::vector<Cell> run;
    // The inside test is needed besides the kind: outside the board kind() gives empty, so a walk
    // for kind empty would not end at the edge.
    for (Cell c = q - d; grid.inside(c) && grid.kind(c) == kind; c = c - d)
        run.push_back(c);
    for (Cell c = q + d; grid.inside(c) && grid.kind(c) == kind; c = c + d)
        run.push_back(c);
    // The 1 stands for q, which is not in the list: two neighbours are enough for a run of 3.
    if (run.size() + 1 < consume_num)
        run.clear();
    return run;
}

bool completes_run(const KindGrid& grid, Cell q, int kind, int orientation, unsigned consume_num)
{
    return run_along(grid, q, kind, orientation, consume_num).size() + 1 >= consume_num;
}

bool in_run(const KindGrid& grid, Cell q, unsigned consume_num)
{
    const int kind = grid.kind(q);
    // Without this, neighbouring empty cells would match each other and count as a run.
    if (kind == KindGrid::empty)
        return false;
    return completes_run(grid, q, kind, 0, consume_num) || completes_run(grid, q, kind, 1, consume_num);
}

std::vector<Cell> cells_in_runs(const KindGrid& grid, unsigned consume_num)
{
    std::vector<Cell> cells;
    // A cell where a row run and a column run cross is listed once, because each cell is visited
    // once and tested for both directions.
    for (int c = 0; c < grid.columns(); ++c) {
        for (int r = grid.rows() - 1; r >= 0; --r) {
            if (in_run(grid, {c, r}, consume_num))
                cells.push_back({c, r});
        }
    }
    return cells;
}

namespace {

// The run that sliding (c, r) along its row to column k, or along its column to row k,
// completes; empty when that slide completes none.
std::vector<Cell> move_run(const KindGrid& grid, Cell at, int k, int orientation, unsigned consume_num)
{
    const int kind = grid.kind(at);
    // The run lies across the slide, so the moving line meets it only at target, which run_along
    // does not look at. The unmoved grid therefore gives the same answer as one with the slide
    // carried out.
    const Cell target = orientation == 1 ? Cell{k, at.y} : Cell{at.x, k};
    return run_along(grid, target, kind, orientation, consume_num);
}

// Calls found with an element's present cell and the run its slide completes, which may be empty,
// and stops as soon as found returns true.
template <class Found>
bool each_move(const KindGrid& grid, unsigned consume_num, Found found)
{
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (grid.kind({c, r}) == KindGrid::empty)
                continue;
            // A slide of the row brings the element under a column run, of the column beside a row run.
            for (int k = 0; k < grid.columns(); ++k) {
                if (found(Cell{c, r}, move_run(grid, {c, r}, k, 1, consume_num)))
                    return true;
            }
            for (int k = 0; k < grid.rows(); ++k) {
                if (found(Cell{c, r}, move_run(grid, {c, r}, k, 0, consume_num)))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

bool has_move(const KindGrid& grid, unsigned consume_num)
{
    return each_move(grid, consume_num, [](Cell, const std::vector<Cell>& run) { return !run.empty(); });
}

std::vector<Cell> find_hint(const KindGrid& grid, unsigned consume_num)
{
    std::vector<Cell> hint;
    each_move(grid, consume_num, [&hint](Cell at, const std::vector<Cell>& run) {
        if (run.empty())
            return false;
        hint = run;
        hint.push_back(at);
        return true;
    });
    return hint;
}

int choose_kind(const KindGrid& grid, Cell q, unsigned kinds, unsigned consume_num, int random)
{
    int excluded[2] = {KindGrid::empty, KindGrid::empty};
    int excluded_count = 0;
    const Cell steps[2] = {{0, -1}, {-1, 0}};
    for (const Cell step : steps) {
        const Cell first = q + step;
        if (!grid.inside(first))
            continue;
        const int kind = grid.kind(first);
        unsigned same = 0;
        for (Cell c = first; grid.inside(c) && grid.kind(c) == kind; c = c + step)
            ++same;
        // The comparison with excluded[0] keeps a kind that both directions rule out from being
        // counted twice, which would make left too small and the last allowed kind unreachable.
        if (kind != KindGrid::empty && same + 1 >= consume_num && kind != excluded[0])
            excluded[excluded_count++] = kind;
    }
    // With 4 kinds, a consume_num of 3, two cells of kind 0 above and two of kind 1 to the left,
    // left is 2. A random of 7 gives n = 1, so the loop below passes over kind 2 and returns 3.
    const int left = static_cast<int>(kinds) - excluded_count;
    if (left <= 0)
        return KindGrid::empty;
    int n = random % left;
    for (int kind = 0; kind < static_cast<int>(kinds); ++kind) {
        if (kind == excluded[0] || kind == excluded[1])
            continue;
        if (n-- == 0)
            return kind;
    }
    return KindGrid::empty;
}

namespace {

// A pixel coordinate truncated and wrapped into the board's span on one axis.
int wrap_pixel(float v, int lo, int hi)
{
    return wrap_into(static_cast<int>(std::trunc(v)), lo, hi);
}

}  // namespace

ConsumeCandidate compute_candidate(const KindGrid& grid, const BoardGeometry& geometry, const LineView& line,
                                   unsigned threshold, unsigned consume_num)
{
    ConsumeCandidate candidate;
    const Cell d = direction_of(line.orientation);
    const Cell p = perpendicular_of(line.orientation);
    const Cell board_max = geometry.board_pos + Cell{grid.columns() * geometry.cell_size.x,
                                                     grid.rows() * geometry.cell_size.y};
    const int s = geometry.board_pos.dot(d);
    const int e = board_max.dot(d);
    const int cell = geometry.cell_size.dot(d);
    if (cell <= 0)
        return candidate;
    const int off = wrap_pixel(line.offset, s, e);
    // The smaller of rem and cell - rem is the distance to the nearest aligned position. With s =
    // 100, e = 260 and 40-pixel cells, offset 72 wraps to 232 and leaves rem 12: refused at
    // threshold 10, accepted at 15.
    const int rem = (off - s) % cell;
    if (std::min(rem, cell - rem) > static_cast<int>(threshold))
        return candidate;

    const float across = static_cast<float>(geometry.board_pos.dot(p) + line.index * geometry.cell_size.dot(p));
    for (std::size_t i = 0; i < line.kinds.size(); ++i) {
        const float along = line.offset + static_cast<float>(i) * static_cast<float>(cell);
        const float fx = line.orientation == 0 ? along : across;
        const float fy = line.orientation == 0 ? across : along;
        // Half a cell is added so that the division picks the nearest cell, not the one holding
        // the element's corner. On the same board offset 65 gives 85, wrapped to 245, and (245 -
        // 100) / 40 = 3: pulled about one cell left, element 0 lands in the last of four columns.
        const int px = wrap_into(static_cast<int>(std::trunc(fx)) + geometry.cell_size.x / 2, geometry.board_pos.x, board_max.x);
        const int py = wrap_into(static_cast<int>(std::trunc(fy)) + geometry.cell_size.y / 2, geometry.board_pos.y, board_max.y);
        const Cell q{(px - geometry.board_pos.x) / geometry.cell_size.x, (py - geometry.board_pos.y) / geometry.cell_size.y};
        if (i == 0)
            candidate.shift = q.dot(d);
        const int kind = line.kinds[i];
        // lo and hi stop one cell outside the run at either end, so their distance less 1 counts
        // its cells including q. What the grid holds at q plays no part; the line's element stands
        // there instead.
        Cell lo = q - p;
        while (grid.inside(lo) && grid.kind(lo) == kind)
            lo = lo - p;
        Cell hi = q + p;
        while (grid.inside(hi) && grid.kind(hi) == kind)
            hi = hi + p;
        if ((hi - lo).dot(p) - 1 < static_cast<int>(consume_num))
            continue;
        for (Cell c = lo + p; !(c == hi); c = c + p) {
            if (!(c == q))
                candidate.board_cells.push_back(c);
        }
        candidate.line_indices.push_back(static_cast<unsigned>(i));
    }
    return candidate;
}

std::vector<Fall> plan_falls(const KindGrid& grid, const std::vector<bool>& marked)
{
    std::vector<Fall> falls;
    // The inside test comes first because r - 1 is -1 at the top row, which has no flag in marked.
    const auto is_marked = [&](int c, int r) { return grid.inside({c, r}) && marked[grid.index({c, r})]; };
    for (int c = 0; c < grid.columns(); ++c) {
        std::vector<bool> empty(static_cast<std::size_t>(grid.rows()));
        for (int r = 0; r < grid.rows(); ++r)
            empty[r] = grid.kind({c, r}) == KindGrid::empty;
        int first_free = -1;
        unsigned holes = 0;
        int r = grid.rows() - 1;
        // Example with 5 rows, of which 3 and 1 are marked: the first fall moves row 2 to row 3,
        // the second brings row 0 and 2 new elements to rows 2, 1 and 0.
        while (r >= 0) {
            if (is_marked(c, r)) {
                empty[r] = true;
                ++holes;
            }
            if (first_free < 0 && empty[r])
                first_free = r;
            // A fall starts at the topmost of adjacent marked cells, so such a group yields one
            // fall.
            if (!empty[r] || is_marked(c, r - 1)) {
                --r;
                continue;
            }
            Fall fall;
            fall.column = c;
            fall.start = r;
            int k = r - 1;
            for (; k >= 0 && !is_marked(c, k); --k) {
                fall.rows.push_back(k);
                empty[k] = true;
            }
            // Only the fall that reaches the top brings new elements, one for each marked cell of
            // the column.
            if (k < 0)
                fall.new_elements = holes;
            fall.first_free = first_free;
            // The next fall up lands directly on top of this one.
            first_free -= fall.size();
            falls.push_back(std::move(fall));
            r = k;
        }
    }
    return falls;
}

}  // namespace kovra::quorbix
