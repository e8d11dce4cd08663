#include "platform/display_software_device.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr HResult d3derr_invalidprimitivetype = make_display_result(736);
constexpr HResult d3derr_scene_in_scene = make_display_result(760);
constexpr HResult d3derr_scene_not_in_scene = make_display_result(761);

int channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

int factor(BlendFactor f, int srcAlpha, int srcChannel)
{
    switch (f) {
    case BlendFactor::zero:
        return 0;
    case BlendFactor::one:
        return 255;
    case BlendFactor::src_alpha:
        return srcAlpha;
    case BlendFactor::inv_src_alpha:
        return 255 - srcAlpha;
    case BlendFactor::src_color:
        return srcChannel;
    }
    return 0;
}

float edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Pixels exactly on an edge belong to the triangle on the edge's top or left side only, so
// triangles sharing an edge never both draw it.
bool top_left(float ax, float ay, float bx, float by)
{
    return (ay == by && bx < ax) || by < ay;
}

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

SurfaceRect SoftwareDirect3DDevice::drawable() const
{
    SurfaceRect area = m_target->rect();
    if (m_viewport_set)
        area = intersect(area, {m_viewport.x, m_viewport.y, m_viewport.x + m_viewport.width, m_viewport.y + m_viewport.height});
    return area;
}

HResult SoftwareDirect3DDevice::clear(std::uint32_t argb)
{
    if (!m_target)
        return dderr_invalidparams;
    const SurfaceRect area = drawable();
    return m_target->fill(&area, m_target->format().from_argb(argb));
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

std::uint32_t SoftwareDirect3DDevice::sample(float u, float v) const
{
    const Surface& t = *m_texture;
    const int w = t.width();
    const int h = t.height();
    auto address = [this](int i, int size) {
        if (m_address == TextureAddress::wrap)
            return ((i % size) + size) % size;
        return std::clamp(i, 0, size - 1);
    };
    if (!m_linear)
        return t.argb(address(static_cast<int>(std::floor(u * static_cast<float>(w))), w),
                      address(static_cast<int>(std::floor(v * static_cast<float>(h))), h));
    const float x = u * static_cast<float>(w) - 0.5f;
    const float y = v * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const std::uint32_t p00 = t.argb(address(x0, w), address(y0, h));
    const std::uint32_t p10 = t.argb(address(x0 + 1, w), address(y0, h));
    const std::uint32_t p01 = t.argb(address(x0, w), address(y0 + 1, h));
    const std::uint32_t p11 = t.argb(address(x0 + 1, w), address(y0 + 1, h));
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const float top = static_cast<float>(channel(p00, shift)) * (1 - fx) + static_cast<float>(channel(p10, shift)) * fx;
        const float bottom = static_cast<float>(channel(p01, shift)) * (1 - fx) + static_cast<float>(channel(p11, shift)) * fx;
        out |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

void SoftwareDirect3DDevice::plot(int x, int y, std::uint32_t src)
{
    const PixelFormat& format = m_target->format();
    if (!m_blend) {
        m_target->set_pixel(x, y, format.from_argb(src));
        return;
    }
    const std::uint32_t dst = format.to_argb(m_target->pixel(x, y));
    const int alpha = channel(src, 24);
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const int s = channel(src, shift);
        const int d = channel(dst, shift);
        const int value = (s * factor(m_source, alpha, s) + d * factor(m_dest, alpha, s) + 127) / 255;
        out |= static_cast<std::uint32_t>(std::min(value, 255)) << shift;
    }
    m_target->set_pixel(x, y, format.from_argb(out));
}

void SoftwareDirect3DDevice::fill_triangle(const TLVertex& a, const TLVertex& b0, const TLVertex& c0)
{
    const TLVertex* b = &b0;
    const TLVertex* c = &c0;
    float area = edge(a.x, a.y, b->x, b->y, c->x, c->y);
    if (area == 0.0f || !std::isfinite(area))
        return;
    if (area < 0.0f) {
        std::swap(b, c);
        area = -area;
    }
    const SurfaceRect bounds = drawable();
    const float minX = std::min({a.x, b->x, c->x});
    const float maxX = std::max({a.x, b->x, c->x});
    const float minY = std::min({a.y, b->y, c->y});
    const float maxY = std::max({a.y, b->y, c->y});
    const int x0 = std::max(bounds.left, static_cast<int>(std::ceil(std::max(minX, -1e6f))));
    const int x1 = std::min(bounds.right - 1, static_cast<int>(std::floor(std::min(maxX, 1e6f))));
    const int y0 = std::max(bounds.top, static_cast<int>(std::ceil(std::max(minY, -1e6f))));
    const int y1 = std::min(bounds.bottom - 1, static_cast<int>(std::floor(std::min(maxY, 1e6f))));
    const bool tlA = top_left(b->x, b->y, c->x, c->y);
    const bool tlB = top_left(c->x, c->y, a.x, a.y);
    const bool tlC = top_left(a.x, a.y, b->x, b->y);
    for (int y = y0; y <= y1; ++y) {
        const auto py = static_cast<float>(y);
        for (int x = x0; x <= x1; ++x) {
            const auto px = static_cast<float>(x);
            const float wa = edge(b->x, b->y, c->x, c->y, px, py);
            const float wb = edge(c->x, c->y, a.x, a.y, px, py);
            const float wc = edge(a.x, a.y, b->x, b->y, px, py);
            if (wa < 0 || wb < 0 || wc < 0 || (wa == 0 && !tlA) || (wb == 0 && !tlB) || (wc == 0 && !tlC))
                continue;
            const float la = wa / area;
            const float lb = wb / area;
            const float lc = wc / area;
            std::uint32_t colour = 0;
            for (int shift : {24, 16, 8, 0}) {
                const float value = la * static_cast<float>(channel(a.diffuse, shift)) + lb * static_cast<float>(channel(b->diffuse, shift))
                                    + lc * static_cast<float>(channel(c->diffuse, shift));
                colour |= static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
            }
            if (m_texture) {
                const std::uint32_t texel = sample(la * a.u + lb * b->u + lc * c->u, la * a.v + lb * b->v + lc * c->v);
                std::uint32_t modulated = 0;
                for (int shift : {24, 16, 8, 0})
                    modulated |= static_cast<std::uint32_t>((channel(texel, shift) * channel(colour, shift) + 127) / 255) << shift;
                colour = modulated;
            }
            plot(x, y, colour);
        }
    }
}

void SoftwareDirect3DDevice::draw_line(const TLVertex& a, const TLVertex& b)
{
    const SurfaceRect bounds = drawable();
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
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
    ++m_draw_calls;
    switch (type) {
    case PrimitiveType::triangle_list:
        for (int i = 0; i + 2 < count; i += 3)
            fill_triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
        break;
    case PrimitiveType::triangle_strip:
        for (int i = 0; i + 2 < count; ++i)
            fill_triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
        break;
    case PrimitiveType::triangle_fan:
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
