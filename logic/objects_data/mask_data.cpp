/*
 * Keeps a mask as a grid of one-byte alpha cells over a picture and builds from it an image with
 * the picture's colours. The grid has two forms: trimmed to its painted cells for play, and
 * widened to the whole picture for editing. Both updates replace the grid first, then rebuild the
 * image and the presentation's draw offset, which depend on it. paint_cell changes single cells
 * and keeps the image in step, while save and load handle only the stored fields and the grid.
 */
#include "logic/objects_data/mask_data.h"

#include "base/exception.h"
#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kovra::game::core {

namespace {

const Factory<MaskData, 3> mask_data_factory("class kovra::game::core::MaskData");

constexpr std::size_t kCellsChunk = 1 << 16;  // cells are read in pieces, never all that a count claims

// Pixels are stored row by row; the caller must have checked that the point is inside and that the
// bits exist.
std::uint32_t pixel_at(const PixelImage& image, int x, int y)
{
    return image.argb_bits()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                             static_cast<std::size_t>(x)];
}

}  // namespace

MaskData::MaskData(std::string name, math::Point2f place, std::shared_ptr<PixelImage> picture,
                   math::Point2f picture_position)
    : m_name(std::move(name)), m_place(place), m_picture(std::move(picture)), m_picture_position(picture_position)
{
}

// Makes the mask known to the reader's data as a static object and a presentation, both under the
// mask's name, replacing entries of that name. The address of the reader is kept for later offset
// updates, so the reader must outlive them.
void MaskData::register_in(ObjsDataReader& reader)
{
    m_reader = &reader;
    const BasicStrDup<char> name(m_name);
    auto obj = std::make_shared<logic::StaticObjData>();
    obj->set_presentation(name, name);
    auto presentation = std::make_shared<logic::PresentationData>();
    presentation->id = name;
    logic::ObjsDataManager::Data& data = *reader.data();
    data.objs[name] = std::move(obj);
    data.presentations[name] = std::move(presentation);
    // Comes last because set_draw_offset looks up the presentation through the reader.
    update_for_play();
}

