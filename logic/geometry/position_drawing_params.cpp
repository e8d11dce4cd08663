/*
 * Refits the drawing quad when an image's size, angle or scale changes, and stores all parameters
 * as a versioned record. The setters turn a change into ratios between the boxes around the turned
 * image; rescale makes two sets of margins about the anchor from them, and reframe moves the
 * corners from the first to the second. The refit reads the stored size, angle and pivot as the
 * old state, so the setters store new values only after it. write and read must keep the same
 * field order.
 */
#include "logic/geometry/position_drawing_params.h"

#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/math/vector2.h"
#include "base/log/report.h"
#include "logic/geometry/drawing_quad.h"

#include <cmath>

namespace kovra::game::logic {

namespace {

LogChannel drawing_params_log("Logic.DrawingParams", LogChannel::info_flag);

using math::Point2f;
using math::Vector2f;

std::array<Point2f, 4> corners_around(Point2f size, Point2f pivot)
{
    // With y pointing down, a 100 x 40 image with pivot (0.25, 0.5) runs from -25 to 75 across and
    // from -20 to 20 down.
    const float w = size.x(), h = size.y(), px = pivot.x(), py = pivot.y();
    return {Point2f{-px * w, -py * h}, Point2f{(1 - px) * w, -py * h}, Point2f{(1 - px) * w, (1 - py) * h},
            Point2f{-px * w, (1 - py) * h}};
}

float distance(Point2f a, Point2f b)
{
    return std::sqrt((b - a).length_squared());
}

// Width and height of the box around a w x h rectangle turned by the angle of (s, c).
float enclosing_width(Point2f size, float s, float c)
{
    // The absolute values keep the box positive in every quadrant: 100 x 50 at a quarter turn (s =
    // 1, c = 0) is 50 wide.
    return std::fabs(size.x() * c) + std::fabs(size.y() * s);
}
float enclosing_height(Point2f size, float s, float c)
{
    return std::fabs(size.x() * s) + std::fabs(size.y() * c);
}

bool is_finite(Margins m)
{
    return std::isfinite(m.left) && std::isfinite(m.right) && std::isfinite(m.top) && std::isfinite(m.bottom);
}

bool is_finite(const std::array<Point2f, 4>& quad)
{
    for (Point2f p : quad)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    return true;
}

Margins margins_of(Point2f p)
{
    // Left and right add up to 1, as do top and bottom, which makes the current frame the unit
    // that reframe works in.
    return {p.x(), 1 - p.x(), p.y(), 1 - p.y()};
}

void write_point(io::OStream& out, Point2f p)
{
    io::write_pod<4>(out, p.x());
    io::write_pod<4>(out, p.y());
}

void read_point(io::IStream& in, Point2f& p)
{
    float x = p.x(), y = p.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    p = {x, y};
}

}  // namespace

PositionDrawingParams::PositionDrawingParams() : corners(corners_around(default_size, default_pivot)) {}

Point2f& PositionDrawingParams::corner(int i)
{
    return corners[KOVRA_EXPECT(i >= 0 && i < 4) ? i : 0];
}

Point2f PositionDrawingParams::corner(int i) const
{
    return corners[KOVRA_EXPECT(i >= 0 && i < 4) ? i : 0];
}

Point2f rotated_pivot(Point2f size, float angle, Point2f pivot)
{
    if (angle == 0.0f)
        return pivot;
    const float w = size.x(), h = size.y();
    const float dx = (pivot.x() - 0.5f) * w;
    const float dy = (pivot.y() - 0.5f) * h;
    // atan2 takes dx first, so the angle counts from the y axis, and sine gives x and cosine y.
    // For 100 x 50 with pivot (0, 0), a quarter turn moves the offset (-50, -25) to (-25, 50) in a
    // 50 x 100 box, which is the fractions (0, 1).
    const float turned = std::atan2(dx, dy) + angle;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float s = std::sin(angle), c = std::cos(angle);
    return {0.5f + r * std::sin(turned) / enclosing_width(size, s, c),
            0.5f + r * std::cos(turned) / enclosing_height(size, s, c)};
}

bool edges_long_enough(const std::array<Point2f, 4>& quad)
{
    // The lengths stay squared, 0.25 being 0.5 squared. A NaN length would pass this comparison,
    // so reframe tests is_finite first.
    for (int i = 0; i < 4; ++i)
        if ((quad[(i + 1) % 4] - quad[i]).length_squared() < 0.25f)
            return false;
    return true;
}

bool PositionDrawingParams::is_rectangle() const
{
    const auto& c = corners;
    return std::fabs(distance(c[0], c[1]) - distance(c[2], c[3])) < 0.1f
        && std::fabs(distance(c[0], c[3]) - distance(c[1], c[2])) < 0.1f
        && std::fabs(distance(c[0], c[2]) - distance(c[1], c[3])) < 0.1f;
}

bool PositionDrawingParams::rescale(float sx, float sy, Point2f q)
{
    const Margins from = margins_of(rotated_pivot(size, angle, pivot));
    // Doubling the scale around a centred pivot asks for margins of 1 on all sides where the
    // current ones are 0.5.
    const Margins to{q.x() * sx, (1 - q.x()) * sx, q.y() * sy, (1 - q.y()) * sy};
    return reframe(from, to);
}

bool PositionDrawingParams::reframe(Margins from, Margins to)
{
    // A zero size or scale (a damaged record, an image without pixels) gives infinite factors:
    // no refit then, rather than corners lost to infinities or an endless extension.
    if (!is_finite(from) || !is_finite(to))
        return false;
    std::array<Point2f, 4> fitted;
    if (is_rectangle()) {
        // e and f span the whole quad, so a margin difference is a fraction of them. Going from
        // 0.5 to 1 on all sides of an upright 128 x 128 quad moves its corners out by 64 in x and
        // in y.
        const Vector2f e = corners[1] - corners[0];
        const Vector2f f = corners[2] - corners[1];
        const float dl = to.left - from.left, dr = to.right - from.right;
        const float dt = to.top - from.top, db = to.bottom - from.bottom;
        fitted = {corners[0] - e * dl - f * dt, corners[1] + e * dr - f * dt, corners[2] + e * dr + f * db,
                  corners[3] - e * dl + f * db};
    } else {
        // Grow a copy in perspective until the target frame lies inside it, then take the
        // target's corners from the grown quad.
        PositionDrawingParams grown = *this;
        // k is the size of the grown quad in units of the original frame. An extend adds one such
        // size on each side and so triples it: the margins gain 1, then 3, then 9.
        float k = 1;
        while (!(to.left <= from.left && to.right <= from.right && to.top <= from.top && to.bottom <= from.bottom)) {
            if (!extend(grown))
                return false;
            from.left += k;
            from.right += k;
            from.top += k;
            from.bottom += k;
            k *= 3;
        }
        const float wf = from.left + from.right;
        const float hf = from.top + from.bottom;
        // Going from margins of 0.5 to 1 takes one extend: from.left is then 1.5 and wf is 3, so
        // ul is 0.5 / 3 = 1/6 and ur is 5/6 of the grown quad.
        const float ul = (from.left - to.left) / wf;
        const float ur = 1 - (from.right - to.right) / wf;
        const float vt = (from.top - to.top) / hf;
        const float vb = 1 - (from.bottom - to.bottom) / hf;
        fitted = {quad_point(grown.corners, {ul, vt}), quad_point(grown.corners, {ur, vt}),
                  quad_point(grown.corners, {ur, vb}), quad_point(grown.corners, {ul, vb})};
    }
    if (!is_finite(fitted) || !edges_long_enough(fitted))
        return false;
    corners = fitted;
    return true;
}

void PositionDrawingParams::set_size(Point2f new_size, Point2f new_pivot)
{
    size_set = true;
    if (new_size == size && new_pivot == pivot)
        return;
    const float s = std::sin(angle), c = std::cos(angle);
    const float sx = enclosing_width(new_size, s, c) / enclosing_width(size, s, c);
    const float sy = enclosing_height(new_size, s, c) / enclosing_height(size, s, c);
    // Both attempts need the old size and pivot, so these are stored below. The second keeps the
    // ratio at 1 and moves only the anchor.
    if (!rescale(sx, sy, rotated_pivot(new_size, angle, new_pivot)))
        (void)rescale(1, 1, rotated_pivot(size, angle, new_pivot));
    size = new_size;
    pivot = new_pivot;
}

bool PositionDrawingParams::set_angle(float new_angle)
{
    if (new_angle == angle)
        return true;
    const float s0 = std::sin(angle), c0 = std::cos(angle);
    const float s1 = std::sin(new_angle), c1 = std::cos(new_angle);
    const float w = size.x(), h = size.y();
    // For 100 x 50 going from angle 0 to a quarter turn, the box becomes 50 x 100, so rx is 0.5
    // and ry is 2.
    const float rx = (std::fabs(c1 * w) + std::fabs(s1 * h)) / (std::fabs(c0 * w) + std::fabs(s0 * h));
    const float ry = (std::fabs(c1 * h) + std::fabs(s1 * w)) / (std::fabs(c0 * h) + std::fabs(s0 * w));
    if (!rescale(rx, ry, rotated_pivot(size, angle, pivot)))
        return false;
    angle = new_angle;
    return true;
}

bool PositionDrawingParams::set_scale(float new_scale)
{
    if (new_scale == scale)
        return true;
    drawing_params_log << "set_scale(" << new_scale << ")" << std::endl;
    // An old scale of 0 makes the factor infinite, which reframe refuses as not finite. A new
    // scale of 0 draws the corners together, and the edge length test refuses that.
    const float factor = new_scale / scale;
    if (!rescale(factor, factor, rotated_pivot(size, angle, pivot)))
        return false;
    scale = new_scale;
    return true;
}

void PositionDrawingParams::write(io::OStream& out) const
{
    // The fields add up to record_size: 1 + 28 + 1 + 12 + 32 + 16 + 2 + 12 + 1 = 105 bytes.
    io::write_pod<1>(out, current_version);
    for (float value : {brightness, contrast, saturation, hue, alpha, angle, scale})
        io::write_pod<4>(out, value);
    io::write_pod<1>(out, tint);
    for (std::int32_t component : tint_color)
        io::write_pod<4>(out, component);
    for (Point2f corner : corners)
        write_point(out, corner);
    write_point(out, size);
    write_point(out, pivot);
    io::write_pod<1>(out, flip_horizontal);
    io::write_pod<1>(out, flip_vertical);
    for (float value : extra_params)
        io::write_pod<4>(out, value);
    io::write_pod<1>(out, size_set);
}

void PositionDrawingParams::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    for (float* value : {&brightness, &contrast, &saturation, &hue, &alpha, &angle, &scale})
        io::read_pod<4>(in, *value);
    io::read_pod<1>(in, tint);
    for (std::int32_t& component : tint_color)
        io::read_pod<4>(in, component);
    for (Point2f& corner : corners)
        read_point(in, corner);
    if (version >= 4) {
        read_point(in, size);
        read_point(in, pivot);
    } else {
        // A record below version 4 carries no size, so later refits measure its corners against
        // the centred 128 x 128 default.
        size = default_size;
        pivot = default_pivot;
    }
    if (version >= 5) {
        io::read_pod<1>(in, flip_horizontal);
        io::read_pod<1>(in, flip_vertical);
    } else {
        flip_horizontal = false;
        flip_vertical = false;
    }
    if (version >= 6)
        for (float& value : extra_params)
            io::read_pod<4>(in, value);
    if (version >= 7)
        io::read_pod<1>(in, size_set);
    else
        size_set = true;
}

}  // namespace kovra::game::logic
