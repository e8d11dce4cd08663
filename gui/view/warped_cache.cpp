/*
 * Renders a warped still picture into an image of its own. warp_still_image derives the total
 * quad, has it divided when it is not a rectangle, and passes the pieces on to
 * draw_quads_in_cache. There each corner's pixel is paired with a texel turned about the texture's
 * centre, and the resulting triangles are clipped and gathered in one accumulator before the image
 * is stored. Pixels are counted from the smallest corner coordinates, and texels are fractions in
 * which 0 to 1 spans the texture.
 */
#include "gui/view/warped_cache.h"

#include "base/math/line2.h"
#include "base/math/vector2.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/memory_image.h"
#include "gui/view/obj_drawer_log.h"
#include "logic/geometry/drawing_quad.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui::obj_drawer {

namespace {

using math::Point2;

// A half-plane of texel space: T is inside when n . (T - p) >= 0.
struct Boundary {
    Point2<float> p;
    Point2<float> n;
};
// In order: v >= 0, u >= 0, v <= 1, u <= 1. The third, for example, is (0, -1) . (T - (1, 1)) = 1
// - v >= 0.
constexpr Boundary texture_sides[4] = {
    {{0, 0}, {0, 1}}, {{0, 0}, {1, 0}}, {{1, 1}, {0, -1}}, {{1, 1}, {-1, 0}}};

float dot(math::Vector2<float> a, math::Vector2<float> b)
{
    return a.x() * b.x() + a.y() * b.y();
}

bool inside(const PixelTexel& v, const Boundary& b)
{
    // A point exactly on the side counts as inside.
    return dot(math::to_vector(b.n), v.texel - b.p) >= 0.0f;
}

// Vertices closer than this in pixels or in texels count as one.
bool differ(const PixelTexel& a, const PixelTexel& b)
{
    // Both limits are squared: a tenth of a pixel and about 0.001 of the texture's side.
    return (a.pixel - b.pixel).length_squared() >= 0.01f && (a.texel - b.texel).length_squared() >= 1.0000001e-6f;
}

// Finds where edge a-b crosses the side's line and interpolates the pixel by the same share. With
// texels (-0.5, 0.5) and (0.5, 0.5) and pixels (0, 0) and (100, 0), the side u = 0 is met at texel
// (0, 0.5) and pixel (50, 0).
bool meet(const PixelTexel& a, const PixelTexel& b, const Boundary& boundary, PixelTexel& out)
{
    const math::Vector2<float> d = b.texel - a.texel;
    const math::Line2<float> edge(a.texel, d);
    const math::Line2<float> side(boundary.p, {boundary.n.y(), -boundary.n.x()});
    Point2<float> crossing;
    if (!math::intersect_lines(edge, side, crossing))
        return false;
    const float along = dot(crossing - a.texel, d);
    const float length_squared = d.length_squared();
    // along runs from 0 at a to length_squared at b. The small tolerance keeps a crossing that
    // falls on an end vertex from being lost to rounding.
    if (along < -1e-6f || along > length_squared + 1e-6f)
        return false;
    out.texel = crossing;
    // An edge with almost no texel length has no usable share to divide out, so the middle of its
    // pixels is taken.
    if (length_squared > 1e-6f)
        out.pixel = a.pixel + (b.pixel - a.pixel) * (along / length_squared);
    else
        out.pixel = a.pixel + (b.pixel - a.pixel) * 0.5f;
    return true;
}

// Walks the edges in order, keeping inside vertices and adding crossings. One vertex outside
// leaves four vertices and so two triangles; two outside leave one triangle.
void clip_stage(const PixelTexelTriangle& triangle, const Boundary& boundary, std::vector<PixelTexelTriangle>& out)
{
    // A triangle and one half-plane give at most four distinct vertices.
    std::array<PixelTexel, 8> list;
    std::size_t count = 0;
    // A vertex lying on the side turns up both as a vertex and as a crossing; skipping neighbours
    // that match stores it once.
    const auto append = [&](const PixelTexel& v) {
        if (count == 0 || differ(list[count - 1], v))
            list[count++] = v;
    };
    for (int i = 0; i < 3; ++i) {
        const PixelTexel& v = triangle[i];
        if (inside(v, boundary))
            append(v);
        PixelTexel m;
        if (meet(v, triangle[(i + 1) % 3], boundary, m))
            append(m);
    }
    // The outline is closed, so its last vertices may also repeat the first.
    while (count > 1 && !differ(list[count - 1], list[0]))
        --count;
    for (std::size_t i = 2; i < count; ++i)
        out.push_back({list[0], list[i - 1], list[i]});
}

}  // namespace