// Cuts the grid to the smallest rectangle holding every cell that is not 0 and moves the offset so
// that those cells stay in place. A 4 x 3 grid at offset (10, 20) with cells (1, 1) and (2, 2)
// painted becomes 2 x 2 at (11, 21).
MaskData::Grid MaskData::trimmed(const Grid& grid)
{
    const auto w = static_cast<std::int64_t>(grid.width);
    const auto h = static_cast<std::int64_t>(grid.height);
    // The limits start inverted, so the first painted cell sets all four; right stays -1 when
    // there is none.
    std::int64_t left = w, top = h, right = -1, bottom = -1;
    for (std::int64_t y = 0; y < h; ++y)
        for (std::int64_t x = 0; x < w; ++x)
            if (grid.cells[static_cast<std::size_t>(y * w + x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Grid cut;
    if (right < 0) {  // nothing painted: an empty grid where the old one began
        cut.offset = grid.offset;
        return cut;
    }
    cut.width = static_cast<std::uint32_t>(right - left + 1);
    cut.height = static_cast<std::uint32_t>(bottom - top + 1);
    cut.offset = {grid.offset.x() + static_cast<int>(left), grid.offset.y() + static_cast<int>(top)};
    cut.cells.reserve(static_cast<std::size_t>(cut.width) * cut.height);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const auto row = grid.cells.begin() + static_cast<std::ptrdiff_t>(y * w);
        // The end of the inserted range is exclusive, hence the + 1 to include the column at
        // right.
        cut.cells.insert(cut.cells.end(), row + left, row + right + 1);
    }
    return cut;
}

// Takes cells, offset and sides together, since indexing relies on m_cells holding width * height
// cells row by row. The image and draw offset are not touched.
void MaskData::set_grid(Grid grid)
{
    m_cells = std::move(grid.cells);
    m_offset = grid.offset;
    m_width = grid.width;
    m_height = grid.height;
}

void MaskData::set_cells(std::vector<std::uint8_t> cells, math::Point2i offset, std::uint32_t width,
                         std::uint32_t height)
{
    // Makes the cell count fit the sides: missing cells become 0 and surplus ones are dropped.
    cells.resize(static_cast<std::size_t>(width) * height, 0);
    set_grid({std::move(cells), offset, width, height});
}

void MaskData::update_for_play()
{
    set_grid(trimmed(grid()));
    make_image();
    set_draw_offset();
}

math::Point2i MaskData::picture_size() const
{
    if (m_picture)
        return {m_picture->width(), m_picture->height()};
    // Without a picture the area runs from its origin to the grid's far edge: offset (5, 3) with a
    // 10 x 4 grid gives 15 x 7. An edge at or before the origin gives 0.
    return {std::max(m_offset.x() + static_cast<int>(m_width), 0), std::max(m_offset.y() + static_cast<int>(m_height), 0)};
}

// Copies the cells into a grid of the picture's size at offset (0, 0), so that every pixel of the
// picture has a cell to paint.
void MaskData::update_for_editing()
{
    // Taken before the grid is replaced, because without a picture the size comes from the current
    // offset and sides.
    const math::Point2i size = picture_size();
    Grid wide;
    wide.width = static_cast<std::uint32_t>(size.x());
    wide.height = static_cast<std::uint32_t>(size.y());
    wide.cells.assign(static_cast<std::size_t>(wide.width) * wide.height, 0);
    for (std::uint32_t y = 0; y < m_height; ++y)
        for (std::uint32_t x = 0; x < m_width; ++x) {
            // The sums are made in 64 bits, so a negative offset stays negative instead of
            // wrapping with the unsigned counter.
            const std::int64_t px = std::int64_t{m_offset.x()} + x;
            const std::int64_t py = std::int64_t{m_offset.y()} + y;
            if (px < 0 || py < 0 || px >= size.x() || py >= size.y())
                continue;  // a cell beyond the picture has nowhere to go
            wide.cells[static_cast<std::size_t>(py * size.x() + px)] = m_cells[std::size_t{y} * m_width + x];
        }
    set_grid(std::move(wide));
    make_image();
    set_draw_offset();
}

void MaskData::set_draw_offset()
{
    if (!m_reader)
        return;
    // The offset is the mask's place minus the grid's corner: place (100, 50), picture at (20, 10)
    // and grid offset (5, 3) give (75, 37). Trimming moves the corner, so this has to follow each
    // change of the grid.
    if (const auto presentation = m_reader->presentation_data(BasicStrDup<char>(m_name)))
        presentation->draw_offset = {m_place.x() - (m_picture_position.x() + static_cast<float>(m_offset.x())),
                                     m_place.y() - (m_picture_position.y() + static_cast<float>(m_offset.y()))};
}

// Sets one cell from a point in the same coordinates as the picture position. Points outside the
// picture or the grid are ignored, so a trimmed mask can be painted only within its remaining
// rectangle.
void MaskData::paint_cell(logic::ObjsDataManager& manager, math::Point2i point, std::uint8_t value, int rule)
{
    // The picture position is rounded to whole pixels, so 20.6 puts the picture's first column at
    // 21.
    const math::Point2i origin(static_cast<int>(std::lround(m_picture_position.x())),
                               static_cast<int>(std::lround(m_picture_position.y())));
    const math::Point2i size = picture_size();
    const int local_x = point.x() - origin.x();
    const int local_y = point.y() - origin.y();
    if (local_x < 0 || local_y < 0 || local_x >= size.x() || local_y >= size.y())
        return;
    const std::int64_t cell_x = std::int64_t{local_x} - m_offset.x();
    const std::int64_t cell_y = std::int64_t{local_y} - m_offset.y();
    if (cell_x < 0 || cell_y < 0 || cell_x >= m_width || cell_y >= m_height)
        return;
    std::uint8_t& cell = m_cells[static_cast<std::size_t>(cell_y * m_width + cell_x)];
    // raise_only changes a cell only to a greater value and lower_only only to a smaller one: with
    // 100 in the cell, painting 80 has effect only under lower_only. Any other rule paints
    // nothing.
    if (rule == raise_only) {
        if (cell >= value)
            return;
    } else if (rule == lower_only) {
        if (cell <= value)
            return;
    } else {
        return;
    }
    cell = value;
    // The image has one pixel per cell; while the mask is widened for editing that is the
    // picture's pixel at the local point.
    const int ix = static_cast<int>(cell_x);
    const int iy = static_cast<int>(cell_y);
    if (m_mask_image && m_mask_image->contains(ix, iy)) {
        // Only the top byte, the alpha, is replaced; the colour taken from the picture stays.
        m_mask_image->set_pixel(ix, iy, (m_mask_image->pixel(ix, iy) & 0x00FFFFFFu) | (std::uint32_t{value} << 24));
        m_mask_image->mark_bits_changed();
    }
    if (const auto presentation = manager.presentation_data(BasicStrDup<char>(m_name))) {
        math::Rect2i& box = presentation->mask_box;
        // The box grows around the painted pixels, with right and bottom exclusive. Pixel (3, 4)
        // starts it as (3, 4, 4, 5), and pixel (6, 2) then widens it to (3, 2, 7, 5).
        if (box.width() <= 0 || box.height() <= 0) {
            box = {local_x, local_y, local_x + 1, local_y + 1};
        } else {
            box = {std::min(box.left(), local_x), std::min(box.top(), local_y), std::max(box.right(), local_x + 1),
                   std::max(box.bottom(), local_y + 1)};
        }
    }
}

// Builds a new image with one pixel per cell: the colour from the picture beneath, the alpha from
// the cell. Picture pixel 0xFF112233 under cell 0x80 gives 0x80112233; where there is no picture
// the colour is black.
void MaskData::make_image()
{
    auto image = std::make_shared<ArgbImage>(static_cast<int>(m_width), static_cast<int>(m_height));
    image->set_has_alpha(true);
    const bool has_picture = m_picture && m_picture->argb_bits();
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            std::uint32_t colour = 0;
            const int px = x + m_offset.x();
            const int py = y + m_offset.y();
            if (has_picture && px >= 0 && py >= 0 && px < m_picture->width() && py < m_picture->height())
                colour = pixel_at(*m_picture, px, py) & 0x00FFFFFFu;
            const std::uint8_t alpha = m_cells[static_cast<std::size_t>(y) * m_width + static_cast<std::size_t>(x)];
            image->set_pixel(x, y, colour | (std::uint32_t{alpha} << 24));
        }
    image->mark_bits_changed();
    m_mask_image = std::move(image);
}

void MaskData::save(io::OStream& out) const
{
    // A trimmed copy is written, so saving in the middle of editing stores the small grid and
    // leaves the wide one in use.
    const Grid cut = trimmed(grid());
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, m_name);
    io::write_pod<4>(out, m_place.x());
    io::write_pod<4>(out, m_place.y());
    io::write_pod<4>(out, m_picture_position.x());
    io::write_pod<4>(out, m_picture_position.y());
    out.write_count(cut.cells.size());
    if (!cut.cells.empty())
        out.write(cut.cells.data(), cut.cells.size());
    io::write_pod<4>(out, cut.offset.x());
    io::write_pod<4>(out, cut.offset.y());
    io::write_pod<4>(out, cut.width);
    io::write_pod<4>(out, cut.height);
}

