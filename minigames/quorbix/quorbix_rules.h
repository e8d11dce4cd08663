#pragma once
// The rules of the quorbix board on element kinds alone: runs, moves, hints, the deal, the cells
// a held line would consume and where the columns fall after a consumption. The game keeps its
// elements in a board of the same shape and asks these functions about their kinds.

#include <vector>

namespace kovra::quorbix {

// A cell (x = column, y = row, rows from the top), or a step between cells.
struct Cell {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Cell a, Cell b) = default;
    friend constexpr Cell operator+(Cell a, Cell b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Cell operator-(Cell a, Cell b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Cell operator*(Cell a, int k) { return {a.x * k, a.y * k}; }
    [[nodiscard]] constexpr int dot(Cell b) const { return x * b.x + y * b.y; }
};

// Orientation 0 runs along a row, 1 along a column.
[[nodiscard]] constexpr Cell direction_of(int orientation) { return orientation == 0 ? Cell{1, 0} : Cell{0, 1}; }
[[nodiscard]] constexpr Cell perpendicular_of(int orientation) { return direction_of(1 - orientation); }

// v brought into [lo, hi) by whole spans; lo when the span is empty.
[[nodiscard]] int wrap_into(int v, int lo, int hi);

// The kind of every cell, -1 for an empty one.
class KindGrid {
public:
    static constexpr int empty = -1;

    KindGrid() = default;
    KindGrid(int columns, int rows) : m_columns(columns), m_rows(rows), m_kinds(cell_count(columns, rows), empty) {}

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] bool inside(Cell c) const { return c.x >= 0 && c.x < m_columns && c.y >= 0 && c.y < m_rows; }
    [[nodiscard]] int index(Cell c) const { return c.y * m_columns + c.x; }
    // empty outside the board.
    [[nodiscard]] int kind(Cell c) const { return inside(c) ? m_kinds[index(c)] : empty; }
    void set(Cell c, int kind) { m_kinds[index(c)] = kind; }

private:
    static std::size_t cell_count(int columns, int rows)
    {
        return columns > 0 && rows > 0 ? static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) : 0;
    }
    int m_columns = 0;
    int m_rows = 0;
    std::vector<int> m_kinds;
};

// The cells next to q along the orientation that hold `kind` (first backward, then forward; q
// itself is not looked at); emptied when with q they make fewer than consume_num.
[[nodiscard]] std::vector<Cell> run_along(const KindGrid& grid, Cell q, int kind, int orientation, unsigned consume_num);
[[nodiscard]] bool completes_run(const KindGrid& grid, Cell q, int kind, int orientation, unsigned consume_num);
// Whether the element at q is part of a run in either direction.
[[nodiscard]] bool in_run(const KindGrid& grid, Cell q, unsigned consume_num);
// Every cell in a run, column by column from the left, each column from the bottom up.
[[nodiscard]] std::vector<Cell> cells_in_runs(const KindGrid& grid, unsigned consume_num);

// Whether sliding some row or column can complete a run.
[[nodiscard]] bool has_move(const KindGrid& grid, unsigned consume_num);
// The first move found row by row from the top: the run it completes plus the element that
// completes it (that element last); empty when there is no move.
[[nodiscard]] std::vector<Cell> find_hint(const KindGrid& grid, unsigned consume_num);

// The kind dealt at q when the cells before it (rows above, cells to the left) are dealt:
// kinds that would complete a run with the cells above or to the left are excluded and
// `random` (0..32767) picks among the others. -1 when no kind is left.
[[nodiscard]] int choose_kind(const KindGrid& grid, Cell q, unsigned kinds, unsigned consume_num, int random);

// Pixel geometry of the board and of a line along it.
struct BoardGeometry {
    Cell board_pos;  // pixel of the top-left corner
    Cell cell_size;  // pixels
};

struct LineView {
    int orientation = 0;
    int index = 0;      // the row (orientation 0) or column (orientation 1)
    float offset = 0;   // pixel coordinate along the line of its element 0
    std::vector<int> kinds;
};

struct ConsumeCandidate {
    std::vector<Cell> board_cells;
    std::vector<unsigned> line_indices;
    int shift = -1;
    [[nodiscard]] bool empty() const { return board_cells.empty() && line_indices.empty(); }
    void reset() { *this = {}; }
};

// What the held line would consume if it snapped to the nearest whole-cell shift: empty when
// the line is farther than threshold pixels from that shift.
[[nodiscard]] ConsumeCandidate compute_candidate(const KindGrid& grid, const BoardGeometry& geometry,
                                                 const LineView& line, unsigned threshold, unsigned consume_num);

// One falling line: the board rows it collects (from start - 1 upward), how many new elements
// come in above them, and the row its lowest element lands on.
struct Fall {
    int column = 0;
    int start = 0;
    std::vector<int> rows;
    unsigned new_elements = 0;
    int first_free = 0;
    [[nodiscard]] int size() const { return static_cast<int>(rows.size() + new_elements); }
    // The shift the line moves to: its last element lands on first_free.
    [[nodiscard]] int target_shift() const { return first_free - size() + 1; }
};

// The falls after the marked cells (a flag per cell, in board order) disappear.
[[nodiscard]] std::vector<Fall> plan_falls(const KindGrid& grid, const std::vector<bool>& marked);

}  // namespace kovra::quorbix
