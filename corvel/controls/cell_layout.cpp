/*
 * Turns a table in skin XML into positions for the controls and spots bound to its cells. The
 * constructor reads the rows, links neighbouring cells through shared edge values and merges cells
 * of one name into spans. Binding only stores a pointer and marks the table as not laid out. A
 * layout then sets the row and column edges from the contents, widens spans that are too small and
 * moves the contents. Because neighbours share their edge values, one write moves a boundary for
 * the cells on both sides of it.
 */
#include "corvel/controls/cell_layout.h"

#include "corvel/controls/basic_spot.h"
#include "corvel/controls/control.h"
#include "corvel/skins/skin_value_text.h"

#include "framework/image/graphics.h"

#include "base/log/log.h"
#include "base/xml/xml_node_reader.h"
#include "base/xml/xml_text.h"

#include <algorithm>
#include <cmath>

namespace kovra::corvel {

// The table's cells. They sit in a namespace of their own, not a file-local one, because the
// table, a member of CellLayout, holds them.
namespace cell_layout_detail {

// Filled in two steps: a row's attributes make the defaults, which each cell of the row copies and
// then overrides with its own attributes.
struct CellStyle {
    int h_align = 0;  // 0 left, 1 centre, 2 right
    int v_align = 0;  // 0 top, 1 centre, 2 bottom
    int pad_left = 0;
    int pad_right = 0;
    int pad_top = 0;
    int pad_bottom = 0;
};

using Edge = std::shared_ptr<int>;

// A new cell is a span of its own and points to itself, so a copy would point back at the old
// cell. Rows hold cells by unique_ptr, which keeps their addresses fixed while the vectors grow.
struct Cell {
    explicit Cell(const CellStyle& defaults) : style(defaults) {}
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    // One column wide (one row high): not the first cell of a wider (higher) span.
    [[nodiscard]] bool one_column() const { return span_last_col == this; }
    [[nodiscard]] bool one_row() const { return span_last_row == this; }

    std::string name;
    CellStyle style;
    // Shared with the neighbours: one value per column and per row boundary.
    Edge left;
    Edge top;
    Edge right;
    Edge bottom;
    Control* control = nullptr;  // not owned
    BasicSpot* spot = nullptr;   // not owned
    // On the first cell of a span these two reach its last column and last row. The covered cells
    // go on pointing to themselves, so they count as one column wide and one row high and add just
    // their paddings to the sizes.
    Cell* span_last_col = this;
    Cell* span_last_row = this;
    // The top-left cell of the span. It is the one listed by name, so a bound content is stored
    // there and the covered cells stay empty.
    Cell* master = this;
    int col_span = 1;
    int row_span = 1;
};

using Row = std::vector<std::unique_ptr<Cell>>;

}  // namespace cell_layout_detail

namespace {

using cell_layout_detail::Cell;
using cell_layout_detail::CellStyle;
using cell_layout_detail::Row;

// Every file is read once and kept for the run, as the caller names it.
std::shared_ptr<xml::XmlNodeReader> cached_reader(const std::string& file_name)
{
    static std::map<std::string, std::shared_ptr<xml::XmlNodeReader>> readers;
    // A reference to the map's own slot: filling it below also keeps the reader for later calls.
    // Nothing locks the map, so layouts have to be built on one thread.
    std::shared_ptr<xml::XmlNodeReader>& reader = readers[file_name];
    if (!reader)
        reader = std::make_shared<xml::XmlNodeReader>(file_name);
    return reader;
}

// Changes only what the node mentions and keeps the rest of the style passed in. A row with
// "center" and a cell with "left" give h_align 0 and v_align 1, since "left" touches one axis.
// Other words change nothing.
void read_style(const xml::Node& node, Tulo::XMLEncoding encoding, CellStyle& style)
{
    if (const xml::Attribute* align = node.find_attribute("align")) {
        const std::string value = xml::to_ansi(align->value(), encoding);
        if (value == "left")
            style.h_align = 0;
        else if (value == "top")
            style.v_align = 0;
        else if (value == "right")
            style.h_align = 2;
        else if (value == "bottom")
            style.v_align = 2;
        else if (value == "hcenter")
            style.h_align = 1;
        else if (value == "vcenter")
            style.v_align = 1;
        else if (value == "center")
            style.h_align = style.v_align = 1;
    }
    const struct {
        const char* name;
        int CellStyle::*field;
    } paddings[] = {{"padding_left", &CellStyle::pad_left},
                    {"padding_right", &CellStyle::pad_right},
                    {"padding_top", &CellStyle::pad_top},
                    {"padding_bottom", &CellStyle::pad_bottom}};
    for (const auto& padding : paddings)
        if (const xml::Attribute* a = node.find_attribute(padding.name))
            style.*padding.field = a->int_value();
    // Read last, so it wins over the single sides of the same node: "padding" 4 next to
    // "padding_left" 10 gives 4 on all sides. A cell's "padding_left" still wins over its row's
    // "padding".
    if (const xml::Attribute* all = node.find_attribute("padding"))
        style.pad_left = style.pad_right = style.pad_top = style.pad_bottom = all->int_value();
}

// Asked anew at every layout, so a content may be resized after it was bound. Resizing does not
// clear laid_out, though; after a finished layout the caller must call layout again.
math::Dimensions2i content_size(const Cell& cell)
{
    if (cell.control)
        return cell.control->dimensions();
    if (cell.spot)
        return cell.spot->dimensions();
    return {0, 0};
}

// Paddings count along an axis only where the cell does not span it. The caller tests the same
// condition before using that axis, which leaves the contents of wider or higher spans to
// widen_spans.
math::Dimensions2i preferred_size(const Cell& cell)
{
    const math::Dimensions2i s = content_size(cell);
    const CellStyle& st = cell.style;
    return {s.width() + (cell.one_column() ? st.pad_left + st.pad_right : 0),
            s.height() + (cell.one_row() ? st.pad_top + st.pad_bottom : 0)};
}

// Where content of length `content` goes between the two edges for an alignment.
int aligned(int align, int low, int high, int content)
{
    // With edges 10 and 110 and a content of 30, left gives 10, centre gives 50 + 10 - 15 = 45 and
    // right gives 80. A content larger than the gap starts before the low edge when it is centred
    // or right-aligned.
    switch (align) {
    case 2: return high - content;
    case 1: return (high - low) / 2 + low - content / 2;
    default: return low;
    }
}

}  // namespace

// The rows own the cells; names points into them, to the first cell of each name's block.
struct CellLayout::Table {
    std::vector<Row> rows;
    std::map<std::string, Cell*> names;
    math::Dimensions2i size;
    math::Point2i position;
    // Cleared by bind and set by layout; while it is false the destructor still has a layout to
    // do.
    bool laid_out = false;

