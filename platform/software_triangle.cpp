#include "platform/software_triangle.h"

#include "platform/pixel_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

// Every pixel's value is worked out with the same float expressions, in the same order, as a
// plain per-pixel loop over the bounding box would; only work that cannot change a result is
// skipped or hoisted, so frames stay identical pixel for pixel.

namespace platform {

namespace {

float edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Pixels exactly on an edge belong only to the triangle whose top or left edge it is (the
// triangle below or right of it), so triangles sharing an edge never both draw it and a quad
// whose edges lie on pixel centres covers its top row and left column, not its bottom and right.
// Inside lies where the edge function is positive: a top edge runs to the right, a left edge up.
bool top_left(float ax, float ay, float bx, float by)
{
    return (ay == by && bx > ax) || by < ay;
}

// The edge function from (ax, ay) to (bx, by) along one row: row_term - slope * (px - origin).
struct EdgeRow {
    float row_term;
    float slope;
    float origin;
    bool owns_edge;

    EdgeRow(float ax, float ay, float bx, float by, float py, bool top_left_edge)
        : row_term((bx - ax) * (py - ay)), slope(by - ay), origin(ax), owns_edge(top_left_edge)
    {
    }
    [[nodiscard]] float at(float px) const { return row_term - slope * (px - origin); }
    [[nodiscard]] bool covers(float w) const { return w > 0 || (w == 0 && owns_edge); }
    [[nodiscard]] bool covers_x(int x) const { return covers(at(static_cast<float>(x))); }
};

// Narrows [lo, hi] to the pixels the edge covers. Float rounding is monotone, so along a row an
// edge function only rises or only falls and its covered pixels form one run: start at the
// estimated crossing and walk to the run's exact end.
bool clip_to_edge(const EdgeRow& e, int& lo, int& hi)
{
    if (lo > hi)
        return false;
    if (e.slope == 0)
        return e.covers_x(lo);
    const double cross = static_cast<double>(e.origin) + static_cast<double>(e.row_term) / static_cast<double>(e.slope);
    int x = lo;
    if (std::isfinite(cross))
        x = static_cast<int>(std::floor(std::clamp(cross, static_cast<double>(lo), static_cast<double>(hi))));
    if (e.slope > 0) {  // falling: covers x up to a point
        if (e.covers_x(x)) {
            while (x < hi && e.covers_x(x + 1))
                ++x;
        } else {
            while (x >= lo && !e.covers_x(x))
                --x;
        }
        hi = x;
    } else {  // rising: covers x from a point on
        if (e.covers_x(x)) {
            while (x > lo && e.covers_x(x - 1))
                --x;
        } else {
            while (x <= hi && !e.covers_x(x))
                ++x;
        }
        lo = x;
    }
    return lo <= hi;
}

// Pixels of a row are shaded this many at a time, through small arrays on the stack.
constexpr int span_chunk = 128;

int channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

// std::lround for a value that is not negative (the double sum is exact for any float).
long round_non_negative(float value)
{
    return static_cast<long>(static_cast<double>(value) + 0.5);
}

// floor for a texture coordinate; far-off (or NaN) coordinates are pinned well outside any
// texture. Written without branches, so loops over it vectorise.
int floor_index(float value)
{
    constexpr float far = 1 << 30;
    value = value > -far ? value : -far;
    value = value < far ? value : far;
    const int i = static_cast<int>(value);
    return static_cast<float>(i) > value ? i - 1 : i;
}

// std::lround of a filtered channel (0 to 255) in float alone: from 0.5 on, adding 0.5 stays exact
// or rounds within the same whole number; below 0.5 (where 0.49999997 + 0.5 would round up to 1)
// the answer is 0.
int round_channel(float value)
{
    return value < 0.5f ? 0 : static_cast<int>(value + 0.5f);
}


// A 32-bit format with the usual channel places, alpha present or not: no shifting needed.
bool is_plain_32(const PixelFormat& f)
{
    return f.bits_per_pixel == 32 && f.red_mask == 0x00FF0000 && f.green_mask == 0x0000FF00 && f.blue_mask == 0x000000FF
           && (f.alpha_mask == 0 || f.alpha_mask == 0xFF000000);
}

// Texels of a texture as ARGB, read straight from its memory.
class TexelReader {
public:
    explicit TexelReader(Surface& t)
        : m_bits(t.bits()), m_pitch(static_cast<std::size_t>(t.pitch())), m_bytes(t.format().bytes_per_pixel()),
          m_format(t.format()), m_palette(t.palette().get()),
          m_kind(m_palette ? Kind::indexed : is_plain_32(t.format()) ? Kind::plain_32 : Kind::other),
          m_opaque(t.format().alpha_mask ? 0u : 0xFF000000u)
    {
    }
    [[nodiscard]] std::uint32_t at(int x, int y) const
    {
        const std::uint8_t* p = m_bits + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * m_bytes;
        switch (m_kind) {
        case Kind::plain_32:
            return load_pixel_bytes(p, 4) | m_opaque;
        case Kind::indexed:
            return m_palette->argb(*p);
        case Kind::other:
            break;
        }
        return m_format.to_argb(load_pixel_bytes(p, m_bytes));
    }

    // texels at (xs[i], ys[i]) for i below count, the format's reading chosen once.
    void gather(const int* xs, const int* ys, int count, std::uint32_t* out) const
    {
        const auto each = [&](auto read) {
            for (int i = 0; i < count; ++i)
                out[i] = read(m_bits + static_cast<std::size_t>(ys[i]) * m_pitch + static_cast<std::size_t>(xs[i]) * m_bytes);
        };
        switch (m_kind) {
        case Kind::plain_32:
            each([this](const std::uint8_t* p) { return load_pixel_bytes(p, 4) | m_opaque; });
            return;
        case Kind::indexed:
            each([this](const std::uint8_t* p) { return m_palette->argb(*p); });
            return;
        case Kind::other:
            break;
        }
        each([this](const std::uint8_t* p) { return m_format.to_argb(load_pixel_bytes(p, m_bytes)); });
    }

private:
    enum class Kind { plain_32, indexed, other };
    const std::uint8_t* m_bits;
    std::size_t m_pitch;
    int m_bytes;
    PixelFormat m_format;
    const Palette* m_palette;
    Kind m_kind;
    std::uint32_t m_opaque;
};

class Sampler {
public:
    Sampler(Surface& t, TextureAddress address, bool linear)
        : m_texels(t), m_w(t.width()), m_h(t.height()), m_fw(static_cast<float>(t.width())), m_fh(static_cast<float>(t.height())),
          m_wrap(address == TextureAddress::wrap), m_linear(linear)
    {
    }
    // Nearest samples of a span: the texel indices first (a loop the vectoriser takes), then the texels.
    void sample_span(const float* u, const float* v, int count, std::uint32_t* out) const
    {
        if (m_linear) {
            int lefts[span_chunk], tops[span_chunk];
            float fxs[span_chunk], fys[span_chunk];
            for (int i = 0; i < count; ++i) {
                const float x = u[i] * m_fw - 0.5f;
                const float y = v[i] * m_fh - 0.5f;
                lefts[i] = floor_index(x);
                tops[i] = floor_index(y);
                fxs[i] = x - static_cast<float>(lefts[i]);
                fys[i] = y - static_cast<float>(tops[i]);
            }
            for (int i = 0; i < count; ++i)
                out[i] = bilinear(lefts[i], tops[i], fxs[i], fys[i]);
            return;
        }
        int xs[span_chunk];
        int ys[span_chunk];
        if (m_wrap) {
            for (int i = 0; i < count; ++i) {
                xs[i] = wrap(floor_index(u[i] * m_fw), m_w);
                ys[i] = wrap(floor_index(v[i] * m_fh), m_h);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                xs[i] = std::clamp(floor_index(u[i] * m_fw), 0, m_w - 1);
                ys[i] = std::clamp(floor_index(v[i] * m_fh), 0, m_h - 1);
            }
        }
        m_texels.gather(xs, ys, count, out);
    }

private:
    // The four texels right and below (x0, y0), weighted by the fractions fx and fy.
    [[nodiscard]] std::uint32_t bilinear(int x0, int y0, float fx, float fy) const
    {
        const int left = address(x0, m_w), right = address(x0 + 1, m_w);
        const int top_row = address(y0, m_h), bottom_row = address(y0 + 1, m_h);
        const std::uint32_t p00 = m_texels.at(left, top_row);
        const std::uint32_t p10 = m_texels.at(right, top_row);
        const std::uint32_t p01 = m_texels.at(left, bottom_row);
        const std::uint32_t p11 = m_texels.at(right, bottom_row);
        // Four equal texels (the clear parts of a sprite) or a sample on a texel's centre come
        // out as that texel: the weights sum to 1 within far less than half a step.
        if ((p00 == p10 && p00 == p01 && p00 == p11) || (fx == 0 && fy == 0))
            return p00;
        std::uint32_t out = 0;
        for (int shift : {24, 16, 8, 0}) {
            const float top = static_cast<float>(channel(p00, shift)) * (1 - fx) + static_cast<float>(channel(p10, shift)) * fx;
            const float bottom = static_cast<float>(channel(p01, shift)) * (1 - fx) + static_cast<float>(channel(p11, shift)) * fx;
            out |= static_cast<std::uint32_t>(round_channel(top * (1 - fy) + bottom * fy)) << shift;
        }
        return out;
    }

    static int wrap(int i, int size) { return ((i % size) + size) % size; }
    [[nodiscard]] int address(int i, int size) const { return m_wrap ? wrap(i, size) : std::clamp(i, 0, size - 1); }

    TexelReader m_texels;
    int m_w, m_h;
    float m_fw, m_fh;
    bool m_wrap;
    bool m_linear;
};

// The diffuse colour at barycentric weights (la, lb, lc).
class Shade {
public:
    Shade(std::uint32_t a, std::uint32_t b, std::uint32_t c) : m_a(a), m_b(b), m_c(c), m_uniform(a == b && b == c) {}
    // The colours of a span; true when every one is the corners' one colour.
    bool span(const float* la, const float* lb, const float* lc, int count, std::uint32_t* out) const
    {
        if (m_uniform) {
            // While the weights sum to 1 within 0.001 every channel lands within 0.26 of the
            // corners' value, so it rounds back to exactly that.
            int near_one = 1;  // an int and & rather than &&, so the loop vectorises
            for (int i = 0; i < count; ++i) {
                const float sum = la[i] + lb[i] + lc[i];
                near_one &= static_cast<int>(sum > 0.999f) & static_cast<int>(sum < 1.001f);
            }
            if (near_one != 0)
                return true;
        }
        for (int i = 0; i < count; ++i)
            out[i] = at(la[i], lb[i], lc[i]);
        return false;
    }
    [[nodiscard]] std::uint32_t colour() const { return m_a; }

private:
    [[nodiscard]] std::uint32_t at(float la, float lb, float lc) const
    {
        std::uint32_t colour = 0;
        for (int shift : {24, 16, 8, 0}) {
            const float value = la * static_cast<float>(channel(m_a, shift)) + lb * static_cast<float>(channel(m_b, shift))
                                + lc * static_cast<float>(channel(m_c, shift));
            colour |= static_cast<std::uint32_t>(std::clamp(value < 0 ? 0L : round_non_negative(value), 0L, 255L)) << shift;
        }
        return colour;
    }

    std::uint32_t m_a, m_b, m_c;
    bool m_uniform;
};

std::uint32_t modulate(std::uint32_t texel, std::uint32_t colour)
{
    if (colour == 0xFFFFFFFF)  // (t * 255 + 127) / 255 == t
        return texel;
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0})
        out |= static_cast<std::uint32_t>((channel(texel, shift) * channel(colour, shift) + 127) / 255) << shift;
    return out;
}

template <BlendFactor F>
int factor(int src_alpha, int src_channel)
{
    switch (F) {
    case BlendFactor::zero:
        return 0;
    case BlendFactor::one:
        return 255;
    case BlendFactor::src_alpha:
        return src_alpha;
    case BlendFactor::inv_src_alpha:
        return 255 - src_alpha;
    case BlendFactor::src_color:
        return src_channel;
    }
    return 0;
}

template <BlendFactor S, BlendFactor D>
std::uint32_t blend(std::uint32_t src, std::uint32_t dst)
{
    const int alpha = channel(src, 24);
    // Where a factor is the source's alpha, a transparent or opaque source gives one of the two
    // colours back whole: (0 * s + 255 * d + 127) / 255 == d, (255 * s + 0 * d + 127) / 255 == s.
    if constexpr (S == BlendFactor::src_alpha && (D == BlendFactor::inv_src_alpha || D == BlendFactor::one)) {
        if (alpha == 0)
            return dst;
    }
    if constexpr (S == BlendFactor::src_alpha && D == BlendFactor::inv_src_alpha) {
        if (alpha == 255)
            return src;
    }
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const int s = channel(src, shift);
        const int d = channel(dst, shift);
        const int value = (s * factor<S>(alpha, s) + d * factor<D>(alpha, s) + 127) / 255;
        out |= static_cast<std::uint32_t>(std::min(value, 255)) << shift;
    }
    return out;
}

