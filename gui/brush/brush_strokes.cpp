#include "gui/brush/brush_strokes.h"

#include "base/log/report.h"
#include "framework/image/memory_image.h"
#include "gui/lib/brush_mask.h"
#include "gui/lib/image_from_parts.h"
#include "gui/lib/triangle_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kovra::game::gui {

namespace {

constexpr std::uint32_t alpha_mask = 0xFF000000u;

int alpha_of(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

std::uint32_t with_alpha(std::uint32_t pixel, int alpha)
{
    // A brush alpha beyond 0..255 has been reported; the byte still holds only an alpha.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    return (pixel & ~alpha_mask) | (a << 24);
}

// Calls near(x, y, d) for every point of [0, width) x [0, height) within the stroke's radius of
// its segment, d being the distance.
template <class Near>
void visit_near(const BrushStroke& s, int width, int height, Near near)
{
    // A radius wider than the image reaches no point a narrower one would miss; none (or no
    // number, from a damaged brush file) reaches nothing. Only rows and columns of the image are
    // visited, however far the segment reaches beyond it.
    if (!(s.radius >= 0.0f) || width <= 0 || height <= 0)
        return;
    const float r = std::min(s.radius, static_cast<float>(width) + static_cast<float>(height));
    const auto at = [&](int x, int y, float d) {
        if (r < d)
            return;
        // Unsigned comparison: negative coordinates fall outside as well.
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(width) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(height))
            return;
        near(x, y, d);
    };

    if (s.p0.y() == s.p1.y()) {
        const int y = s.p0.y();
        const int xl = std::min(s.p0.x(), s.p1.x());
        const int xr = std::max(s.p0.x(), s.p1.x());
        const int r2 = static_cast<int>(r);
        for (int row = std::max(y - r2 - 1, 0); row <= std::min(y + r2 + 1, height - 1); ++row) {
            const double dy = row - y;
            for (int x = std::max(xl - r2 - 1, 0); x <= std::min(xr + r2 + 1, width - 1); ++x) {
                double d = std::abs(dy);
                if (x < xl)
                    d = std::sqrt(double(x - xl) * (x - xl) + dy * dy);
                else if (x > xr)
                    d = std::sqrt(double(x - xr) * (x - xr) + dy * dy);
                at(x, row, static_cast<float>(d));
            }
        }
        return;
    }

    const bool first_on_top = s.p0.y() < s.p1.y();
    const math::Point2<int> top = first_on_top ? s.p0 : s.p1;
    const math::Point2<int> bottom = first_on_top ? s.p1 : s.p0;
    const int dx = bottom.x() - top.x();
    const int dy = bottom.y() - top.y();
    const int xl = std::min(top.x(), bottom.x());
    const int xr = std::max(top.x(), bottom.x());
    const float len = std::sqrt(static_cast<float>(xr - xl) * static_cast<float>(xr - xl) +
                                static_cast<float>(dy) * static_cast<float>(dy));
    // Every point within r of the segment lies within r of its line, i.e. within h of the
    // line's x along its row. The band is taken whole (rounded outward) so that no rim pixel
    // is left out.
    const float h = std::abs(len * r / static_cast<float>(dy));
    const int r1 = static_cast<int>(r + 0.5f);
    const float slope = static_cast<float>(dx) / static_cast<float>(dy);
    for (int y = std::max(top.y() - r1, 0); y <= std::min(bottom.y() + r1, height - 1); ++y) {
        const float line_x = static_cast<float>(top.x()) + static_cast<float>(y - top.y()) * slope;
        const float from = std::max(std::floor(line_x - h), static_cast<float>(std::max(xl - r1, 0)));
        const float to = std::min(std::ceil(line_x + h), static_cast<float>(std::min(xr + r1, width - 1)));
        if (!(from <= to))
            continue;
        for (int x = static_cast<int>(from); x <= static_cast<int>(to); ++x)
            at(x, y, distance_to_segment({x, y}, s.p0, s.p1));
    }
}

// Calls apply(x, y, a) for every point near the stroke whose brush alpha a is at least 1.
template <class Apply>
void visit_stroke(const BrushStroke& s, int width, int height, Apply apply)
{
    visit_near(s, width, height, [&](int x, int y, float d) {
        const int a = brush_alpha_at(d, s.params);
        if (a >= 1)
            apply(x, y, a);
    });
}

// rule(x, y, alpha, brush alpha) -> the pixel's new alpha; written only when it differs.
template <class Rule>
void stroke_pixels(Tulo::MemoryImage& image, const BrushStroke& stroke, Rule rule)
{
    std::uint32_t* bits = image.GetBits();
    const int width = image.GetWidth();
    visit_stroke(stroke, width, image.GetHeight(), [&](int x, int y, int a) {
        std::uint32_t& pixel = bits[static_cast<std::size_t>(y) * width + x];
        const int alpha = alpha_of(pixel);
        const int changed = rule(x, y, alpha, a);
        if (changed != alpha)
            pixel = with_alpha(pixel, changed);
    });
}

template <class Rule>
void stroke_pixels(lib::ImageFromParts& parts, const BrushStroke& stroke, Rule rule)
{
    visit_stroke(stroke, parts.size().x(), parts.size().y(), [&](int x, int y, int a) {
        const auto where = parts.part_and_offset(x, y);
        const std::uint32_t pixel = parts.parts()[where->part]->GetBits()[where->offset];
        const int alpha = alpha_of(pixel);
        const int changed = rule(x, y, alpha, a);
        if (changed != alpha)
            *parts.pixel(x, y) = with_alpha(pixel, changed);  // marks the part changed
    });
}

// Appearance: up to the brush alpha, never above the same pixel of the given image.
auto raised_under(const std::uint32_t* ceiling, int width)
{
    return [ceiling, width](int x, int y, int alpha, int a) {
        return std::max(alpha, std::min(a, alpha_of(ceiling[static_cast<std::size_t>(y) * width + x])));
    };
}

int lowered(int /*x*/, int /*y*/, int alpha, int a) { return std::min(alpha, 255 - a); }

bool same_size(Tulo::MemoryImage& a, Tulo::MemoryImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// rule(point alpha, brush alpha): whether the point takes the brush alpha.
template <class Rule>
void stroke_mesh(lib::TriangleGrid& mesh, const BrushStroke& stroke, Rule rule)
{
    visit_stroke(stroke, static_cast<int>(mesh.points_by_x()), static_cast<int>(mesh.points_by_y()),
                 [&](int x, int y, int a) {
                     std::uint32_t& color = mesh.point_color(static_cast<unsigned>(x), static_cast<unsigned>(y));
                     const int alpha = alpha_of(color);
                     if (!rule(alpha, a))
                         return;
                     color = with_alpha(color, a);
                     mesh.changed_points().insert({x, y});
                 });
}

}  // namespace

int brush_alpha_at(float d, const lib::BrushParams& params)
{
    // Truncated; a damaged brush's alpha beyond any int (or no number) is held at the nearest
    // an int takes (no number: 0), and reported like any alpha outside 0..255.
    const float profile = brush_alpha_at_distance(d, params);
    const int a = profile >= 1.0e9f    ? 1000000000
                  : profile <= -1.0e9f ? -1000000000
                  : profile == profile ? static_cast<int>(profile)
                                       : 0;
    (void)KOVRA_EXPECT(0 <= a && a <= 255 && profile == profile);
    return a;
}

float distance_to_segment(math::Point2<int> p, math::Point2<int> a, math::Point2<int> b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double vx = p.x() - a.x(), vy = p.y() - a.y();
    const double dot = dx * vx + dy * vy;
    const double length2 = dx * dx + dy * dy;
    if (dot < 0 || length2 == 0)  // a segment without length is its point
        return static_cast<float>(std::sqrt(vx * vx + vy * vy));
    if (dot > length2) {
        const double wx = p.x() - b.x(), wy = p.y() - b.y();
        return static_cast<float>(std::sqrt(wx * wx + wy * wy));
    }
    return static_cast<float>(std::abs(dy * vx - dx * vy) / std::sqrt(length2));
}

void stroke_appear(Tulo::MemoryImage& image, Tulo::MemoryImage& ceiling, const BrushStroke& stroke)
{
    if (!KOVRA_EXPECT(same_size(image, ceiling)))
        return;
    const std::uint32_t* top = ceiling.GetBits();
    stroke_pixels(image, stroke, raised_under(top, ceiling.GetWidth()));
}

void stroke_disappear(Tulo::MemoryImage& image, const BrushStroke& stroke)
{
    stroke_pixels(image, stroke, lowered);
}

void stroke_appear(lib::ImageFromParts& parts, Tulo::MemoryImage& ceiling, const BrushStroke& stroke)
{
    if (!KOVRA_EXPECT(parts.size() == (math::Point2<int>{ceiling.GetWidth(), ceiling.GetHeight()})))
        return;
    const std::uint32_t* top = ceiling.GetBits();
    stroke_pixels(parts, stroke, raised_under(top, ceiling.GetWidth()));
}

void stroke_disappear(lib::ImageFromParts& parts, const BrushStroke& stroke)
{
    stroke_pixels(parts, stroke, lowered);
}

void stroke_appear(lib::TriangleGrid& mesh, const BrushStroke& stroke)
{
    stroke_mesh(mesh, stroke, [](int alpha, int a) { return alpha < a; });
}

void stroke_disappear(lib::TriangleGrid& mesh, const BrushStroke& stroke)
{
    stroke_mesh(mesh, stroke, [](int alpha, int a) { return alpha > a; });
}

int count_alpha_near(Tulo::MemoryImage& image, const BrushStroke& stroke, int alpha_min)
{
    const std::uint32_t* bits = image.GetBits();
    const int width = image.GetWidth();
    int count = 0;
    visit_near(stroke, width, image.GetHeight(), [&](int x, int y, float) {
        if (alpha_of(bits[static_cast<std::size_t>(y) * width + x]) >= alpha_min)
            ++count;
    });
    return count;
}

}  // namespace kovra::game::gui
