#include "gui/tutor/image_outlines.h"

#include "core/skin/visible_pixel.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/view/star_builders.h"

#include <algorithm>
#include <array>

namespace kovra::game::gui {

namespace {

// Clockwise on the screen (y down), starting north.
constexpr std::array<math::Point2i, 8> outline_directions{{
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
}};

// The region's visibility, worked out once per pixel, and the visited flags.
class RegionPixels {
public:
    // r lies inside the image.
    RegionPixels(Tulo::MemoryImage& image, float k, const OutlineRegion& r)
        : m_r(r), m_width(static_cast<std::size_t>(r.x1 - r.x0)),
          m_flags(m_width * static_cast<std::size_t>(r.y1 - r.y0), 0)
    {
        const std::uint32_t* bits = image.GetBits();
        if (!bits)
            return;
        const int threshold = core::visible_pixel_alpha();
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                if (core::is_visible_pixel(bits[static_cast<std::size_t>(y) * image.GetWidth() + x], k, threshold))
                    m_flags[index({x, y})] = visible_flag;
    }

    [[nodiscard]] bool visible(math::Point2i p) const { return in_region(p) && (m_flags[index(p)] & visible_flag); }
    [[nodiscard]] bool visited(math::Point2i p) const { return m_flags[index(p)] & visited_flag; }
    void visit(math::Point2i p) { m_flags[index(p)] |= visited_flag; }

private:
    static constexpr std::uint8_t visible_flag = 1;
    static constexpr std::uint8_t visited_flag = 2;

    [[nodiscard]] bool in_region(math::Point2i p) const
    {
        return p.x() >= m_r.x0 && p.x() < m_r.x1 && p.y() >= m_r.y0 && p.y() < m_r.y1;
    }
    [[nodiscard]] std::size_t index(math::Point2i p) const
    {
        return static_cast<std::size_t>(p.y() - m_r.y0) * m_width + static_cast<std::size_t>(p.x() - m_r.x0);
    }

    OutlineRegion m_r;
    std::size_t m_width;
    std::vector<std::uint8_t> m_flags;
};

math::Point2i outline_step(math::Point2i p, int d)
{
    return {p.x() + outline_directions[d].x(), p.y() + outline_directions[d].y()};
}

// Moore tracing from the start: each step tries the directions clockwise from the one after the
// pixel it came from, and the trace ends when it would step onto the start again.
std::vector<math::Point2i> trace_outline_from(RegionPixels& pixels, math::Point2i start, std::size_t max_steps)
{
    std::vector<math::Point2i> outline{start};
    pixels.visit(start);
    int d0 = 0;
    for (std::size_t steps = 0; steps < max_steps; ++steps) {
        int d = d0;
        bool moved = false;
        do {
            const math::Point2i c = outline_step(outline.back(), d);
            if (c.x() == start.x() && c.y() == start.y())
                return outline;
            if (pixels.visible(c)) {
                outline.push_back(c);
                pixels.visit(c);
                d0 = (d + 5) % 8;
                moved = true;
                break;
            }
            d = (d + 1) % 8;
        } while (d != d0);
        if (!moved)
            break;
    }
    return outline;
}

// Marks the whole 8-connected area of the outline, so that it yields no second outline.
void mark_outline_area(RegionPixels& pixels, const std::vector<math::Point2i>& outline)
{
    std::vector<math::Point2i> stack = outline;
    while (!stack.empty()) {
        const math::Point2i p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 8; ++d) {
            const math::Point2i n = outline_step(p, d);
            if (pixels.visible(n) && !pixels.visited(n)) {
                pixels.visit(n);
                stack.push_back(n);
            }
        }
    }
}

}  // namespace

void ImageOutlines::build(Tulo::MemoryImage& image, float k, const OutlineRegion& region)
{
    outlines.clear();
    offset = {static_cast<float>(region.position.x() - region.x0), static_cast<float>(region.position.y() - region.y0)};
    // Pixels outside the image are invisible, so the part of the region inside it traces the same.
    OutlineRegion inside = region;
    inside.x0 = std::max(region.x0, 0);
    inside.y0 = std::max(region.y0, 0);
    inside.x1 = std::min(region.x1, image.GetWidth());
    inside.y1 = std::min(region.y1, image.GetHeight());
    if (inside.x1 <= inside.x0 || inside.y1 <= inside.y0)
        return;
    RegionPixels pixels(image, k, inside);
    // A boundary walk passes each pixel at most once per side it faces.
    const std::size_t max_steps =
        8 * static_cast<std::size_t>(inside.x1 - inside.x0) * static_cast<std::size_t>(inside.y1 - inside.y0) + 8;
    // Column by column, each from the top; what lies before the last start is visited or invisible.
    for (int x = inside.x0; x < inside.x1; ++x)
        for (int y = inside.y0; y < inside.y1; ++y) {
            const math::Point2i p{x, y};
            if (pixels.visited(p) || !pixels.visible(p))
                continue;
            outlines.push_back(trace_outline_from(pixels, p, max_steps));
            mark_outline_area(pixels, outlines.back());
        }
}

float ImageOutlines::length(std::size_t i) const
{
    return i < outlines.size() ? polyline_length(outlines[i]) : 0.0f;
}

math::Point2<float> ImageOutlines::point_at(std::size_t i, float s) const
{
    if (i >= outlines.size() || outlines[i].empty())
        return offset;
    const math::Point2<float> p = polyline_point_at(outlines[i], s);
    return {p.x() + offset.x(), p.y() + offset.y()};
}

void cut_out_alpha(Tulo::MemoryImage& destination, math::Point2i position, Tulo::Image& mask)
{
    // A memory mask is ARGB already; any other image is drawn into a transparent ARGB copy.
    auto* argb_mask = dynamic_cast<Tulo::MemoryImage*>(&mask);
    Tulo::MemoryImage drawn;
    if (!argb_mask) {
        drawn.SetSize(mask.GetWidth(), mask.GetHeight());
        drawn.ClearToTransparent();
        Tulo::Graphics g(&drawn);
        g.DrawImage(&mask, 0, 0);
        argb_mask = &drawn;
    }
    const std::uint32_t* mask_bits = argb_mask->GetBits();
    std::uint32_t* bits = destination.GetBits();
    if (!mask_bits || !bits)
        return;
    const auto width = static_cast<unsigned>(destination.GetWidth());
    const auto height = static_cast<unsigned>(destination.GetHeight());
    for (int my = 0; my < argb_mask->GetHeight(); ++my)
        for (int mx = 0; mx < argb_mask->GetWidth(); ++mx) {
            // Compared as unsigned values: negative coordinates fall outside too.
            const auto x = static_cast<unsigned>(position.x() + mx);
            const auto y = static_cast<unsigned>(position.y() + my);
            if (x >= width || y >= height)
                continue;
            const std::uint32_t m = mask_bits[static_cast<std::size_t>(my) * argb_mask->GetWidth() + mx] >> 24;
            std::uint32_t& pixel = bits[static_cast<std::size_t>(y) * width + x];
            const float k = static_cast<float>(255 - m) / 255.0f;
            const auto alpha = static_cast<std::uint32_t>(static_cast<float>(pixel >> 24) * k + 0.5f);
            pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
        }
}

}  // namespace kovra::game::gui