// How a span of ARGB colours goes into a row of the target.
struct RowWriter {
    std::uint8_t* row;  // the span's first pixel
    const PixelFormat& format;
    bool plain_32;
    std::uint32_t opaque;  // alpha a target without it reads as
    std::uint32_t kept;    // the bits a native pixel keeps of an ARGB colour
};

template <BlendFactor S, BlendFactor D>
void blend_span(const RowWriter& w, const std::uint32_t* colours, int count)
{
    if (w.plain_32) {
        for (int i = 0; i < count; ++i) {
            std::uint8_t* p = w.row + static_cast<std::size_t>(i) * 4;
            store_pixel_bytes(p, blend<S, D>(colours[i], load_pixel_bytes(p, 4) | w.opaque) & w.kept, 4);
        }
        return;
    }
    const int bytes = w.format.bytes_per_pixel();
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = w.row + static_cast<std::size_t>(i) * bytes;
        store_pixel_bytes(p, w.format.from_argb(blend<S, D>(colours[i], w.format.to_argb(load_pixel_bytes(p, bytes)))), bytes);
    }
}

void copy_span(const RowWriter& w, const std::uint32_t* colours, int count)
{
    if (w.plain_32) {
        for (int i = 0; i < count; ++i)
            store_pixel_bytes(w.row + static_cast<std::size_t>(i) * 4, colours[i] & w.kept, 4);
        return;
    }
    const int bytes = w.format.bytes_per_pixel();
    for (int i = 0; i < count; ++i)
        store_pixel_bytes(w.row + static_cast<std::size_t>(i) * bytes, w.format.from_argb(colours[i]), bytes);
}

