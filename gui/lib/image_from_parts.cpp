/*
 * Splits an image into a grid of memory images and keeps one changed flag for each. Creation fixes
 * the grid; after that, pixel writes find their part by division, set its flag, and wait for a
 * commit to signal the part. Drawing walks the same row-by-row order in which creation stored the
 * parts. Whoever writes pixels must commit afterwards, since neither writing nor drawing signals a
 * change.
 */
#include "gui/lib/image_from_parts.h"

#include "base/log/report.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>

namespace kovra::game::lib {

namespace {

// Rounds up so that the parts together cover the total: 10 pixels in 3 parts give a length of 4.
// The count must not be 0.
int part_length(int total, unsigned count)
{
    const int n = static_cast<int>(count);
    return total / n + (total % n != 0 ? 1 : 0);
}

// Columns (or rows) of that length that hold at least one pixel.
unsigned useful_count(int total, int length, unsigned count)
{
    // Rounding the length up can use up the pixels early. For 10 pixels in 6 columns the length is
    // 2, and (10 + 2 - 1) / 2 = 5 columns are enough.
    const int needed = (total + length - 1) / length;
    return std::min(count, static_cast<unsigned>(needed));
}

}  // namespace

void ImageFromParts::create(math::Point2<int> size, unsigned parts_num_by_x, unsigned parts_num_by_y)
{
    // Clearing comes before the checks, so a refused call also drops the former parts.
    clear();
    if (!KOVRA_EXPECT(parts_num_by_x > 0 && parts_num_by_y > 0))
        return;
    if (!KOVRA_EXPECT(size.x() > 0 && size.y() > 0))
        return;
    m_size_overall = size;
    m_part_size = {part_length(size.x(), parts_num_by_x), part_length(size.y(), parts_num_by_y)};
    m_parts_by_x = useful_count(size.x(), m_part_size.x(), parts_num_by_x);
    m_parts_by_y = useful_count(size.y(), m_part_size.y(), parts_num_by_y);
    m_parts.reserve(static_cast<std::size_t>(m_parts_by_x) * m_parts_by_y);
    for (unsigned part_y = 0; part_y < m_parts_by_y; ++part_y) {
        for (unsigned part_x = 0; part_x < m_parts_by_x; ++part_x) {
            const int left = m_part_size.x() * static_cast<int>(part_x);
            const int top = m_part_size.y() * static_cast<int>(part_y);
            auto part = std::make_shared<Tulo::MemoryImage>();
            // The last column and row are cut to the image's edge: a width of 10 with parts of 4
            // gives 4, 4 and 2.
            part->SetSize(std::min(m_part_size.x(), size.x() - left), std::min(m_part_size.y(), size.y() - top));
            m_parts.push_back(std::move(part));
        }
    }
    m_changed.assign(m_parts.size(), false);
}

void ImageFromParts::set_image(Tulo::MemoryImage& image_src)
{
    if (m_size_overall != math::Point2<int>(image_src.GetWidth(), image_src.GetHeight())) {
        report_expectation("m_size_overall == image_size(image_src)");
        return;
    }
    if (empty())
        return;
    const std::uint32_t* source = image_src.GetBits();
    const int width = image_src.GetWidth();
    // Each write goes through pixel(), which sets the changed flags. It cannot return null here,
    // because the sizes match and the parts exist.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < image_src.GetHeight(); ++y)
            *pixel(x, y) = source[static_cast<std::size_t>(y) * width + x];
}

std::optional<ImageFromParts::PartPixel> ImageFromParts::part_and_offset(int x, int y) const
{
    if (empty() || x < 0 || y < 0 || x >= m_size_overall.x() || y >= m_size_overall.y())
        return std::nullopt;
    const auto part_x = static_cast<std::size_t>(x / m_part_size.x());
    const auto part_y = static_cast<std::size_t>(y / m_part_size.y());
    const std::size_t part = part_y * m_parts_by_x + part_x;
    // The row stride is the part's own width, not the common one, as the last column may be
    // narrower. With 4 by 4 parts of a 10-wide image, pixel (9, 1) lies in column 2 at offset 1 *
    // 2 + 1 = 3.
    const auto offset = static_cast<std::size_t>(y % m_part_size.y()) * m_parts[part]->GetWidth() +
                        static_cast<std::size_t>(x % m_part_size.x());
    return PartPixel{part, offset};
}

std::uint32_t* ImageFromParts::pixel(int x, int y)
{
    const auto where = part_and_offset(x, y);
    if (!where)
        return nullptr;
    // The flag is set when the address is handed out, whether or not the caller writes. Write
    // before the next commit, or the change goes unsignalled.
    m_changed[where->part] = true;
    return m_parts[where->part]->GetBits() + where->offset;
}

void ImageFromParts::commit_changes()
{
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (!m_changed[i])
            continue;
        m_parts[i]->MarkBitsChanged();
        m_changed[i] = false;
    }
}

void ImageFromParts::draw(Tulo::Graphics& g, math::Point2<int> position) const
{
    for (unsigned part_y = 0; part_y < m_parts_by_y; ++part_y) {
        for (unsigned part_x = 0; part_x < m_parts_by_x; ++part_x) {
            const std::size_t index = part_x + static_cast<std::size_t>(part_y) * m_parts_by_x;
            if (index >= m_parts.size()) {
                report_expectation("part_by_x + part_by_y * m_parts_by_x < m_images.size()");
                return;
            }
            // Positions step by the common part size, which also holds for the smaller last parts
            // because nothing follows them.
            g.DrawImage(m_parts[index].get(), position.x() + m_part_size.x() * static_cast<int>(part_x),
                        position.y() + m_part_size.y() * static_cast<int>(part_y));
        }
    }
}

void ImageFromParts::clear()
{
    m_parts.clear();
    m_size_overall = {};
    m_part_size = {};
    m_parts_by_x = 0;
    m_parts_by_y = 0;
    m_changed.clear();
}

}  // namespace kovra::game::lib