// Texture coordinates outside 0 to 1 stand for the trimmed border. A full frame 100 wide with a
// rectangle 50 wide at offset 20 gets u from -0.4 to 1.6. The rectangle's sides are divisors and
// must not be zero.
Quad make_quad_total(const logic::PositionDrawingParams& params, FrameRecord frame, Point2<float> dimensions)
{
    const float sw = static_cast<float>(frame.rect.width());
    const float sh = static_cast<float>(frame.rect.height());
    const float u_left = -static_cast<float>(frame.offset.x()) / sw;
    const float u_right = u_left + dimensions.x() / sw;
    const float v_top = -static_cast<float>(frame.offset.y()) / sh;
    const float v_bottom = v_top + dimensions.y() / sh;
    // Corners run top left, top right, bottom right, bottom left in the frame; texture_box checks
    // for this pairing.
    const float us[4] = {u_left, u_right, u_right, u_left};
    const float vs[4] = {v_top, v_top, v_bottom, v_bottom};
    Quad quad;
    for (int i = 0; i < 4; ++i)
        quad.v[i] = {params.corners[i].x(), params.corners[i].y(), us[i], vs[i]};
    return quad;
}

TextureBox texture_box(const Quad& quad_total, float angle, float w, float h)
{
    const auto& v = quad_total.v;
    if (!(v[0].u == v[3].u && v[1].u == v[2].u))
        report_expectation("quad_total.v[0].u == quad_total.v[3].u && quad_total.v[1].u == quad_total.v[2].u");
    if (!(v[0].v == v[1].v && v[2].v == v[3].v))
        report_expectation("quad_total.v[0].v == quad_total.v[1].v && quad_total.v[2].v == quad_total.v[3].v");
    float min_u = v[0].u, max_u = v[0].u, min_v = v[0].v, max_v = v[0].v;
    for (const QuadVertex& vertex : v) {
        min_u = std::min(min_u, vertex.u), max_u = std::max(max_u, vertex.u);
        min_v = std::min(min_v, vertex.v), max_v = std::max(max_v, vertex.v);
    }
    const float c = std::cos(angle), s = std::sin(angle);
    // The last two are the sides of the box around the turned texture: 100 by 50 at a quarter turn
    // gives 50 by 100.
    return {angle, (min_u + max_u) * 0.5f, (min_v + max_v) * 0.5f, w, h,
            std::fabs(w * c) + std::fabs(h * s), std::fabs(h * c) + std::fabs(w * s)};
}

Point2<float> rotate_texture_point(const TextureBox& box, Point2<float> uv)
{
    if (box.angle == 0.0f)
        return uv;
    // Offsets are scaled to pixels before turning, since fractions of unequal sides would skew the
    // angle.
    const float dx = (uv.x() - box.cu) * box.turned_w;
    const float dy = (uv.y() - box.cv) * box.turned_h;
    const float r = std::sqrt(dx * dx + dy * dy);
    // phi is measured from the v axis, hence sine for u and cosine for v. For a 100 by 50 texture
    // at a quarter turn, centred on 0.5, the point (1, 0.5) becomes (0.5, 1).
    const float phi = std::atan2(dx, dy);
    return {box.cu + r * std::sin(phi - box.angle) / box.w, box.cv + r * std::cos(phi - box.angle) / box.h};
}

std::vector<PixelTexelTriangle> clip_to_texture(const PixelTexelTriangle& triangle)
{
    // Each side clips what the previous one left, so the result is empty when the triangle lies
    // wholly outside the texture.
    std::vector<PixelTexelTriangle> triangles{triangle};
    std::vector<PixelTexelTriangle> next;
    for (const Boundary& boundary : texture_sides) {
        next.clear();
        for (const PixelTexelTriangle& t : triangles)
            clip_stage(t, boundary, next);
        triangles.swap(next);
    }
    return triangles;
}