using SpanWriter = void (*)(const RowWriter&, const std::uint32_t*, int);

template <BlendFactor S>
SpanWriter blend_span_for(BlendFactor dest)
{
    switch (dest) {
    case BlendFactor::zero:
        return blend_span<S, BlendFactor::zero>;
    case BlendFactor::one:
        return blend_span<S, BlendFactor::one>;
    case BlendFactor::src_alpha:
        return blend_span<S, BlendFactor::src_alpha>;
    case BlendFactor::inv_src_alpha:
        return blend_span<S, BlendFactor::inv_src_alpha>;
    case BlendFactor::src_color:
        return blend_span<S, BlendFactor::src_color>;
    }
    return blend_span<S, BlendFactor::zero>;
}

SpanWriter span_writer(const TriangleState& state)
{
    if (!state.blend)
        return copy_span;
    switch (state.source) {
    case BlendFactor::zero:
        return blend_span_for<BlendFactor::zero>(state.dest);
    case BlendFactor::one:
        return blend_span_for<BlendFactor::one>(state.dest);
    case BlendFactor::src_alpha:
        return blend_span_for<BlendFactor::src_alpha>(state.dest);
    case BlendFactor::inv_src_alpha:
        return blend_span_for<BlendFactor::inv_src_alpha>(state.dest);
    case BlendFactor::src_color:
        return blend_span_for<BlendFactor::src_color>(state.dest);
    }
    return copy_span;
}

}  // namespace

