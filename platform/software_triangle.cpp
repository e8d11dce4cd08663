#include "platform/software_triangle.h"

#include "platform/pixel_conversion.h"
#include "platform/software_shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    double inverse;  // of the slope (0 for none), to estimate where the row crosses the edge

    [[nodiscard]] float at(float px) const { return row_term - slope * (px - origin); }
    // w > 0 || (w == 0 && owns_edge) with one comparison (a NaN covers nothing either way).
    [[nodiscard]] bool covers(float w) const { return owns_edge ? w >= 0 : w > 0; }
    [[nodiscard]] bool covers_x(int x) const { return covers(at(static_cast<float>(x))); }
};

// An edge from (ax, ay) to (bx, by) with what its rows share worked out once.
class Edge {
public:
    Edge(float ax, float ay, float bx, float by, bool top_left_edge)
        : m_width(bx - ax), m_slope(by - ay), m_ax(ax), m_ay(ay), m_owns(top_left_edge),
          m_inverse(m_slope == 0 ? 0.0 : 1.0 / static_cast<double>(m_slope))
    {
    }
    [[nodiscard]] EdgeRow row(float py) const { return {m_width * (py - m_ay), m_slope, m_ax, m_owns, m_inverse}; }

private:
    float m_width, m_slope, m_ax, m_ay;
    bool m_owns;
    double m_inverse;
};

// Narrows [lo, hi] to the pixels the edge covers. Float rounding is monotone, so along a row an
// edge function only rises or only falls and its covered pixels form one run: start at the
// estimated crossing and walk to the run's exact end. (Where the row's term overflows, the
// estimate is not finite either way and the walk starts at lo, as it always has.)
inline bool clip_to_edge(const EdgeRow& e, int& lo, int& hi)
{
    if (lo > hi)
        return false;
    if (e.slope == 0)
        return e.covers_x(lo);
    const double cross = static_cast<double>(e.origin) + static_cast<double>(e.row_term) * e.inverse;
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

// std::lround for a value that is not negative (the double sum is exact for any float).
long round_non_negative(float value)
{
    return static_cast<long>(static_cast<double>(value) + 0.5);
}

// shading::bilinear_mix with the four channels in the lanes of one register: every lane does
// the same float operations in the same order as the scalar mix does for its channel, so the sums
// are equal bit for bit. A channel rounding outside 0 to 255 (a sample far outside the texture)
// is left to the scalar mix, which packs such a value its own way.
std::uint32_t bilinear_mix(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11, float fx, float fy)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto lanes = [zero](std::uint32_t argb) {
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(argb)), zero), zero));
    };
    const __m128 wx = _mm_set1_ps(fx), ux = _mm_set1_ps(1 - fx), wy = _mm_set1_ps(fy), uy = _mm_set1_ps(1 - fy);
    const __m128 top = _mm_add_ps(_mm_mul_ps(lanes(p00), ux), _mm_mul_ps(lanes(p10), wx));
    const __m128 bottom = _mm_add_ps(_mm_mul_ps(lanes(p01), ux), _mm_mul_ps(lanes(p11), wx));
    const __m128 value = _mm_add_ps(_mm_mul_ps(top, uy), _mm_mul_ps(bottom, wy));
    // shading::round_channel: below 0.5 is 0, the rest truncated after adding 0.5.
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i rounded = _mm_andnot_si128(_mm_castps_si128(_mm_cmplt_ps(value, half)), _mm_cvttps_epi32(_mm_add_ps(value, half)));
    const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(rounded, _mm_set1_epi32(255)), _mm_cmplt_epi32(rounded, zero));
    if (_mm_movemask_epi8(outside) == 0)
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(rounded, zero), zero)));
#endif
    return shading::bilinear_mix(p00, p10, p01, p11, fx, fy);
}

class Sampler {
public:
    Sampler(Surface& t, TextureAddress address, bool linear)
        : m_texels(t), m_w(t.width()), m_h(t.height()), m_fw(static_cast<float>(t.width())), m_fh(static_cast<float>(t.height())),
          m_wrap(address == TextureAddress::wrap), m_linear(linear)
    {
    }
    // Samples of a span. Nearest ones: the texel indices first (a loop the vectoriser takes),
    // then the texels.
    void sample_span(const float* u, const float* v, int count, std::uint32_t* out) const
    {
        if (m_linear) {
            // The texture's reading and addressing chosen once for the span.
            m_texels.read_with([&](auto texel) {
                if (m_wrap)
                    linear_span(texel, [](int i, int size) { return shading::wrap_index(i, size); }, u, v, count, out);
                else
                    linear_span(texel, [](int i, int size) { return std::clamp(i, 0, size - 1); }, u, v, count, out);
            });
            return;
        }
        int xs[shading::span_chunk];
        int ys[shading::span_chunk];
        if (m_wrap) {
            for (int i = 0; i < count; ++i) {
                xs[i] = shading::wrap_index(shading::floor_index(u[i] * m_fw), m_w);
                ys[i] = shading::wrap_index(shading::floor_index(v[i] * m_fh), m_h);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                xs[i] = std::clamp(shading::floor_index(u[i] * m_fw), 0, m_w - 1);
                ys[i] = std::clamp(shading::floor_index(v[i] * m_fh), 0, m_h - 1);
            }
        }
        m_texels.gather(xs, ys, count, out);
    }

private:
    // Filtered samples: the four texels right and below each sample's place, weighted by how far
    // past the first it lies.
    template <class Texel, class Address>
    void linear_span(Texel texel, Address address, const float* u, const float* v, int count, std::uint32_t* out) const
    {
        for (int i = 0; i < count; ++i) {
            const float x = u[i] * m_fw - 0.5f;
            const float y = v[i] * m_fh - 0.5f;
            const int left = shading::floor_index(x), top = shading::floor_index(y);
            const float fx = x - static_cast<float>(left), fy = y - static_cast<float>(top);
            const int x0 = address(left, m_w), x1 = address(left + 1, m_w);
            const int y0 = address(top, m_h), y1 = address(top + 1, m_h);
            out[i] = bilinear_mix(texel(x0, y0), texel(x1, y0), texel(x0, y1), texel(x1, y1), fx, fy);
        }
    }