WarpedCache draw_quads_in_cache(const std::string& presentation_name, const QuadList& quads, const Quad& quad_total,
                                const logic::PositionDrawingParams& params, Point2<float> dimensions,
                                Point2<float> junction, Tulo::MemoryImage& image_orig)
{
    const ProfileScope scope("ObjDrawer::draw_quads_in_cache()");
    obj_drawer_log << "ObjDrawer::draw_quads_in_cache(): presentation_id = " << presentation_name << std::endl;

    WarpedCache cache;
    cache.image = std::make_shared<Tulo::MemoryImage>();
    float min_x = params.corners[0].x(), max_x = min_x, min_y = params.corners[0].y(), max_y = min_y;
    for (const Point2<float>& corner : params.corners) {
        min_x = std::min(min_x, corner.x()), max_x = std::max(max_x, corner.x());
        min_y = std::min(min_y, corner.y()), max_y = std::max(max_y, corner.y());
    }
    const float span_x = max_x - min_x, span_y = max_y - min_y;
    const bool finite_corners = std::all_of(params.corners.begin(), params.corners.end(), [](Point2<float> c) {
        return std::isfinite(c.x()) && std::isfinite(c.y());
    });
    // Corners from damaged level data must not make a huge (or undefined) image.
    if (!finite_corners || !(span_x < max_cache_side && span_y < max_cache_side)) {
        // The caller still gets a valid image, a single transparent pixel, but no shift is
        // computed.
        report_expectation("image_size(image_cache) <= max_cache_side");
        cache.image->SetSize(1, 1);
        cache.image->ClearToTransparent();
        return cache;
    }
    // The casts must follow the limit check, because converting NaN or an oversized float to int
    // is undefined. Adding one covers the partial last pixel: a span of 99.6 gives 100 pixels.
    cache.image->SetSize(static_cast<int>(span_x) + 1, static_cast<int>(span_y) + 1);
    cache.image->ClearToTransparent();

    // The junction is passed on as a share of the full frame; the size test avoids dividing by
    // zero.
    const Point2<float> fraction = dimensions.x() > 0.0f && dimensions.y() > 0.0f
                                       ? Point2<float>(junction.x() / dimensions.x(), junction.y() / dimensions.y())
                                       : Point2<float>();
    const Point2<float> q = logic::image_point(params, fraction, dimensions.x(), dimensions.y());
    cache.shift = {q.x() - min_x, q.y() - min_y};

    const float w = static_cast<float>(image_orig.GetWidth());
    const float h = static_cast<float>(image_orig.GetHeight());
    // Returning here also keeps rotate_texture_point from dividing by a zero side.
    if (w <= 0.0f || h <= 0.0f)
        return cache;  // nothing to sample
    // One box from the total quad serves all pieces, so neighbouring quads turn about the same
    // centre and agree at shared corners.
    const TextureBox box = texture_box(quad_total, params.angle, w, h);
    CoverageAccumulator accumulator(*cache.image);
    for (const auto& [key, quad] : quads) {
        std::array<PixelTexel, 4> v;
        for (int i = 0; i < 4; ++i) {
            v[i].texel = rotate_texture_point(box, {quad.v[i].u, quad.v[i].v});
            v[i].pixel = {quad.v[i].x - min_x, quad.v[i].y - min_y};
        }
        // Both triangles share the diagonal between corners 1 and 3.
        for (const PixelTexelTriangle& triangle : {PixelTexelTriangle{v[0], v[1], v[3]}, PixelTexelTriangle{v[2], v[1], v[3]}})
            for (const PixelTexelTriangle& piece : clip_to_texture(triangle))
                accumulator.add_triangle(image_orig, piece);
    }
    // Storing waits until all quads are in, since neighbouring pieces can share a pixel.
    accumulator.store(*cache.image);
    return cache;
}

WarpedCache warp_still_image(const std::string& presentation_name, const logic::PositionDrawingParams& params,
                             FrameRecord frame, Point2<float> dimensions, Point2<float> junction,
                             Tulo::MemoryImage& image_orig)
{
    const Quad quad_total = make_quad_total(params, frame, dimensions);
    QuadDivision division(quad_total, params);
    // Two triangles interpolate texels linearly, which would kink a deformed picture along the
    // diagonal; smaller quads reduce that.
    if (!params.is_rectangle())
        division.divide_quads();
    return draw_quads_in_cache(presentation_name, division.quads(), quad_total, params, dimensions, junction,
                               image_orig);
}

}  // namespace kovra::game::gui::obj_drawer
