/*
 * Exercises a mask, a grid of alpha bytes laid over a picture at an offset. The grid is widened to
 * the whole picture for editing and cut to its non-zero cells for play, and the tests follow
 * cells, offset, image and presentation through both. Registration ties the mask to a reader whose
 * data a manager also uses, so painting can be checked on the presentation found by name. The last
 * tests store a mask as bytes, read it back and feed in damaged bodies that must throw.
 */
#include "logic/objects_data/mask_data.h"

#include "base/exception.h"
#include "base/io/istream.h"
#include "core/tests/bytes.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::core {
namespace {

using Cells = std::vector<std::uint8_t>;
using Name = BasicStrDup<char>;

// A 6 x 5 picture whose pixel (x, y) has the colour 0x00xxyy and is opaque.
std::shared_ptr<ArgbImage> picture()
{
    auto image = std::make_shared<ArgbImage>(6, 5);
    // Each colour spells out its own position, so a later test can tell from a copied pixel where
    // it came from.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image->set_pixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
    return image;
}

TEST(MaskData, PlayCutsTheGridToItsPaintedCells)
{
    const struct {
        const char* name;
        Cells cells;
        std::uint32_t width, height;
        // Zero cells inside the painted area stay, as in "corners"; only the empty rows and
        // columns around it go.
        Cells cut;
        std::uint32_t cut_width, cut_height;
        // In "one cell" the 7 has index 6 = 1 * 4 + 2 in a grid 4 wide, so it is cell (2, 1) and
        // the offset becomes (10 + 2, 20 + 1) = (12, 21). Where nothing is painted the offset
        // stays as it was.
        math::Point2i offset;  // the cut grid's, from (10, 20)
    } cases[] = {
        {"one cell", {0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0}, 4, 3, {7}, 1, 1, {12, 21}},
        {"corners", {5, 0, 0, 6}, 2, 2, {5, 0, 0, 6}, 2, 2, {10, 20}},
        {"a column", {0, 1, 0, 0, 2, 0, 0, 0, 0}, 3, 3, {1, 2}, 1, 2, {11, 20}},
        {"nothing painted", {0, 0, 0, 0}, 2, 2, {}, 0, 0, {10, 20}},
        {"no grid", {}, 0, 0, {}, 0, 0, {10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaskData mask("m", {0, 0}, nullptr, {0, 0});
        mask.set_cells(c.cells, {10, 20}, c.width, c.height);
        mask.update_for_play();
        EXPECT_EQ(mask.cells(), c.cut);
        EXPECT_EQ(mask.width(), c.cut_width);
        EXPECT_EQ(mask.height(), c.cut_height);
        EXPECT_EQ(mask.offset(), c.offset);
        // The two empty results get an image as well, 0 by 0, rather than a null pointer.
        ASSERT_TRUE(mask.mask_image());
        EXPECT_EQ(mask.mask_image()->width(), static_cast<int>(c.cut_width));
        EXPECT_EQ(mask.mask_image()->height(), static_cast<int>(c.cut_height));
    }
}

TEST(MaskData, EditingWidensTheGridToThePictureAndPlayCutsItBack)
{
    MaskData mask("m", {0, 0}, picture(), {0, 0});
    mask.set_cells({9, 0, 0, 4}, {2, 1}, 2, 2);
    mask.update_for_editing();
    EXPECT_EQ(mask.width(), 6u);
    EXPECT_EQ(mask.height(), 5u);
    EXPECT_EQ(mask.offset(), math::Point2i(0, 0));
    // Cell (0, 0) of the small grid lies on picture pixel (2, 1), index 1 * 6 + 2 = 8 in the wide
    // one; cell (1, 1) lies on (3, 2), index 15.
    Cells wide(30, 0);
    wide[1 * 6 + 2] = 9;
    wide[2 * 6 + 3] = 4;
    EXPECT_EQ(mask.cells(), wide);
    // The cut gives back the first grid exactly because its painted cells are two opposite
    // corners, which hold the 2 x 2 area open.
    mask.update_for_play();
    EXPECT_EQ(mask.cells(), (Cells{9, 0, 0, 4}));
    EXPECT_EQ(mask.offset(), math::Point2i(2, 1));

    // Without a picture (as read from the file) the grid widens to what it covers from the corner.
    MaskData read("r", {0, 0}, nullptr, {0, 0});
    read.set_cells({3}, {2, 1}, 1, 1);
    read.update_for_editing();
    // The offset (2, 1) plus the size 1 x 1 gives 3 x 2, and the cell moves to the last index, 1 *
    // 3 + 2 = 5.
    EXPECT_EQ(read.width(), 3u);
    EXPECT_EQ(read.height(), 2u);
    EXPECT_EQ(read.cells(), (Cells{0, 0, 0, 0, 0, 3}));
}

TEST(MaskData, TheImageIsThePictureFromTheOffsetWithTheCellsAsAlpha)
{
    MaskData mask("m", {0, 0}, picture(), {0, 0});
    // Covers pixels 3 to 5 across and 2 to 3 down, which reaches the right edge of the picture.
    mask.set_cells({10, 20, 30, 40, 50, 60}, {3, 2}, 3, 2);
    mask.make_image();
    const auto& image = *mask.mask_image();
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_TRUE(image.has_alpha());
    // The cell replaces the pixel's own alpha of 0xFF and leaves its colour. Cell (1, 1) holds 50
    // and covers pixel (4, 3), so the result is 50 in the top byte over 0x000403.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y),
                      static_cast<std::uint32_t>((10 * (y * 3 + x + 1)) << 24 | (x + 3) << 8 | (y + 2)))
                << x << ',' << y;

    MaskData no_picture("n", {0, 0}, nullptr, {0, 0});
    no_picture.set_cells({0, 200}, {0, 0}, 2, 1);
    no_picture.make_image();
    // With no picture to copy from, the colour is black and only the alpha differs; 200 is 0xC8.
    EXPECT_EQ(no_picture.mask_image()->bits(), (std::vector<std::uint32_t>{0x00000000u, 0xC8000000u}));
}

TEST(MaskData, RegistrationEntersAnObjectAndAPresentationOfItsName)
{
    ObjsDataReader reader;
    // Built on the reader's own data before anything is registered, so whatever the mask enters
    // later can be found through it.
    const logic::ObjsDataManager manager(reader.data());
    auto old = std::make_shared<logic::PresentationData>();
    old->id = Name(std::string("door_mask"));
    old->file_name = "old.png";
    // Takes the name beforehand, with a file name set, to show what registration does with an
    // entry already there.
    reader.add_presentation_data(old);

    MaskData mask("door_mask", {100, 50}, picture(), {90.5f, 47.0f});
    mask.set_cells({0, 0, 0, 0, 8, 0}, {0, 0}, 3, 2);
    mask.register_in(reader);
    EXPECT_EQ(mask.reader(), &reader);
    const auto obj = manager.obj_data(Name(std::string("door_mask")));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->kind, logic::ObjData::static_kind);
    ASSERT_EQ(obj->states.size(), 1u);
    EXPECT_EQ(obj->states[0].presentation_name, Name(std::string("door_mask")));
    const auto presentation = manager.presentation_data(Name(std::string("door_mask")));
    ASSERT_TRUE(presentation);
    EXPECT_NE(presentation, old);  // replaced, not refreshed
    EXPECT_EQ(presentation->file_name, "");
    // Cut to the one painted cell at (1, 1): the draw offset is place - (picture position + offset).
    EXPECT_EQ(mask.offset(), math::Point2i(1, 1));
    // In numbers: (100 - (90.5 + 1), 50 - (47 + 1)) = (8.5, 2).
    EXPECT_EQ(presentation->draw_offset, math::Point2f(100 - 91.5f, 50 - 48.0f));
    // Widening moves the offset back to (0, 0), and the presentation already registered has to
    // follow, here to (9.5, 3); otherwise the mask would be drawn shifted by the old cut.
    mask.update_for_editing();
    EXPECT_EQ(presentation->draw_offset, math::Point2f(100 - 90.5f, 50 - 47.0f));
}

TEST(MaskData, PaintingRaisesOrLowersOneCellUnderThePoint)
{
    const struct {
        const char* name;
        // Less the picture's position, (22, 11) is cell (2, 1). (26, 11) gives column 6, one past
        // the last, and (19, 11) gives column -1.
        math::Point2i point;  // level pixels; the picture lies at (20, 10)
        std::uint8_t value;
        // Under raise_only an equal value counts as no change. A number that is neither of the two
        // rules leaves the cell alone.
        int rule;
        std::uint8_t cell;  // cell (2, 1) after painting
        bool changed;
    } cases[] = {
        {"raise", {22, 11}, 90, MaskData::raise_only, 90, true},
        {"raise refuses to lower", {22, 11}, 10, MaskData::raise_only, 50, false},
        {"raise to the same value", {22, 11}, 50, MaskData::raise_only, 50, false},
        {"lower", {22, 11}, 10, MaskData::lower_only, 10, true},
        {"lower refuses to raise", {22, 11}, 90, MaskData::lower_only, 50, false},
        {"another rule", {22, 11}, 90, 2, 50, false},
        {"outside the picture", {26, 11}, 90, MaskData::raise_only, 50, false},
        {"left of the picture", {19, 11}, 90, MaskData::raise_only, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjsDataReader reader;
        logic::ObjsDataManager manager(reader.data());
        MaskData mask("m", {0, 0}, picture(), {19.6f, 10.4f});  // rounds to (20, 10)
        mask.set_cells(Cells(30, 0), {0, 0}, 6, 5);
        mask.register_in(reader);
        mask.update_for_editing();
        mask.set_cells([] { Cells cells(30, 0); cells[1 * 6 + 2] = 50; return cells; }(), {0, 0}, 6, 5);
        // The image must show the starting value 50, because the refused strokes are checked
        // against the pixel too.
        mask.make_image();
        const auto presentation = manager.presentation_data(Name(std::string("m")));
        // Emptied so that a box found afterwards can come only from the stroke below.
        presentation->mask_box = {};

        mask.paint_cell(manager, c.point, c.value, c.rule);
        EXPECT_EQ(mask.cells()[1 * 6 + 2], c.cell);
        EXPECT_EQ(mask.mask_image()->pixel(2, 1), static_cast<std::uint32_t>(c.cell) << 24 | (2 << 8 | 1));
        // The right and bottom edges lie one past the cell, so the single cell (2, 1) gives (2, 1,
        // 3, 2). A refused stroke leaves the box empty.
        EXPECT_EQ(presentation->mask_box, c.changed ? math::Rect2i(2, 1, 3, 2) : math::Rect2i());
    }
}

TEST(MaskData, PaintingGrowsTheChangedBoxAndSkipsCellsOutsideACutGrid)
{
    ObjsDataReader reader;
    logic::ObjsDataManager manager(reader.data());
    MaskData mask("m", {0, 0}, picture(), {0, 0});
    mask.set_cells({1, 0, 0, 1}, {1, 1}, 2, 2);
    mask.register_in(reader);  // cut: already its painted area
    const auto presentation = manager.presentation_data(Name(std::string("m")));
    // The picture lies at (0, 0) and the grid at (1, 1), so this point is cell (1, 0), and the
    // next one is cell (0, 1).
    mask.paint_cell(manager, {2, 1}, 9, MaskData::raise_only);
    mask.paint_cell(manager, {1, 2}, 9, MaskData::raise_only);
    EXPECT_EQ(mask.cells(), (Cells{1, 9, 9, 1}));
    // The box counts picture pixels, not cells of the cut grid: (2, 1, 3, 2) joined with (1, 2, 2,
    // 3) gives (1, 1, 3, 3).
    EXPECT_EQ(presentation->mask_box, math::Rect2i(1, 1, 3, 3));
    EXPECT_EQ(mask.mask_image()->pixel(1, 0) >> 24, 9u);
    // Inside the picture but outside the cut grid: nothing.
    mask.paint_cell(manager, {4, 4}, 9, MaskData::raise_only);
    EXPECT_EQ(mask.cells(), (Cells{1, 9, 9, 1}));
    EXPECT_EQ(presentation->mask_box, math::Rect2i(1, 1, 3, 3));
}

core::testing::Bytes mask_body(const char* name, const std::string& cells, std::int32_t ox, std::int32_t oy,
                               std::uint32_t w, std::uint32_t h)
{
    core::testing::Bytes body;
    // The order of the fields is the stored format. With the name "lid" the cell count starts at
    // byte 24 and the cells at byte 28, and the damaged bodies below rely on these positions.
    body.u8(0).text(name).f32(1.5f).f32(-2.0f).f32(3.25f).f32(4.0f).u32(static_cast<std::uint32_t>(cells.size()));
    body.raw(cells).i32(ox).i32(oy).u32(w).u32(h);
    return body;
}

TEST(MaskData, StoresItsCutGridAndReadsItBack)
{
    MaskData mask("lid", {1.5f, -2.0f}, picture(), {3.25f, 4.0f});
    mask.set_cells({0, 0, 0, 0, 7, 8}, {-1, 2}, 3, 2);
    logic::testing::BytesOut out;
    mask.save(out.stream());
    // The painted cells are (1, 1) and (2, 1), so the stored grid is 2 x 1 at (-1 + 1, 2 + 1) =
    // (0, 3).
    EXPECT_EQ(out.bytes(), mask_body("lid", "\x07\x08", 0, 3, 2, 1).data);
    EXPECT_EQ(mask.width(), 3u);  // the mask in memory keeps its grid

    logic::testing::BytesIn in(out.bytes(), io::Stream::default_exceptions);
    MaskData read;
    read.load(in.stream());
    EXPECT_EQ(read.name(), "lid");
    EXPECT_EQ(read.place(), math::Point2f(1.5f, -2.0f));
    EXPECT_EQ(read.picture_position(), math::Point2f(3.25f, 4.0f));
    EXPECT_EQ(read.cells(), (Cells{7, 8}));
    EXPECT_EQ(read.offset(), math::Point2i(0, 3));
    EXPECT_EQ(read.width(), 2u);
    EXPECT_EQ(read.height(), 1u);
    // The body has no field for the picture, so a mask that was read stands without one.
    EXPECT_FALSE(read.picture());

    // The escaped count form is read too.
    core::testing::Bytes escaped;
    // Here 0xFFFFFFFE stands in the count's place and the real count, 1, follows as a second
    // number before the single cell.
    escaped.u8(0).text("e").f32(0).f32(0).f32(0).f32(0).u32(0xFFFFFFFEu).u32(1).u8(5).i32(0).i32(0).u32(1).u32(1);
    logic::testing::BytesIn escaped_in(escaped.data, io::Stream::default_exceptions);
    MaskData e;
    e.load(escaped_in.stream());
    EXPECT_EQ(e.cells(), Cells{5});
}

TEST(MaskData, DamagedBodiesFailTheRead)
{
    const std::string whole = mask_body("lid", "\x07\x08", 0, 3, 2, 1).data;
    const struct {
        const char* name;
        // Length 29 keeps one of the two cells, which start at byte 28. The third body claims
        // 0x7FFFFFFF cells with only 16 bytes behind the count. The last one has 2 cells for a
        // grid of 4.
        std::string bytes;
    } cases[] = {
        {"cut in the cells", whole.substr(0, 29)},
        {"cut in the size", whole.substr(0, whole.size() - 2)},
        {"more cells claimed than bytes", mask_body("lid", "", 0, 0, 0, 0).data.replace(24, 4, "\xFF\xFF\xFF\x7F", 4)},
        {"cells that do not fill the grid", mask_body("lid", "\x07\x08", 0, 0, 2, 2).data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logic::testing::BytesIn in(c.bytes, io::Stream::default_exceptions);
        MaskData read;
        EXPECT_THROW(read.load(in.stream()), io::Failure);
        // The name comes before the damage in all four bodies, yet it must still be empty: a
        // failed load may not leave a half-filled mask.
        EXPECT_EQ(read.name(), "");
    }
}

}  // namespace
}  // namespace kovra::game::core