std::uint32_t blend_argb(BlendFactor source, BlendFactor dest, std::uint32_t src, std::uint32_t dst)
{
    TriangleState state;
    state.source = source;
    state.dest = dest;
    const PixelFormat argb = PixelFormat::argb8888();
    std::uint32_t out = dst;
    span_writer(state)({reinterpret_cast<std::uint8_t*>(&out), argb, true, 0, 0xFFFFFFFF}, &src, 1);
    return out;
}

void fill_software_triangle(const TriangleState& state, const TLVertex& a, const TLVertex& b0, const TLVertex& c0)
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
    const SurfaceRect& bounds = state.bounds;
    const float minX = std::min({a.x, b->x, c->x});
    const float maxX = std::max({a.x, b->x, c->x});
    const float minY = std::min({a.y, b->y, c->y});
    const float maxY = std::max({a.y, b->y, c->y});
    const int x0 = std::max(bounds.left, static_cast<int>(std::ceil(std::max(minX, -1e6f))));
    const int x1 = std::min(bounds.right - 1, static_cast<int>(std::floor(std::min(maxX, 1e6f))));
    const int y0 = std::max(bounds.top, static_cast<int>(std::ceil(std::max(minY, -1e6f))));
    const int y1 = std::min(bounds.bottom - 1, static_cast<int>(std::floor(std::min(maxY, 1e6f))));
    if (x0 > x1 || y0 > y1)
        return;
    const bool tlA = top_left(b->x, b->y, c->x, c->y);
    const bool tlB = top_left(c->x, c->y, a.x, a.y);
    const bool tlC = top_left(a.x, a.y, b->x, b->y);

    Surface& target = *state.target;
    const PixelFormat& format = target.format();
    const int bytes = format.bytes_per_pixel();
    const bool plain = is_plain_32(format);
    const std::uint32_t opaque = format.alpha_mask ? 0u : 0xFF000000u;
    const std::uint32_t kept = format.alpha_mask ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const SpanWriter write = span_writer(state);
    const Shade shade(a.diffuse, b->diffuse, c->diffuse);
    // A texture without texels (set_texture takes any surface) reads as transparent black.
    const bool textured = state.texture != nullptr;
    std::optional<Sampler> sampler;
    if (textured && state.texture->width() > 0 && state.texture->height() > 0)
        sampler.emplace(*state.texture, state.address, state.linear);
    float la[span_chunk], lb[span_chunk], lc[span_chunk], u[span_chunk], v[span_chunk];
    std::uint32_t colours[span_chunk], texels[span_chunk];

    for (int y = y0; y <= y1; ++y) {
        const auto py = static_cast<float>(y);
        const EdgeRow ea(b->x, b->y, c->x, c->y, py, tlA);
        const EdgeRow eb(c->x, c->y, a.x, a.y, py, tlB);
        const EdgeRow ec(a.x, a.y, b->x, b->y, py, tlC);
        int lo = x0, hi = x1;
        if (!clip_to_edge(ea, lo, hi) || !clip_to_edge(eb, lo, hi) || !clip_to_edge(ec, lo, hi))
            continue;
        for (int start = lo; start <= hi; start += span_chunk) {
            const int count = std::min(span_chunk, hi - start + 1);
            for (int i = 0; i < count; ++i) {
                const auto px = static_cast<float>(start + i);
                la[i] = ea.at(px) / area;
                lb[i] = eb.at(px) / area;
                lc[i] = ec.at(px) / area;
            }
            const bool one_colour = shade.span(la, lb, lc, count, colours);
            const std::uint32_t* out = colours;
            if (sampler) {
                for (int i = 0; i < count; ++i) {
                    u[i] = la[i] * a.u + lb[i] * b->u + lc[i] * c->u;
                    v[i] = la[i] * a.v + lb[i] * b->v + lc[i] * c->v;
                }
                sampler->sample_span(u, v, count, texels);
                out = texels;
                if (!one_colour || shade.colour() != 0xFFFFFFFF)
                    for (int i = 0; i < count; ++i)
                        texels[i] = modulate(texels[i], one_colour ? shade.colour() : colours[i]);
            } else if (textured) {
                std::fill_n(colours, count, 0u);
            } else if (one_colour) {
                std::fill_n(colours, count, shade.colour());
            }
            std::uint8_t* row = target.bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch())
                                + static_cast<std::size_t>(start) * static_cast<std::size_t>(bytes);
            write({row, format, plain, opaque, kept}, out, count);
        }
    }
}

}  // namespace platform