// Reads into locals and assigns the members only at the end, so a failed read or a mismatched grid
// leaves the mask unchanged. The image and draw offset are not rebuilt here; update_for_play or
// update_for_editing does that.
void MaskData::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    std::string name;
    io::read_string(in, name);
    float place_x = 0, place_y = 0, picture_x = 0, picture_y = 0;
    io::read_pod<4>(in, place_x);
    io::read_pod<4>(in, place_y);
    io::read_pod<4>(in, picture_x);
    io::read_pod<4>(in, picture_y);
    std::uint32_t count = 0;
    Grid read;
    // The buffer grows by at most 65536 cells before each read, so a false count costs no more
    // than one piece beyond the data present. A count of 100000 is read as 65536 and then 34464.
    if (in.read_count(count))
        while (read.cells.size() < count) {
            const std::size_t done = read.cells.size();
            const std::size_t piece = std::min<std::size_t>(kCellsChunk, count - done);
            read.cells.resize(done + piece);
            if (!in.read(read.cells.data() + done, piece))
                return;
        }
    std::int32_t offset_x = 0, offset_y = 0;
    io::read_pod<4>(in, offset_x);
    io::read_pod<4>(in, offset_y);
    io::read_pod<4>(in, read.width);
    io::read_pod<4>(in, read.height);
    if (!in)
        return;
    // Multiplied in 64 bits, since two 32-bit sides could wrap to a product that happens to match
    // the count.
    if (std::uint64_t{read.width} * read.height != read.cells.size())
        throw io::Failure(("mask \"" + name + "\": " + std::to_string(read.cells.size()) + " cells for a grid of " +
                           std::to_string(read.width) + " x " + std::to_string(read.height))
                              .c_str());
    if (read.cells.empty())
        read.width = read.height = 0;  // a grid of no cells is the empty grid, whatever its sides say
    read.offset = {offset_x, offset_y};
    m_name = std::move(name);
    m_place = {place_x, place_y};
    m_picture_position = {picture_x, picture_y};
    set_grid(std::move(read));
}

}  // namespace kovra::game::core