    // The first row decides the column count. Cells of a longer row beyond that count get no edges
    // and no entry in names, and at checks no bounds, so loops over columns must stop here.
    [[nodiscard]] int columns() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    [[nodiscard]] Cell& at(int r, int c) const { return *rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }

    void read(const xml::Node& element, Tulo::XMLEncoding encoding, const std::string& where);
    void link_edges();
    void find_spans();
    void widen_spans();
    void place();
};

void CellLayout::Table::read(const xml::Node& element, Tulo::XMLEncoding encoding, const std::string& where)
{
    if (const xml::Attribute* attribute = element.find_attribute("position")) {
        // Any result other than exactly two numbers leaves the position at its default.
        int xy[3] = {};
        if (parse_ints(xml::to_ansi(attribute->value(), encoding), xy, 3) == 2)
            position = {xy[0], xy[1]};
    }
    for (const xml::NodePtr& row_node : element.children()) {
        CellStyle defaults;
        read_style(*row_node, encoding, defaults);
        Row& row = rows.emplace_back();
        for (const xml::NodePtr& cell_node : row_node->children()) {
            auto cell = std::make_unique<Cell>(defaults);
            read_style(*cell_node, encoding, cell->style);
            if (const xml::Attribute* name = cell_node->find_attribute("cn"))
                cell->name = xml::to_ansi(name->value(), encoding);
            row.push_back(std::move(cell));
        }
        // Every row reaches as far as the first: a short row gets unnamed cells of its style.
        if (rows.size() > 1 && row.size() < rows.front().size()) {
            error_log << "The cell table " << where << " has a row of " << row.size() << " cells under a first row of "
                      << rows.front().size() << "; empty cells fill it" << std::endl;
            while (row.size() < rows.front().size())
                row.push_back(std::make_unique<Cell>(defaults));
        }
    }
}

// Gives each column and row boundary one shared integer. Two rows of three columns need four x
// values and three y values, all starting at the table's position, so every cell is empty until a
// layout spreads them.
void CellLayout::Table::link_edges()
{
    const int row_count = static_cast<int>(rows.size());
    const int column_count = columns();
    // Without a first cell there is no origin for at(0, 0) to return.
    if (column_count == 0)
        return;
    Cell& origin = at(0, 0);
    origin.left = std::make_shared<int>(position.x());
    origin.right = std::make_shared<int>(position.x());
    origin.top = std::make_shared<int>(position.y());
    origin.bottom = std::make_shared<int>(position.y());
    for (int r = 1; r < row_count; ++r) {
        Cell& cell = at(r, 0);
        cell.left = origin.left;
        cell.right = origin.right;
        cell.top = at(r - 1, 0).bottom;
        cell.bottom = std::make_shared<int>(position.y());
    }
    for (int c = 1; c < column_count; ++c) {
        Cell& cell = at(0, c);
        cell.top = origin.top;
        cell.bottom = origin.bottom;
        cell.left = at(0, c - 1).right;
        cell.right = std::make_shared<int>(position.x());
    }
    // Runs row by row from the left because a cell takes its edges from the neighbours above and
    // to the left, which must be linked already. The right edge comes from above and the bottom
    // edge from the left, so no new values are made.
    for (int r = 1; r < row_count; ++r) {
        for (int c = 1; c < column_count; ++c) {
            Cell& cell = at(r, c);
            cell.left = at(r, c - 1).right;
            cell.top = at(r - 1, c).bottom;
            cell.right = at(r - 1, c).right;
            cell.bottom = at(r, c - 1).bottom;
        }
    }
}

// For the rows "a a b" and "a a c", the cell at (0, 0) finds last_col 1 and last_row 1. All four
// "a" cells then get spans of 2 by 2 and that cell as master, and "a" is entered in names.
void CellLayout::Table::find_spans()
{
    const int row_count = static_cast<int>(rows.size());
    const int column_count = columns();
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            Cell& cell = at(r, c);
            // The name already has its block. This skips the covered cells, and also a separate
            // later cell of the same name, which stays a single cell that no binding reaches.
            if (names.count(cell.name))
                continue;
            int last_col = c;
            // Only the block's top row and left column are compared, so the cells of one name must
            // fill a whole rectangle.
            while (last_col + 1 < column_count && at(r, last_col + 1).name == cell.name)
                ++last_col;
            int last_row = r;
            while (last_row + 1 < row_count && at(last_row + 1, c).name == cell.name)
                ++last_row;
            cell.span_last_col = &at(r, last_col);
            cell.span_last_row = &at(last_row, c);
            for (int rr = r; rr <= last_row; ++rr) {
                for (int cc = c; cc <= last_col; ++cc) {
                    Cell& member = at(rr, cc);
                    member.col_span = last_col - c + 1;
                    member.row_span = last_row - r + 1;
                    member.master = &cell;
                }
            }
            names[cell.name] = &cell;
        }
    }
}

