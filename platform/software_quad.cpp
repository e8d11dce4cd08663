#include "platform/software_quad.h"

#include "platform/software_shading.h"
#include "platform/vector_clones.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace platform {

namespace {

// The pixel centres covered between two parallel edges at a and b (either order), limited to
// [lo, hi]. The fill rule gives pixels on an edge to the shape whose top or left edge it is: a
// rectangle keeps those on its left and top edges, not those on its right and bottom, as its two
// triangles do.
bool quad_pixel_range(float a, float b, int lo, int hi, int& first, int& last)
{
    const double from = std::max<double>(std::min(a, b), -1e6);
    const double to = std::min<double>(std::max(a, b), 1e6);
    first = std::max(lo, static_cast<int>(std::ceil(from)));
    last = std::min(hi, static_cast<int>(std::ceil(to)) - 1);
    return first <= last;
}

// The texture coordinate at pixel centre p of a side running from (pa, ta) to (pb, tb).
float quad_coordinate(float pa, float ta, float pb, float tb, int p)
{
    return static_cast<float>(static_cast<double>(ta) +
                              (static_cast<double>(p) - pa) * (static_cast<double>(tb) - ta) / (static_cast<double>(pb) - pa));
}

// Where along one axis a filtered sample falls: the texel before (address) and after, and the
// weight of the one after.
struct QuadTap {
    int before = 0;
    int after = 0;
    float weight = 0.0f;
};

int quad_address(int i, int size, bool wrap)
{
    return wrap ? shading::wrap_index(i, size) : std::clamp(i, 0, size - 1);
}

QuadTap quad_tap(float t, float size, int count, bool wrap)
{
    const float x = t * size - 0.5f;
    const int left = shading::floor_index(x);
    return {quad_address(left, count, wrap), quad_address(left + 1, count, wrap), x - static_cast<float>(left)};
}

// The row's filtered texels from the two texel rows above and below, the columns' taps and the
// row's weight.
KOVRA_VECTOR_CLONES
void quad_bilinear_row(const std::uint32_t* __restrict top, const std::uint32_t* __restrict bottom, const int* __restrict before,
                       const int* __restrict after, const float* __restrict fx, float fy, int count, std::uint32_t* __restrict out)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p00 = top[before[i]], p10 = top[after[i]], p01 = bottom[before[i]], p11 = bottom[after[i]];
        // Four equal texels (a flat stretch) mix to themselves; the mix is skipped for them.
        out[i] = (p00 == p10 && p00 == p01 && p00 == p11) ? p00 : shading::bilinear_mix(p00, p10, p01, p11, fx[i], fy);
    }
}

// Rows of a texture read as ARGB: a plain 32-bit row with alpha as it is, other rows converted
// into a buffer, the columns first to last of a row at a time.
class QuadTexelRows {
public:
    QuadTexelRows(Surface& t, int first, int last)
        : m_texture(t), m_palette(t.palette().get()), m_plain(shading::is_plain_32(t.format())),
          m_opaque(t.format().alpha_mask ? 0u : 0xFF000000u), m_first(first), m_last(last)
    {
        if (!m_palette && !m_plain)
            m_conversion.emplace(t.format(), PixelFormat::argb8888());
    }
    // The row's texels, indexed by column.
    const std::uint32_t* row(int y, std::vector<std::uint32_t>& buffer) const
    {
        const std::uint8_t* bits = m_texture.bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_texture.pitch());
        if (m_plain && m_opaque == 0 && !m_palette)
            return reinterpret_cast<const std::uint32_t*>(bits);
        buffer.resize(static_cast<std::size_t>(m_texture.width()));
        std::uint32_t* out = buffer.data();
        if (m_palette) {
            for (int x = m_first; x <= m_last; ++x)
                out[x] = m_palette->argb(bits[x]);
        } else if (m_plain) {
            for (int x = m_first; x <= m_last; ++x)
                out[x] = load_pixel_bytes(bits + static_cast<std::size_t>(x) * 4, 4) | m_opaque;
        } else {
            const int bytes = m_texture.format().bytes_per_pixel();
            m_conversion->convert_row(bits + static_cast<std::size_t>(m_first) * static_cast<std::size_t>(bytes), bytes,
                                      reinterpret_cast<std::uint8_t*>(out + m_first), 4, m_last - m_first + 1);
        }
        return out;
    }

private:
    Surface& m_texture;
    const Palette* m_palette;
    bool m_plain;
    std::uint32_t m_opaque;
    int m_first, m_last;
    std::optional<PixelConversion> m_conversion;
};

}  // namespace

