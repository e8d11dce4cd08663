/*
 * Keeps the drawing state of a software renderer and turns vertices into pixels of the current
 * target. Setting a texture, blend or filter only stores it; draw_primitive uses the state when it
 * runs, splits the vertices into quads, triangles or lines, and repeats the work for each scissor
 * rectangle. A target has to be set before a scene begins, and drawing is accepted only between
 * begin_scene and end_scene. At the end of a scene the whole target is reported as changed, while
 * clear goes through the surface's own fill and needs no scene.
 */
#include "platform/display_software_device.h"

#include "platform/software_quad.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr HResult d3derr_invalidprimitivetype = make_display_result(736);
constexpr HResult d3derr_scene_in_scene = make_display_result(760);
constexpr HResult d3derr_scene_not_in_scene = make_display_result(761);

}  // namespace

std::shared_ptr<Surface> SoftwareDirect3DDevice::create_texture(int width, int height, int kind)
{
    if (!(m_caps.texture_formats & kind) || texture_bytes_per_texel(kind) == 0 || width <= 0 || height <= 0
        || width > m_caps.max_texture_width || height > m_caps.max_texture_height)
        return nullptr;
    return std::make_shared<Surface>(width, height, texture_pixel_format(kind), 0);
}

HResult SoftwareDirect3DDevice::create_palette(std::uint32_t caps, const PaletteEntry* entries, std::shared_ptr<Palette>& out)
{
    out.reset();
    if (!(caps & palette_8bit) || !entries)
        return dderr_invalidparams;
    out = std::make_shared<Palette>(caps, entries);
    return dd_ok;
}

HResult SoftwareDirect3DDevice::set_render_target(const std::shared_ptr<Surface>& target)
{
    // A refused target leaves the previous one in place. As null is refused, m_target stays set
    // once a call has succeeded, which end_scene relies on.
    if (!target)
        return dderr_invalidparams;
    if (target->is_lost())
        return dderr_surfacelost;
    m_target = target;
    return dd_ok;
}

HResult SoftwareDirect3DDevice::set_viewport(const Viewport& viewport)
{
    m_viewport = viewport;
    m_viewport_set = true;
    return dd_ok;
}

// Needs a target, since it is read without a test. On a 640 by 480 target a viewport at x 600 and
// 100 wide leaves columns 600 to 639.
SurfaceRect SoftwareDirect3DDevice::drawable() const
{
    SurfaceRect area = m_target->rect();
    if (m_viewport_set)
        area = intersect(area, {m_viewport.x, m_viewport.y, m_viewport.x + m_viewport.width, m_viewport.y + m_viewport.height});
    return area;
}

HResult SoftwareDirect3DDevice::set_scissor(const std::vector<SurfaceRect>& rects)
{
    m_scissor = rects;
    return dd_ok;
}

// An empty list means no scissor rather than nothing to draw. m_scissor_now carries the rectangle
// to the drawing code and is reset at the end, so a later draw without a scissor is not cut by the
// last one. Where rectangles overlap, the shared pixels are drawn twice, which shows when
// blending.
template <class Draw>
void SoftwareDirect3DDevice::for_each_scissor(Draw draw)
{
    if (m_scissor.empty()) {
        draw();
        return;
    }
    for (const SurfaceRect& rect : m_scissor) {
        m_scissor_now = rect;
        draw();
    }
    m_scissor_now.reset();
}

HResult SoftwareDirect3DDevice::clear(std::uint32_t argb)
{
    if (!m_target)
        return dderr_invalidparams;
    HResult result = dd_ok;
    for_each_scissor([&] {
        SurfaceRect area = drawable();
        if (m_scissor_now)
            area = intersect(area, *m_scissor_now);
        if (area.width() > 0 && area.height() > 0 && failed(m_target->fill(&area, m_target->format().from_argb(argb))))
            result = dderr_generic;
    });
    return result;
}

HResult SoftwareDirect3DDevice::begin_scene()
{
    if (m_in_scene)
        return d3derr_scene_in_scene;
    if (!m_target)
        return dderr_invalidparams;
    m_in_scene = true;
    return dd_ok;
}

HResult SoftwareDirect3DDevice::end_scene()
{
    if (!m_in_scene)
        return d3derr_scene_not_in_scene;
    m_in_scene = false;
    // set_pixel does not call the listener, so the whole target is reported here once the scene is
    // complete.
    m_target->changed_by_renderer(m_target->rect());
    return dd_ok;
}