// Makes room for contents that span several columns or rows, which the plain widths and heights
// did not count. Two columns of 40 under a content of 100 lack 20: the share is 10, the right
// edges move by 10 and 20, and both columns become 50 wide.
void CellLayout::Table::widen_spans()
{
    const int row_count = static_cast<int>(rows.size());
    const int column_count = columns();
    // Rounds up so that the shares together cover the gap: 25 missing over 2 columns gives 13
    // each, 26 in all.
    const auto share_of = [](int missing, int span) {
        return static_cast<int>(std::ceil(static_cast<float>(missing) / static_cast<float>(span)));
    };
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            Cell& cell = at(r, c);
            const Cell& master = *cell.master;
            // The bare content is measured here, without paddings. The first cell of a span is
            // visited before the ones it covers, so these find the room already made and add
            // nothing.
            const math::Dimensions2i s = content_size(master);
            const int avail_w = *master.span_last_col->right - *master.left;
            if (s.width() > avail_w) {
                const int share = share_of(s.width() - avail_w, cell.col_span);
                int i = 0;
                // Edges are absolute, so the shares add up along the span: the i-th edge moves by
                // its own share and by those of the columns before it.
                for (;; ++i) {
                    Cell& step = at(r, c + i);
                    *step.right += share * (i + 1);
                    if (&step == cell.span_last_col || c + i + 1 >= column_count)
                        break;
                }
                // The columns after the span move along and keep their widths.
                for (int k = c + i + 1; k < column_count; ++k)
                    *at(0, k).right += share * (i + 1);
            }
            // The same for heights, with the rows below the span moving down by the whole amount.
            const int avail_h = *master.span_last_row->bottom - *master.top;
            if (s.height() > avail_h) {
                const int share = share_of(s.height() - avail_h, cell.row_span);
                int i = 0;
                for (;; ++i) {
                    Cell& step = at(r + i, c);
                    *step.bottom += share * (i + 1);
                    if (&step == cell.span_last_row || r + i + 1 >= row_count)
                        break;
                }
                for (int k = r + i + 1; k < row_count; ++k)
                    *at(k, 0).bottom += share * (i + 1);
            }
        }
    }
}