    shading::TexelReader m_texels;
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
            const float value = la * static_cast<float>(shading::channel(m_a, shift)) + lb * static_cast<float>(shading::channel(m_b, shift))
                                + lc * static_cast<float>(shading::channel(m_c, shift));
            colour |= static_cast<std::uint32_t>(std::clamp(value < 0 ? 0L : round_non_negative(value), 0L, 255L)) << shift;
        }
        return colour;
    }

    std::uint32_t m_a, m_b, m_c;
    bool m_uniform;
};

}  // namespace

std::uint32_t blend_argb(BlendFactor source, BlendFactor dest, std::uint32_t src, std::uint32_t dst)
{
    const PixelFormat argb = PixelFormat::argb8888();
    std::uint32_t out = dst;
    shading::span_writer(true, source, dest)({reinterpret_cast<std::uint8_t*>(&out), argb, true, 0, 0xFFFFFFFF}, &src, 1);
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
    const Edge edge_a(b->x, b->y, c->x, c->y, tlA), edge_b(c->x, c->y, a.x, a.y, tlB), edge_c(a.x, a.y, b->x, b->y, tlC);

    Surface& target = *state.target;
    const PixelFormat& format = target.format();
    const int bytes = format.bytes_per_pixel();
    const bool plain = shading::is_plain_32(format);
    const std::uint32_t opaque = format.alpha_mask ? 0u : 0xFF000000u;
    const std::uint32_t kept = format.alpha_mask ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const shading::SpanWriter write = shading::span_writer(state.blend, state.source, state.dest);
    const Shade shade(a.diffuse, b->diffuse, c->diffuse);
    // A texture without texels (set_texture takes any surface) reads as transparent black.
    const bool textured = state.texture != nullptr;
    std::optional<Sampler> sampler;
    if (textured && state.texture->width() > 0 && state.texture->height() > 0)
        sampler.emplace(*state.texture, state.address, state.linear);
    float la[shading::span_chunk], lb[shading::span_chunk], lc[shading::span_chunk], u[shading::span_chunk], v[shading::span_chunk];
    std::uint32_t colours[shading::span_chunk], texels[shading::span_chunk];

    const SurfaceRect written = state.scissor ? intersect(*state.scissor, bounds) : bounds;
    for (int y = std::max(y0, written.top), last = std::min(y1, written.bottom - 1); y <= last; ++y) {
        const auto py = static_cast<float>(y);
        const EdgeRow ea = edge_a.row(py), eb = edge_b.row(py), ec = edge_c.row(py);
        // The covered run is the same whichever of the edges and the scissor narrows it first.
        int lo = std::max(x0, written.left), hi = std::min(x1, written.right - 1);
        if (!clip_to_edge(ea, lo, hi) || !clip_to_edge(eb, lo, hi) || !clip_to_edge(ec, lo, hi))
            continue;
        for (int start = lo; start <= hi; start += shading::span_chunk) {
            const int count = std::min(shading::span_chunk, hi - start + 1);
            // The texture coordinates along with the weights (unused without a texture).
            for (int i = 0; i < count; ++i) {
                const auto px = static_cast<float>(start + i);
                la[i] = ea.at(px) / area;
                lb[i] = eb.at(px) / area;
                lc[i] = ec.at(px) / area;
                u[i] = la[i] * a.u + lb[i] * b->u + lc[i] * c->u;
                v[i] = la[i] * a.v + lb[i] * b->v + lc[i] * c->v;
            }
            const bool one_colour = shade.span(la, lb, lc, count, colours);
            const std::uint32_t* out = colours;
            if (sampler) {
                sampler->sample_span(u, v, count, texels);
                out = texels;
                if (!one_colour || shade.colour() != 0xFFFFFFFF)
                    for (int i = 0; i < count; ++i)
                        texels[i] = shading::modulate(texels[i], one_colour ? shade.colour() : colours[i]);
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