HResult SoftwareDirect3DDevice::set_blend(bool enabled, BlendFactor source, BlendFactor dest)
{
    m_blend = enabled;
    m_source = source;
    m_dest = dest;
    return dd_ok;
}

HResult SoftwareDirect3DDevice::set_linear_filter(bool linear)
{
    m_linear = linear;
    return dd_ok;
}

HResult SoftwareDirect3DDevice::set_texture_address(TextureAddress address)
{
    m_address = address;
    return dd_ok;
}

HResult SoftwareDirect3DDevice::set_texture(const std::shared_ptr<Surface>& texture)
{
    m_texture = texture;
    return dd_ok;
}

void SoftwareDirect3DDevice::plot(int x, int y, std::uint32_t src)
{
    const PixelFormat& format = m_target->format();
    if (m_blend)
        src = blend_argb(m_source, m_dest, src, format.to_argb(m_target->pixel(x, y)));
    m_target->set_pixel(x, y, format.from_argb(src));
}

// The state holds plain pointers to the target and texture, so it is built afresh for each
// triangle or quad and not kept.
TriangleState SoftwareDirect3DDevice::triangle_state() const
{
    TriangleState state;
    state.target = m_target.get();
    state.bounds = drawable();
    state.scissor = m_scissor_now;
    state.texture = m_texture.get();
    state.blend = m_blend;
    state.source = m_source;
    state.dest = m_dest;
    state.linear = m_linear;
    state.address = m_address;
    return state;
}

void SoftwareDirect3DDevice::fill_triangle(const TLVertex& a, const TLVertex& b, const TLVertex& c)
{
    fill_software_triangle(triangle_state(), a, b, c);
}

bool SoftwareDirect3DDevice::fill_quad(const TLVertex& a, const TLVertex& b, const TLVertex& c, const TLVertex& d)
{
    const TLVertex corners[4] = {a, b, c, d};
    return fill_software_quad(triangle_state(), corners);
}

void SoftwareDirect3DDevice::draw_line(const TLVertex& a, const TLVertex& b)
{
    // Each point is tested on its own, so a scissor only leaves points out.
    const SurfaceRect bounds = m_scissor_now ? intersect(drawable(), *m_scissor_now) : drawable();
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // One step for each pixel along the longer axis. From (10, 10) to (14, 12) there are 4 steps,
    // giving (10, 10), (11, 11), (12, 11) and (13, 12), as lround takes halves away from zero. A
    // line of no length has 0 steps, so the division below is never reached.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    for (int i = 0; i < steps; ++i) {  // the last point belongs to the next segment
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::lround(a.x + dx * t));
        const int y = static_cast<int>(std::lround(a.y + dy * t));
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
            plot(x, y, a.diffuse);
    }
}

HResult SoftwareDirect3DDevice::draw_primitive(PrimitiveType type, const TLVertex* vertices, int count)
{
    if (!m_in_scene || !m_target)
        return d3derr_scene_not_in_scene;
    if (count < 0 || (count > 0 && !vertices))
        return dderr_invalidparams;
    // Counts calls, not passes: three scissor rectangles still add one.
    ++m_draw_calls;
    HResult result = dd_ok;
    for_each_scissor([&] { result = draw_unscissored(type, vertices, count); });
    return result;
}

HResult SoftwareDirect3DDevice::draw_unscissored(PrimitiveType type, const TLVertex* vertices, int count)
{
    switch (type) {
    case PrimitiveType::triangle_list:
        for (int i = 0; i + 2 < count; i += 3)
            fill_triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
        break;
    // A strip zigzags, so walking round the rectangle takes its corners in the order 0, 1, 3, 2.
    // If fill_quad declines, the strip is drawn as triangles.
    case PrimitiveType::triangle_strip:
        // An unrotated rectangle (a blit, a filled rectangle) is drawn like a blit.
        if (count == 4 && fill_quad(vertices[0], vertices[1], vertices[3], vertices[2]))
            break;
        for (int i = 0; i + 2 < count; ++i)
            fill_triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
        break;
    case PrimitiveType::triangle_fan:
        if (count == 4 && fill_quad(vertices[0], vertices[1], vertices[2], vertices[3]))
            break;
        // Each triangle shares vertex 0: 5 vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (int i = 1; i + 1 < count; ++i)
            fill_triangle(vertices[0], vertices[i], vertices[i + 1]);
        break;
    case PrimitiveType::line_strip:
        for (int i = 0; i + 1 < count; ++i)
            draw_line(vertices[i], vertices[i + 1]);
        break;
    default:
        return d3derr_invalidprimitivetype;
    }
    return dd_ok;
}

}  // namespace platform