void CellLayout::Table::place()
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            const Cell& cell = at(static_cast<int>(r), c);
            if (!cell.control && !cell.spot)
                continue;
            const CellStyle& st = cell.style;
            // The near edges come from the cell itself and the far ones from the last column and
            // row of its span; the paddings then shrink that area.
            const int left = *cell.left + st.pad_left;
            const int right = *cell.span_last_col->right - st.pad_right;
            const int top = *cell.top + st.pad_top;
            const int bottom = *cell.span_last_row->bottom - st.pad_bottom;
            // These are absolute edges, so the table's position is part of the size.
            size = {std::max(size.width(), right + 1), std::max(size.height(), bottom + 1)};
            const math::Dimensions2i s = content_size(cell);
            const math::Point2i p{aligned(st.h_align, left, right, s.width()), aligned(st.v_align, top, bottom, s.height())};
            if (cell.control)
                cell.control->set_position(p);
            else
                cell.spot->set_position(p);
        }
    }
}

CellLayout::CellLayout(const std::string& file_name, const std::string& node_path) : m(std::make_unique<Table>())
{
    const std::shared_ptr<xml::XmlNodeReader> reader = cached_reader(file_name);
    const xml::NodePtr element = xml::find_node(*reader, node_path);
    if (!element)
        return;
    m->read(*element, reader->source_encoding(), "\"" + node_path + "\" of \"" + file_name + "\"");
    if (m->rows.empty())
        return;
    m->link_edges();
    m->find_spans();
}

// May still measure and move the bound contents, so controls and spots bound since the last layout
// must outlive this object.
CellLayout::~CellLayout()
{
    if (!m->laid_out)
        layout();
}

void CellLayout::bind_control(Control* control, const std::string& cell_name) { bind(cell_name, control, nullptr); }
void CellLayout::bind_spot(BasicSpot* spot, const std::string& cell_name) { bind(cell_name, nullptr, spot); }

void CellLayout::bind(const std::string& cell_name, Control* control, BasicSpot* spot)
{
    const auto found = m->names.find(cell_name);
    if (found == m->names.end())
        return;
    // Both pointers are written, so a new binding replaces the old content, which is then no
    // longer moved. Binding null empties the cell.
    found->second->control = control;
    found->second->spot = spot;
    m->laid_out = false;
}

void CellLayout::layout()
{
    Table& t = *m;
    const int column_count = t.columns();
    if (t.rows.empty() || column_count == 0)
        return;
    t.laid_out = true;
    t.size = {0, 0};
    // Goes from top to bottom because each row's top is the bottom just set for the row above:
    // from y 20, heights of 30 and 40 give bottoms of 50 and 90. A new pass overwrites the old
    // edges, so earlier widening does not pile up.
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        int h = 0;
        for (const auto& cell : t.rows[r])  // cells beyond the first row's length count here too
            if (cell->one_row())
                h = std::max(h, preferred_size(*cell).height());
        const Cell& first = t.at(static_cast<int>(r), 0);
        *first.bottom = *first.top + h;
    }
    // Columns follow the same way from left to right. A content that spans several columns is left
    // out here.
    for (int c = 0; c < column_count; ++c) {
        int w = 0;
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const Cell& cell = t.at(static_cast<int>(r), c);
            if (cell.one_column())
                w = std::max(w, preferred_size(cell).width());
        }
        const Cell& top = t.at(0, c);
        *top.right = *top.left + w;
    }
    // Widening starts from the edges set above, and placing needs the final ones, so this order
    // must stay.
    t.widen_spans();
    t.place();
}

math::Point2i CellLayout::position() const { return m->position; }
math::Dimensions2i CellLayout::size() const { return m->size; }
int CellLayout::row_count() const { return static_cast<int>(m->rows.size()); }
int CellLayout::column_count() const { return m->columns(); }

// Before the first layout, a known name gives an empty rectangle at the table's position.
math::Rect2i CellLayout::cell_rect(const std::string& cell_name) const
{
    const auto found = m->names.find(cell_name);
    if (found == m->names.end())
        return {};
    const Cell& master = *found->second;
    return {*master.left, *master.top, *master.span_last_col->right, *master.span_last_row->bottom};
}

void CellLayout::draw_cells(Tulo::Graphics* g) const
{
    for (const auto& [name, cell] : m->names) {
        const math::Rect2i r = cell_rect(name);
        g->DrawRect(r.left(), r.top(), r.width(), r.height());
    }
}

}  // namespace kovra::corvel
