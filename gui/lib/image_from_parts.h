#pragma once
// An image kept as a grid of smaller part images, so that the brush effect signals only the parts
// it wrote as changed. Parts are pw by ph pixels (pw = width / columns, one more when it does not
// divide), except the last column and row, which take what is left. Parts are indexed row by row.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kovra::game::lib {

class ImageFromParts {
public:
    struct PartPixel {
        std::size_t part = 0;    // part index, row by row
        std::size_t offset = 0;  // pixel index within that part's buffer
    };

    // Builds transparent parts. A zero count ("parts_num_by_x > 0 && parts_num_by_y > 0") or an
    // empty size leaves the image empty; counts that would leave the last column or row without
    // pixels are lowered to the columns and rows that have some.
    void create(math::Point2<int> size, unsigned parts_num_by_x, unsigned parts_num_by_y);
    // Copies every pixel of the source in, marking every part changed. A source of another size
    // is reported ("m_size_overall == image_size(image_src)") and nothing is copied.
    void set_image(Tulo::MemoryImage& image_src);
    // The pixel's address in its part, which is marked changed; null outside the image.
    [[nodiscard]] std::uint32_t* pixel(int x, int y);
    // Where pixel (x, y) lives; empty outside the image.
    [[nodiscard]] std::optional<PartPixel> part_and_offset(int x, int y) const;
    // Signals each changed part once and clears its flag.
    void commit_changes();
    // Draws every part at its place from the top-left position.
    void draw(Tulo::Graphics& g, math::Point2<int> position) const;
    [[nodiscard]] bool empty() const { return m_parts.empty(); }
    void clear();

    [[nodiscard]] math::Point2<int> size() const { return m_size_overall; }
    [[nodiscard]] math::Point2<int> part_size() const { return m_part_size; }
    [[nodiscard]] unsigned parts_by_x() const { return m_parts_by_x; }
    [[nodiscard]] unsigned parts_by_y() const { return m_parts_by_y; }
    [[nodiscard]] const std::vector<std::shared_ptr<Tulo::MemoryImage>>& parts() const { return m_parts; }

private:
    std::vector<std::shared_ptr<Tulo::MemoryImage>> m_parts;
    math::Point2<int> m_size_overall;
    math::Point2<int> m_part_size;
    unsigned m_parts_by_x = 0;
    unsigned m_parts_by_y = 0;
    std::vector<bool> m_changed;
};

}  // namespace kovra::game::lib