bool fill_software_quad(const TriangleState& state, const TLVertex (&c)[4])
{
    // Sides alternate between vertical and horizontal, starting with either.
    const bool vertical_first = c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
    const bool horizontal_first = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
    if (!vertical_first && !horizontal_first)
        return false;
    // Corners sharing an x share their u, corners sharing a y their v.
    const TLVertex& a = c[0];
    const TLVertex& b = c[2];  // the opposite corner
    const TLVertex& same_x = vertical_first ? c[1] : c[3];
    const TLVertex& same_y = vertical_first ? c[3] : c[1];
    if (same_x.u != a.u || same_y.u != b.u || same_y.v != a.v || same_x.v != b.v)
        return false;
    if (c[1].diffuse != a.diffuse || c[2].diffuse != a.diffuse || c[3].diffuse != a.diffuse)
        return false;
    for (const TLVertex& v : c)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v))
            return false;

    const SurfaceRect& bounds = state.bounds;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (a.x == b.x || a.y == b.y || !quad_pixel_range(a.x, b.x, bounds.left, bounds.right - 1, x0, x1) ||
        !quad_pixel_range(a.y, b.y, bounds.top, bounds.bottom - 1, y0, y1))
        return true;  // nothing covered

    Surface& target = *state.target;
    const PixelFormat& format = target.format();
    const int bytes = format.bytes_per_pixel();
    const shading::SpanWriter write = shading::span_writer(state.blend, state.source, state.dest);
    const shading::RowWriter row_base{nullptr, format, shading::is_plain_32(format), format.alpha_mask ? 0u : 0xFF000000u,
                                      format.alpha_mask ? 0xFFFFFFFFu : 0x00FFFFFFu};
    // Only the scissor's part is worked out and written: a pixel's value depends on its own
    // column and row alone, so a scissored fill writes what the whole one would.
    const SurfaceRect written = state.scissor ? intersect(*state.scissor, bounds) : bounds;
    const int wx0 = std::max(x0, written.left), wx1 = std::min(x1, written.right - 1);
    const int wy0 = std::max(y0, written.top), wy1 = std::min(y1, written.bottom - 1);
    if (wx0 > wx1 || wy0 > wy1)
        return true;
    const int written_count = wx1 - wx0 + 1;
    const auto target_row = [&](int y) {
        shading::RowWriter w = row_base;
        w.row = target.bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch()) +
                static_cast<std::size_t>(wx0) * static_cast<std::size_t>(bytes);
        return w;
    };
    const std::uint32_t colour = a.diffuse;
    Surface* texture = state.texture;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        // Untextured: the one colour; a texture without texels reads as transparent black.
        const shading::SolidWriter fill = shading::solid_writer(state.blend, state.source, state.dest);
        for (int y = wy0; y <= wy1; ++y)
            fill(target_row(y), texture ? 0u : colour, written_count);
        return true;
    }
    const int count = written_count;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(count));

    const int tw = texture->width(), th = texture->height();
    const auto fw = static_cast<float>(tw), fh = static_cast<float>(th);
    const bool wrap = state.address == TextureAddress::wrap;
    // The texture coordinates of a column or a row, as the triangles interpolate them.
    const auto u_at = [&](int x) { return quad_coordinate(a.x, a.u, b.x, b.u, x); };
    const auto v_at = [&](int y) { return quad_coordinate(a.y, a.v, b.y, b.v, y); };

    std::vector<int> before(static_cast<std::size_t>(count)), after;
    std::vector<float> fx;
    bool on_centres = true;  // every column samples a texel's centre
    if (state.linear) {
        after.resize(static_cast<std::size_t>(count));
        fx.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const QuadTap tap = quad_tap(u_at(wx0 + i), fw, tw, wrap);
            before[static_cast<std::size_t>(i)] = tap.before;
            after[static_cast<std::size_t>(i)] = tap.after;
            fx[static_cast<std::size_t>(i)] = tap.weight;
            on_centres = on_centres && tap.weight == 0.0f;
        }
    } else {
        for (int i = 0; i < count; ++i)
            before[static_cast<std::size_t>(i)] = quad_address(shading::floor_index(u_at(wx0 + i) * fw), tw, wrap);
    }

    // The texture columns read, and whether the row's pixels take them one after the other (an
    // unscaled blit), so that a row's texels are used where they lie.
    int first = tw, last = -1;
    for (const std::vector<int>* columns : {&before, &after})
        for (const int column : *columns) {
            first = std::min(first, column);
            last = std::max(last, column);
        }
    bool in_order = true;
    for (int i = 1; i < count; ++i)
        in_order = in_order && before[static_cast<std::size_t>(i)] == before[0] + i;
    const QuadTexelRows rows(*texture, first, last);
    std::vector<std::uint32_t> top_buffer, bottom_buffer;
    const std::uint32_t* span = colours.data();  // the row's shaded colours
    // Rows sampling the same texels (a stretch) share one shaded span.
    QuadTap previous{-1, -1, -1.0f};
    for (int y = wy0; y <= wy1; ++y) {
        QuadTap tap;
        if (state.linear)
            tap = quad_tap(v_at(y), fh, th, wrap);
        else
            tap.before = quad_address(shading::floor_index(v_at(y) * fh), th, wrap);
        if (tap.before != previous.before || tap.after != previous.after || tap.weight != previous.weight) {
            previous = tap;
            const std::uint32_t* top = rows.row(tap.before, top_buffer);
            span = colours.data();
            if (!state.linear || (on_centres && tap.weight == 0.0f)) {
                // A sample on a texel's centre is that texel.
                if (in_order && colour == 0xFFFFFFFF) {
                    span = top + before[0];
                } else if (in_order) {
                    std::copy_n(top + before[0], count, colours.begin());
                } else {
                    for (int i = 0; i < count; ++i)
                        colours[static_cast<std::size_t>(i)] = top[before[static_cast<std::size_t>(i)]];
                }
            } else {
                const std::uint32_t* bottom = rows.row(tap.after, bottom_buffer);
                quad_bilinear_row(top, bottom, before.data(), after.data(), fx.data(), tap.weight, count, colours.data());
            }
            if (span == colours.data())
                shading::modulate_span(colours.data(), count, colour);
        }
        write(target_row(y), span, written_count);
    }
    return true;
}

}  // namespace platform
