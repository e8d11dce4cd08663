#pragma once
// A hand-painted alpha mask laid over a picture of a level: the level editor makes one from an
// object's picture and paints its cells; the mask image is the picture with the cells as its
// alpha. Each mask is registered in the object data as a static object and a presentation of
// its own name, so that levels can place it like any object, and all masks are stored together
// in the mask data file by the object data reader.
//
// The game data core's class, kept in its namespace beside the reader (see objs_data_reader.h).

#include "base/io/object.h"
#include "base/math/point2.h"
#include "core/skin/argb_image.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core {

class ObjsDataReader;

class MaskData final : public io::Object {
public:
    // Paint rules: raise a cell only, or lower it only.
    static constexpr int raise_only = 0;
    static constexpr int lower_only = 1;

    MaskData() = default;  // for the factory; load sets the fields
    MaskData(std::string name, math::Point2f place, std::shared_ptr<PixelImage> picture, math::Point2f picture_position);
    MaskData(const MaskData&) = default;  // shares the picture and the mask image
    MaskData& operator=(const MaskData&) = delete;

    // Enters a static object data and a presentation of the mask's name into the reader's
    // tables (replacing entries of that name), then cuts the grid to its painted area.
    void register_in(ObjsDataReader& reader);
    // Cuts the grid to the rectangle of its non-zero cells (a grid without any becomes empty),
    // rebuilds the image and sets the presentation's draw offset.
    void update_for_play();
    // Widens the grid to the whole picture, rebuilds the image and sets the draw offset.
    void update_for_editing();
    // Sets the cell under the level point to value under the rule (raise_only: only when that
    // raises it; lower_only: only when that lowers it), also in the mask image, and grows the
    // presentation's mask_box by the point. A point outside the picture or the grid, or another
    // rule, changes nothing.
    void paint_cell(logic::ObjsDataManager& manager, math::Point2i point, std::uint8_t value, int rule);
    // A new mask image: the picture's pixels from the offset on, each with its cell as alpha;
    // black ones when the mask has no picture (a mask read from the file).
    void make_image();

    // u8 0, name, place, picture position, cells (count and bytes), offset, size: the grid as
    // cut to its painted area (the mask in memory keeps its grid). A cell count that does not
    // fill the grid fails the read.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] math::Point2f place() const { return m_place; }
    [[nodiscard]] math::Point2f picture_position() const { return m_picture_position; }
    [[nodiscard]] const std::shared_ptr<PixelImage>& picture() const { return m_picture; }
    [[nodiscard]] const std::vector<std::uint8_t>& cells() const { return m_cells; }
    [[nodiscard]] math::Point2i offset() const { return m_offset; }
    [[nodiscard]] std::uint32_t width() const { return m_width; }
    [[nodiscard]] std::uint32_t height() const { return m_height; }
    [[nodiscard]] const std::shared_ptr<ArgbImage>& mask_image() const { return m_mask_image; }
    [[nodiscard]] ObjsDataReader* reader() const { return m_reader; }

    // For the editor and tests: the grid as it stands (cells row by row, width x height).
    void set_cells(std::vector<std::uint8_t> cells, math::Point2i offset, std::uint32_t width, std::uint32_t height);

private:
    struct Grid {
        std::vector<std::uint8_t> cells;
        math::Point2i offset;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    [[nodiscard]] Grid grid() const { return {m_cells, m_offset, m_width, m_height}; }
    void set_grid(Grid grid);
    [[nodiscard]] static Grid trimmed(const Grid& grid);
    // The picture's size; without a picture, what the grid covers from the picture's corner.
    [[nodiscard]] math::Point2i picture_size() const;
    void set_draw_offset();

    ObjsDataReader* m_reader = nullptr;
    std::string m_name;
    math::Point2f m_place;
    std::shared_ptr<PixelImage> m_picture;
    math::Point2f m_picture_position;
    std::vector<std::uint8_t> m_cells;
    math::Point2i m_offset;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::shared_ptr<ArgbImage> m_mask_image;
};

}  // namespace kovra::game::core
