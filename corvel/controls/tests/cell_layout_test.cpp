/*
 * Checks how a table read from a skin file becomes cell rectangles and control positions. A
 * typical test writes table XML through Tables, opens it with CellLayout by file name and path,
 * binds controls or spots to cell names, calls layout() and compares the results with hand-worked
 * numbers. Bindings come before layout(), since the bound sizes decide column widths and row
 * heights. Rectangles are left, top, right, bottom, and neighbouring cells share an edge value.
 * Bound objects are declared ahead of the layout so that they outlive its destructor, which may
 * still move them.
 */
#include "corvel/controls/basic_spot.h"
#include "corvel/controls/cell_layout.h"
#include "corvel/controls/control.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kovra::corvel {
namespace {

// Each table in a file of its own (files are read once per run, by name).
class Tables {
public:
    // The root of the stored file is page, so a table whose root tag is t is opened as page/t. An
    // empty argument gives a page without a table, which the test for missing tables uses.
    std::string write(const std::string& table_xml)
    {
        return m_dir.write("skin" + std::to_string(m_count++) + ".xml", "<page>" + table_xml + "</page>").string();
    }

private:
    platform::testing::TempDir m_dir;
    // Makes the names skin0.xml, skin1.xml and so on. With a repeated name a layout would get the
    // content read earlier, not what the test has just written.
    int m_count = 0;
};

// The caller owns the control and has to keep it until the layout it is bound to is gone, because
// that layout gets a plain pointer and can set a position as late as its destructor.
std::unique_ptr<Control> control_of_size(int width, int height)
{
    auto control = std::make_unique<Control>();
    control->set_dimensions({width, height});
    return control;
}

TEST(CellLayout, TheTwoCellExample)
{
    Tables tables;
    // The two tables differ in a single attribute, so the runs must agree on everything but the y
    // of the text.
    for (const bool centred : {false, true}) {
        SCOPED_TRACE(centred ? "vcenter" : "top");
        const std::string file = tables.write(
            std::string(R"(<talk_table position="20,30"><row><c cn="face" padding_right="10"/><c cn="text")") +
            (centred ? R"( align="vcenter")" : "") + "/></row></talk_table>");
        const auto face = control_of_size(100, 120);
        BasicSpot text;
        text.set_dimensions({300, 80});
        CellLayout layout(file, "page/talk_table");
        // The table's position is known once the file is read, before layout().
        EXPECT_EQ(layout.position(), math::Point2i(20, 30));
        layout.bind_control(face.get(), "face");
        layout.bind_spot(&text, "text");
        layout.layout();
        EXPECT_EQ(face->position(), math::Point2i(20, 30));
        // The first column is 100 + 10 padding = 110 wide, so the text starts at 20 + 110 = 130.
        // The row is as high as the face, 120, and centring puts the text (120 - 80) / 2 = 20
        // below the row's top, at 50.
        EXPECT_EQ(text.position(), math::Point2i(130, centred ? 50 : 30));
        // The size includes the table's position and one more pixel: 20 + 110 + 300 + 1 = 431 and
        // 30 + 120 + 1 = 151.
        EXPECT_EQ(layout.size(), math::Dimensions2i(431, 151));
        EXPECT_EQ(layout.cell_rect("face"), math::Rect2i(20, 30, 130, 150));
        EXPECT_EQ(layout.cell_rect("text"), math::Rect2i(130, 30, 430, 150));
        // An unknown name gives an empty rectangle at the origin, without the table's offset.
        EXPECT_EQ(layout.cell_rect("nobody"), math::Rect2i(0, 0, 0, 0));
    }
}

TEST(CellLayout, SpansWidenTheirColumnsByCeilingShares)
{
    Tables tables;
    const struct {
        int span_width;
        int first_right;
        int second_right;
    } cases[] = {
        {200, 95, 200},   // 90 missing: 45 each
        {201, 96, 202},   // 91 missing: 46 each, one pixel more than needed
        {100, 50, 110},   // fits: nothing moves
    };
    // Two neighbouring cells of the same name form one span. Below it a and b fix the columns at
    // 50 and 60, so the span has 110 pixels before anything is widened.
    const std::string file = tables.write(
        R"(<t><r><c cn="wide"/><c cn="wide"/></r><r><c cn="a"/><c cn="b"/></r></t>)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span_width);
        const auto wide = control_of_size(c.span_width, 10);
        const auto a = control_of_size(50, 10);
        const auto b = control_of_size(60, 10);
        CellLayout layout(file, "page/t");
        layout.bind_control(wide.get(), "wide");
        layout.bind_control(a.get(), "a");
        layout.bind_control(b.get(), "b");
        layout.layout();
        EXPECT_EQ(layout.cell_rect("a"), math::Rect2i(0, 10, c.first_right, 20));
        // For 201 the columns become 50 + 46 = 96 and 60 + 46 = 106, which ends the second at 202.
        // The missing width is shared equally, not in proportion to the columns.
        EXPECT_EQ(layout.cell_rect("b"), math::Rect2i(c.first_right, 10, c.second_right, 20));
        // The span's rectangle covers both columns, so it follows their rounded widths and can be
        // a pixel wider than the control in it.
        EXPECT_EQ(layout.cell_rect("wide"), math::Rect2i(0, 0, c.second_right, 10));
        EXPECT_EQ(b->position(), math::Point2i(c.first_right, 10));
    }
}

TEST(CellLayout, ColumnsAfterAWidenedSpanKeepTheirWidth)
{
    Tables tables;
    const std::string file = tables.write(
        R"(<t><r><c cn="wide"/><c cn="wide"/><c cn="side"/></r><r><c cn="a"/><c cn="b"/><c cn="c"/></r></t>)");
    const auto wide = control_of_size(200, 10);
    const auto a = control_of_size(50, 10);
    const auto b = control_of_size(60, 10);
    const auto c = control_of_size(30, 10);
    CellLayout layout(file, "page/t");
    layout.bind_control(wide.get(), "wide");
    layout.bind_control(a.get(), "a");
    layout.bind_control(b.get(), "b");
    layout.bind_control(c.get(), "c");
    layout.layout();
    // Widening stops at the columns under the span: they end at 95 + 105 = 200, where c starts,
    // and its own column stays 30 wide.
    EXPECT_EQ(layout.cell_rect("c"), math::Rect2i(200, 10, 230, 20));
    EXPECT_EQ(c->position(), math::Point2i(200, 10));
}

TEST(CellLayout, RowSpansGrowDownwards)
{
    Tables tables;
    // The first cell of the last row has another content than tall, none at all, so the span ends
    // after two rows.
    const std::string file = tables.write(
        R"(<t><r><c cn="tall"/><c cn="x"/></r><r><c cn="tall"/><c cn="y"/></r><r><c/><c cn="z"/></r></t>)");
    const auto tall = control_of_size(10, 61);
    const auto x = control_of_size(10, 20);
    const auto y = control_of_size(10, 20);
    const auto z = control_of_size(10, 5);
    CellLayout layout(file, "page/t");
    // The first element spells out std::pair to give the list its type; the later braces are
    // converted to it.
    for (const auto& [control, name] : {std::pair{tall.get(), "tall"}, {x.get(), "x"}, {y.get(), "y"}, {z.get(), "z"}})
        layout.bind_control(control, name);
    layout.layout();
    // 21 missing over two rows: 11 each.
    EXPECT_EQ(layout.cell_rect("tall"), math::Rect2i(0, 0, 10, 62));
    // Both spanned rows grow from 20 to 31, so y starts at 31 and ends at 62.
    EXPECT_EQ(layout.cell_rect("y"), math::Rect2i(10, 31, 20, 62));
    EXPECT_EQ(layout.cell_rect("z"), math::Rect2i(10, 62, 20, 67));  // the row below keeps its height
}

TEST(CellLayout, AlignmentsAndPaddingsFromRowsAndCells)
{
    Tables tables;
    const struct {
        const char* attributes;
        math::Point2i expected;
    } cases[] = {
        {R"(align="center")", {45, 45}},
        {R"(align="right")", {90, 0}},
        {R"(align="bottom")", {0, 90}},
        {R"(align="hcenter")", {45, 0}},
        {R"(align="middle")", {0, 0}},  // no such word: neither changes
        {R"(align="Center")", {0, 0}},
        {R"(padding="5")", {5, 5}},
        {R"(padding_left="7" padding_top=" 3px")", {7, 3}},
        {R"(padding_left="7" padding="2")", {2, 2}},  // "padding" is read last
        {R"(align="right" padding_right="-4")", {94, 0}},
        {R"(padding_left="x1")", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A 100 x 100 cell fixed by its neighbours; the control is 10 x 10.
        const std::string file = tables.write(std::string("<t><r><c cn=\"box\" ") + c.attributes +
                                              R"(/><c cn="w"/></r><r><c cn="h"/></r></t>)");
        const auto box = control_of_size(10, 10);
        // w is 0 wide and 100 high and h is the reverse, so they stretch the row and the column
        // around the box. That leaves 100 - 10 = 90 free pixels on both axes: centred is 45, right
        // or bottom is 90.
        const auto w = control_of_size(0, 100);
        const auto h = control_of_size(100, 0);
        CellLayout layout(file, "page/t");
        layout.bind_control(box.get(), "box");
        layout.bind_control(w.get(), "w");
        layout.bind_control(h.get(), "h");
        layout.layout();
        // With right alignment the padding is taken off the far edge, so -4 pushes the control
        // past it: 100 - 10 + 4 = 94. Blanks and a px after the number are accepted, while x1
        // counts as 0.
        EXPECT_EQ(box->position(), c.expected);
    }

    // A row's attributes are its cells' defaults; a cell's own win.
    const std::string file =
        tables.write(R"(<t><r align="right" padding="1"><c cn="a"/><c cn="b" align="left"/></r></t>)");
    const auto a = control_of_size(10, 10);
    const auto b = control_of_size(10, 10);
    CellLayout layout(file, "page/t");
    layout.bind_control(a.get(), "a");
    layout.bind_control(b.get(), "b");
    layout.layout();
    EXPECT_EQ(a->position(), math::Point2i(1, 1));  // the cell is as wide as its content
    // The row's padding of 1 makes the first column 1 + 10 + 1 = 12 wide, so b starts at 12 and
    // its control one pixel further in.
    EXPECT_EQ(b->position(), math::Point2i(13, 1));
}

TEST(CellLayout, TheDestructorLaysOutWhatWasNot)
{
    Tables tables;
    const std::string file = tables.write(R"(<t position="5;6"><r><c cn="a"/></r></t>)");
    const auto a = control_of_size(10, 10);
    {
        // The block ends with a binding that has not been laid out, so the position checked after
        // it can only come from the destructor.
        CellLayout layout(file, "page/t");
        layout.bind_control(a.get(), "a");
    }
    EXPECT_EQ(a->position(), math::Point2i(5, 6));

    // Laid out, then bound to a name nobody has: nothing is laid out again.
    {
        CellLayout layout(file, "page/t");
        layout.bind_control(a.get(), "a");
        layout.layout();
        // A marker: the control would be back at (5, 6) if the destructor laid the table out once
        // more.
        a->set_position({0, 0});
        layout.bind_control(a.get(), "nobody");
    }
    EXPECT_EQ(a->position(), math::Point2i(0, 0));
}

TEST(CellLayout, PositionsThatAreNotTwoNumbersAreIgnored)
{
    Tables tables;
    // A comma or a plain space separates the numbers, and blanks around them are skipped. Anything
    // but exactly two numbers leaves (0, 0): in 1;2;3 the third is not simply dropped, the whole
    // value is.
    const struct {
        const char* position;
        math::Point2i expected;
    } cases[] = {{"120, 45", {120, 45}}, {"120,45", {120, 45}}, {"1;2;3", {0, 0}}, {"7", {0, 0}}, {"a,b", {0, 0}},
                 {"-3 , 4", {-3, 4}}, {"12 34", {12, 34}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const std::string file = tables.write(std::string("<t position=\"") + c.position + "\"><r><c/></r></t>");
        CellLayout layout(file, "page/t");
        EXPECT_EQ(layout.position(), c.expected);
    }
}

TEST(CellLayout, ShortRowsAreFilledAndMissingTablesAreEmpty)
{
    Tables tables;
    // Has to exist before the layout, because the short row is reported while the table is read.
    kovra::testing::LogCapture log;
    const std::string file = tables.write(R"(<t><r><c cn="a"/><c cn="b"/><c cn="c"/></r><r><c cn="d"/></r></t>)");
    const auto c = control_of_size(10, 10);
    const auto d = control_of_size(20, 20);
    CellLayout layout(file, "page/t");
    EXPECT_EQ(layout.row_count(), 2);
    EXPECT_EQ(layout.column_count(), 3);
    EXPECT_EQ(log.count("has a row of 1 cells under a first row of 3"), 1);
    layout.bind_control(c.get(), "c");
    layout.bind_control(d.get(), "d");
    layout.layout();
    // d makes the first column 20 wide and the unbound second one stays at 0, so c starts at 20.
    EXPECT_EQ(c->position(), math::Point2i(20, 0));
    // Columns of 20, 0 and 10 and rows of 10 and 20 both add up to 30, plus the extra pixel.
    EXPECT_EQ(layout.size(), math::Dimensions2i(31, 31));

    // A longer row: the cells beyond count only in their row's height.
    const std::string longer = tables.write(R"(<t><r><c cn="a"/></r><r><c cn="b"/><c cn="x" padding="9"/></r></t>)");
    CellLayout extra(longer, "page/t");
    extra.layout();
    // The first row sets the number of columns, here one, so x lies outside the grid. Its padding
    // still gives the second row 9 + 9 = 18 pixels of height, while the column of b gets no width
    // from it.
    EXPECT_EQ(extra.cell_rect("b"), math::Rect2i(0, 0, 0, 18));
    EXPECT_EQ(extra.cell_rect("x"), math::Rect2i(0, 0, 0, 0));  // cannot be bound

    // Three ways to have no table: a path that leads nowhere, a page without content and a file
    // that does not exist. The layout then has no rows, and binding and laying out leave the
    // control where it was.
    for (const auto& [name, path] : {std::pair{file, std::string("page/none")},
                                     {tables.write(""), std::string("page/t")},
                                     {std::string("/no/such/file.xml"), std::string("page/t")}}) {
        const auto a = control_of_size(10, 10);
        a->set_position({3, 3});
        CellLayout empty(name, path);
        EXPECT_EQ(empty.row_count(), 0);
        empty.bind_control(a.get(), "a");
        empty.layout();
        EXPECT_EQ(a->position(), math::Point2i(3, 3));
        EXPECT_EQ(empty.cell_rect("a"), math::Rect2i());
    }
}

TEST(CellLayout, DrawsTheNamedSpans)
{
    Tables tables;
    // Both cells are named a, so they form one span that the 6 x 4 control fills from (1, 1) to
    // (7, 5).
    const std::string file = tables.write(R"(<t position="1,1"><r><c cn="a"/><c cn="a"/></r></t>)");
    const auto a = control_of_size(6, 4);
    CellLayout layout(file, "page/t");
    layout.bind_control(a.get(), "a");
    layout.layout();
    Tulo::MemoryImage target(nullptr);
    target.SetSize(10, 10);
    Tulo::Graphics g(&target);
    g.SetColor(Tulo::Color(255, 0, 0));
    layout.draw_cells(&g);
    // The pixels run row by row, 10 to a row. The outline includes the right and bottom edge
    // values, so its far corner is pixel (7, 5); the inside, tested at (3, 3), stays untouched.
    EXPECT_EQ(target.GetBits()[1 * 10 + 1], 0xFFFF0000u);
    EXPECT_EQ(target.GetBits()[5 * 10 + 7], 0xFFFF0000u);
    EXPECT_EQ(target.GetBits()[3 * 10 + 3], 0u);
}

}  // namespace
}  // namespace kovra::corvel
