/*
 * Checks the software triangle and quad fills against a plain rasteriser written out here, which
 * decides and shades one pixel at a time. A test usually makes two equal surfaces, points one
 * TriangleState first at one and then at the other, draws the same shape with both fills and
 * compares the pixels. Triangles must agree bit for bit, while filtered quads may differ by a
 * small tolerance. Random cases come from generators with fixed seeds, so a failing case can be
 * run again. The state holds bare pointers, so surfaces and textures must outlive the fills that
 * use them.
 */
#include "platform/software_triangle.h"

#include "platform/software_quad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using platform::BlendFactor;
using platform::PixelFormat;
using platform::Surface;
using platform::TLVertex;
using platform::TriangleState;

// The plain rasteriser the span fill must agree with: every pixel of the bounding box tested and
// shaded on its own, reading and writing through the surface's pixel calls.
namespace plain {

// The shift picks the channel of an ARGB value: 24 is alpha, 16 red, 8 green and 0 blue.
int channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Blend weights run from 0 to 255, with 255 standing for one; plot divides the weighted sum by 255
// again. Only src_color depends on the channel being blended, the others give one weight for the
// whole pixel.
int factor(BlendFactor f, int src_alpha, int src_channel)
{
    switch (f) {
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

// Twice the signed area of the triangle a, b, p: zero where p lies on the line through a and b,
// with the sign telling the side. With y growing downwards, a (0, 0), b (4, 0) and p (0, 3) give 4
// * 3 - 0 = 12, so corners running clockwise on the screen count as positive.
float edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Decides who owns a pixel centre lying exactly on an edge, so that two triangles sharing the edge
// do not both draw it. It holds for corners in positive order only: there a level edge running
// right is a top edge, and an edge running upwards is a left one.
bool top_left(float ax, float ay, float bx, float by)
{
    return (ay == by && bx > ax) || by < ay;
}

// Reads the texture at (u, v), where 0 to 1 spans its whole width or height. The texture must have
// at least one texel each way, as the addressing below divides by the size or clamps to size - 1.
std::uint32_t sample(const TriangleState& s, float u, float v)
{
    const Surface& t = *s.texture;
    const int w = t.width();
    const int h = t.height();
    auto address = [&s](int i, int size) {
        // The remainder of a negative number is negative in C++, hence the second step: index -1
        // in a row of 4 gives -1, then 3, the last texel.
        if (s.address == platform::TextureAddress::wrap)
            return ((i % size) + size) % size;
        return std::clamp(i, 0, size - 1);
    };
    // Nearest sampling. In a row of 4, u = 1 gives index 4, which clamping turns into 3 and
    // wrapping into 0.
    if (!s.linear)
        return t.argb(address(static_cast<int>(std::floor(u * static_cast<float>(w))), w),
                      address(static_cast<int>(std::floor(v * static_cast<float>(h))), h));
    // Texel centres lie at half positions, so half a texel is taken off. With 4 texels, u = 0.375
    // gives 1.0, texel 1 alone, and u = 0.5 gives 1.5, halfway between texels 1 and 2.
    const float x = u * static_cast<float>(w) - 0.5f;
    const float y = v * static_cast<float>(h) - 0.5f;
    // Floor, not a plain cast, which would round towards zero: -0.5 must give texel -1 with a
    // fraction of 0.5, so that the fractions stay between 0 and 1.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // Each neighbour is addressed on its own. At the border wrapping therefore mixes the last
    // texel with the first, while clamping repeats the border texel.
    const std::uint32_t p00 = t.argb(address(x0, w), address(y0, h));
    const std::uint32_t p10 = t.argb(address(x0 + 1, w), address(y0, h));
    const std::uint32_t p01 = t.argb(address(x0, w), address(y0 + 1, h));
    const std::uint32_t p11 = t.argb(address(x0 + 1, w), address(y0 + 1, h));
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const float top = static_cast<float>(channel(p00, shift)) * (1 - fx) + static_cast<float>(channel(p10, shift)) * fx;
        const float bottom = static_cast<float>(channel(p01, shift)) * (1 - fx) + static_cast<float>(channel(p11, shift)) * fx;
        // Rounded once, after both directions are mixed. Rounding the two rows beforehand could
        // move the result by a step.
        out |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

// Writes one shaded pixel, blended if the state asks for it. There is no bounds check here, so
// callers must pass a position inside the target.
void plot(const TriangleState& s, int x, int y, std::uint32_t src)
{
    Surface& target = *s.target;
    const PixelFormat& format = target.format();
    // Without blending the source replaces the pixel, its alpha included as far as the format can
    // hold it.
    if (!s.blend) {
        target.set_pixel(x, y, format.from_argb(src));
        return;
    }
    // The pixel is read back from the target's own format, so a 16-bit target blends with the
    // reduced colour it really holds.
    const std::uint32_t dst = format.to_argb(target.pixel(x, y));
    const int alpha = channel(src, 24);
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const int sc = channel(src, shift);
        const int d = channel(dst, shift);
        // Adding 127 before the division rounds to the nearest step. Source 200 at alpha 128 over
        // 100, with src_alpha and inv_src_alpha, gives (25600 + 12700 + 127) / 255 = 150.
        const int value = (sc * factor(s.source, alpha, sc) + d * factor(s.dest, alpha, sc) + 127) / 255;
        // The two weights may add up to more than one: with both factors one, 200 over 100 comes
        // to 300 and is held at 255 instead of spilling into the next channel.
        out |= static_cast<std::uint32_t>(std::min(value, 255)) << shift;
    }
    target.set_pixel(x, y, format.from_argb(out));
}

// Tests the pixel centres in the triangle's bounding box with three edge functions and uses the
// same three values as weights for colour and texture position. The corners may come in either
// order.
void fill_triangle(const TriangleState& s, const TLVertex& a, const TLVertex& b0, const TLVertex& c0)
{
    const TLVertex* b = &b0;
    const TLVertex* c = &c0;
    float area = edge(a.x, a.y, b->x, b->y, c->x, c->y);
    // Drops triangles without area, and those whose area overflowed or is not a number, before
    // anything is divided by it.
    if (area == 0.0f || !std::isfinite(area))
        return;
    // The inside test and top_left both expect a positive area. Exchanging the pointers turns the
    // order round and takes colour and texture position along with the corner.
    if (area < 0.0f) {
        std::swap(b, c);
        area = -area;
    }
    const auto& bounds = s.bounds;
    // Pixel centres lie on whole coordinates, so a left end at 2.3 starts at column 3. The limit
    // of a million keeps the float within the range of int, beyond which the conversion is
    // undefined; the state's bounds then cut the box down.
    const int x0 = std::max(bounds.left, static_cast<int>(std::ceil(std::max(std::min({a.x, b->x, c->x}), -1e6f))));
    const int x1 = std::min(bounds.right - 1, static_cast<int>(std::floor(std::min(std::max({a.x, b->x, c->x}), 1e6f))));
    const int y0 = std::max(bounds.top, static_cast<int>(std::ceil(std::max(std::min({a.y, b->y, c->y}), -1e6f))));
    const int y1 = std::min(bounds.bottom - 1, static_cast<int>(std::floor(std::min(std::max({a.y, b->y, c->y}), 1e6f))));
    // Each flag belongs to the edge opposite the corner it is named after, matching wa, wb and wc
    // below.
    const bool tlA = top_left(b->x, b->y, c->x, c->y);
    const bool tlB = top_left(c->x, c->y, a.x, a.y);
    const bool tlC = top_left(a.x, a.y, b->x, b->y);
    for (int y = y0; y <= y1; ++y) {
        const auto py = static_cast<float>(y);
        for (int x = x0; x <= x1; ++x) {
            const auto px = static_cast<float>(x);
            // wa is zero on the edge from b to c and equals the whole area at corner a; the other
            // two work alike. Divided by the area, the three become shares that add up to one,
            // apart from rounding.
            const float wa = edge(b->x, b->y, c->x, c->y, px, py);
            const float wb = edge(c->x, c->y, a.x, a.y, px, py);
            const float wc = edge(a.x, a.y, b->x, b->y, px, py);
            // A centre strictly inside passes at once. One exactly on an edge is kept only if that
            // edge is a top or left one.
            if (wa < 0 || wb < 0 || wc < 0 || (wa == 0 && !tlA) || (wb == 0 && !tlB) || (wc == 0 && !tlC))
                continue;
            const float la = wa / area;
            const float lb = wb / area;
            const float lc = wc / area;
            std::uint32_t colour = 0;
            for (int shift : {24, 16, 8, 0}) {
                const float value = la * static_cast<float>(channel(a.diffuse, shift)) + lb * static_cast<float>(channel(b->diffuse, shift))
                                    + lc * static_cast<float>(channel(c->diffuse, shift));
                // Rounding in the shares can push a channel slightly past its ends, so it is
                // clamped before it is shifted into place.
                colour |= static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
            }
            if (s.texture) {
                // The texture position is mixed linearly over the screen; the corners' depth
                // values take no part.
                const std::uint32_t texel = sample(s, la * a.u + lb * b->u + lc * c->u, la * a.v + lb * b->v + lc * c->v);
                std::uint32_t modulated = 0;
                for (int shift : {24, 16, 8, 0})
                    modulated |= static_cast<std::uint32_t>((channel(texel, shift) * channel(colour, shift) + 127) / 255) << shift;
                // White leaves a texel as it is, since (t * 255 + 127) / 255 is t again.
                colour = modulated;
            }
            plot(s, x, y, colour);
        }
    }
}

}  // namespace plain

// A pairing of target and texture format that the random tests run through with all their seeds.
struct FormatCase {
    const char* name;
    PixelFormat target;
    PixelFormat texture;  // bits_per_pixel 0: untextured
    bool palette;
};

const FormatCase kFormats[] = {
    {"xrgb target, argb texture", PixelFormat::xrgb8888(), PixelFormat::argb8888(), false},
    {"argb target, palette texture", PixelFormat::argb8888(), PixelFormat::palette8(), true},
    {"xrgb target, untextured", PixelFormat::xrgb8888(), {0, 0, 0, 0, 0}, false},
    {"rgb565 target, a4r4g4b4 texture", PixelFormat::rgb565(), {16, 0x0F00, 0x00F0, 0x000F, 0xF000}, false},
    {"rgb888 target, r5g6b5 texture", PixelFormat::rgb888(), PixelFormat::rgb565(), false},
    {"argb target, xrgb texture", PixelFormat::argb8888(), PixelFormat::xrgb8888(), false},
};

// The random tests pick from this list with random() % 5, so its length and those picks have to
// change together.
constexpr BlendFactor kFactors[] = {BlendFactor::zero, BlendFactor::one, BlendFactor::src_alpha, BlendFactor::inv_src_alpha,
                                    BlendFactor::src_color};

// Takes one number from the caller's generator for each pixel. Changing a size or adding a call
// therefore changes every random case drawn after it.
std::shared_ptr<Surface> RandomSurface(int w, int h, PixelFormat format, std::mt19937& random)
{
    auto surface = std::make_shared<Surface>(w, h, format, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            surface->set_pixel(x, y, static_cast<std::uint32_t>(random()));
    return surface;
}

// Random triangles (big, thin, off the edges, sharing edges with the one before) with random
// state, drawn by both fills onto equal targets: every pixel must match.
TEST(SoftwareTriangle, SpanFillMatchesThePlainFillPixelForPixel)
{
    for (const FormatCase& format : kFormats) {
        for (unsigned seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
            SCOPED_TRACE(std::string(format.name) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            auto fast = RandomSurface(61, 47, format.target, random);
            // A copy, so that both fills start from the same random pixels and blend over the same
            // background.
            auto plain_target = std::make_shared<Surface>(*fast);
            std::shared_ptr<Surface> texture;
            // For the untextured format the pointer stays null, which makes the fill use the
            // corner colours alone.
            if (format.texture.bits_per_pixel) {
                const int sizes[] = {1, 3, 8, 16};
                texture = RandomSurface(sizes[random() % 4], sizes[random() % 4], format.texture, random);
                if (format.palette) {
                    // The texels are only indices, so the random colours come from the palette,
                    // which is made with the alpha flag to let its entries carry transparency too.
                    std::vector<platform::PaletteEntry> entries(platform::palette_size);
                    for (auto& e : entries)
                        e = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                             static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
                    ASSERT_EQ(texture->set_palette(std::make_shared<platform::Palette>(platform::palette_8bit | platform::palette_alpha,
                                                                                       entries.data())),
                              platform::dd_ok);
                }
            }
            // Reaches past all sides of the 61 x 47 target, so that many triangles are cut off by
            // its edges.
            std::uniform_real_distribution<float> coordinate(-20.0f, 80.0f);
            std::uniform_real_distribution<float> tex(-1.5f, 2.5f);
            TLVertex previous[3]{};
            for (int i = 0; i < 60; ++i) {
                TriangleState state;
                // Every fifth triangle is limited to a smaller rectangle, which checks that the
                // fills keep to the state's bounds and not just to the surface.
                state.bounds = (i % 5 == 0) ? platform::SurfaceRect{5, 3, 50, 40} : fast->rect();
                state.texture = texture.get();
                state.blend = random() % 4 != 0;
                state.source = kFactors[random() % 5];
                state.dest = kFactors[random() % 5];
                state.linear = random() % 2 != 0;
                state.address = random() % 2 ? platform::TextureAddress::wrap : platform::TextureAddress::clamp;
                TLVertex v[3];
                const bool uniform = random() % 2 != 0;
                const std::uint32_t colour = random() % 3 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(random());
                for (auto& vertex : v) {
                    // Whole and half coordinates now and then, so pixels fall exactly on edges.
                    const int snap = static_cast<int>(random() % 3);
                    // snap is drawn once per corner, so x and y are treated alike: 0 leaves them
                    // as drawn, 1 puts them on pixel centres and 2 halfway between centres.
                    auto place = [&] {
                        const float c = coordinate(random);
                        return snap == 0 ? c : snap == 1 ? std::round(c) : std::round(c) + 0.5f;
                    };
                    vertex = TLVertex{place(), place(), 0, 1, uniform ? colour : static_cast<std::uint32_t>(random()), 0, tex(random), tex(random)};
                }
                // This first happens at i = 1, when previous already holds a triangle. The shared
                // edge runs the other way round here, and its corners keep their colours and
                // texture positions.
                if (i % 3 == 1) {  // a neighbour across the previous triangle's edge
                    v[0] = previous[1];
                    v[1] = previous[0];
                }
                std::copy(std::begin(v), std::end(v), std::begin(previous));
                // Only the target changes between the two calls. The triangles pile up on both
                // surfaces, so a wrong pixel is usually carried on to the comparison after the
                // loop.
                state.target = fast.get();
                platform::fill_software_triangle(state, v[0], v[1], v[2]);
                state.target = plain_target.get();
                plain::fill_triangle(state, v[0], v[1], v[2]);
            }
            ASSERT_EQ(fast->read_argb(fast->rect()), plain_target->read_argb(plain_target->rect()));
            // Compares the stored values as well: read_argb does not show bits that are no channel
            // of the format, such as the top byte of an xrgb pixel.
            for (int y = 0; y < fast->height(); ++y)
                for (int x = 0; x < fast->width(); ++x)
                    ASSERT_EQ(fast->pixel(x, y), plain_target->pixel(x, y)) << x << "," << y;
        }
    }
}

// Thin slivers and huge triangles far off the target: coverage decided near float rounding.
TEST(SoftwareTriangle, SliversAndHugeTrianglesMatchThePlainFill)
{
    struct Case {
        const char* name;
        TLVertex a, b, c;
    };
    // The horizontal sliver is about 0.00001 high and can touch only row 10, whose centres lie
    // exactly on its top edge, so the top-left rule decides the entire row. The huge triangle has
    // corners beyond the million at which the plain fill limits its box.
    const Case cases[] = {
        {"sliver", {0.3f, 0.1f, 0, 1, 0x80FF8040}, {60.7f, 46.9f, 0, 1, 0x80FF8040}, {60.71f, 46.95f, 0, 1, 0x80FF8040}},
        {"horizontal sliver", {-5.0f, 10.0f, 0, 1, 0xFF102030}, {70.0f, 10.0f, 0, 1, 0xFF405060}, {70.0f, 10.00001f, 0, 1, 0xFF708090}},
        {"huge", {-1e7f, -1e7f, 0, 1, 0x7F00FF00}, {3e7f, 20.0f, 0, 1, 0x7F00FF00}, {10.0f, 4e7f, 0, 1, 0x7F00FF00}},
        {"far corners", {-3000.5f, 23.25f, 0, 1, 0xC0123456}, {5000.0f, -900.0f, 0, 1, 0x40FFFFFF}, {30.0f, 5000.0f, 0, 1, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The generator starts afresh for each case, so all of them are drawn over the same
        // background.
        std::mt19937 random(9);
        auto fast = RandomSurface(61, 47, PixelFormat::xrgb8888(), random);
        auto plain_target = std::make_shared<Surface>(*fast);
        TriangleState state;
        state.bounds = fast->rect();
        state.target = fast.get();
        platform::fill_software_triangle(state, c.a, c.b, c.c);
        state.target = plain_target.get();
        plain::fill_triangle(state, c.a, c.b, c.c);
        EXPECT_EQ(fast->read_argb(fast->rect()), plain_target->read_argb(plain_target->rect()));
    }
}

// Thin slanted strips of a small see-through texture, filtered (rain drawn as drops): rows of a
// pixel or two, edges crossing pixel centres at every slant, samples between texels, on texels'
// centres and far outside the texture, each drawn as its two triangles by both fills: every pixel
// must match.
TEST(SoftwareTriangle, ThinFilteredStripsMatchThePlainFill)
{
    // A strip given by its top left corner, its turn about that corner, its size and the texture
    // positions at its ends.
    struct Case {
        const char* name;
        float angle;           // radians from upright
        float x, y;            // top left corner
        float width, length;   // in pixels
        float u0, v0, u1, v1;  // texture corners
        std::uint32_t colour;
    };
    // The largest texture positions still fit an int once scaled: 2.5e8 times 4 texels is 1e9.
    // Larger ones would make the plain fill's conversion to int undefined.
    const Case cases[] = {
        {"upright on pixel edges", 0.0f, 10.5f, 2.5f, 3.0f, 16.0f, 0, 0, 1, 1, 0xFFFFFFFF},
        {"upright off centre", 0.0f, 10.3f, 2.7f, 3.0f, 16.0f, 0, 0, 1, 1, 0xFFFFFFFF},
        {"slanted a little", -0.12f, 20.25f, 3.1f, 3.0f, 16.0f, 0, 0, 1, 1, 0xFFFFFFFF},
        {"slanted the other way", 0.03f, 5.6f, 1.9f, 3.0f, 16.0f, 0, 0, 1, 1, 0xB0FFFFFF},
        {"a pixel wide", 0.4f, 30.0f, 4.0f, 1.0f, 20.0f, 0, 0, 1, 1, 0xFFFFFFFF},
        {"under a pixel wide", -0.7f, 12.1f, 6.3f, 0.4f, 25.0f, 0, 0, 1, 1, 0x80FF8040},
        {"lying", 1.5f, 40.2f, 10.7f, 2.0f, 30.0f, 0, 0, 1, 1, 0xFFFFFFFF},
        {"texture repeated", -0.2f, 15.5f, 2.0f, 6.0f, 30.0f, -1.5f, -2.0f, 3.0f, 4.0f, 0xFFFFFFFF},
        {"far outside the texture", 0.1f, 8.0f, 5.0f, 5.0f, 20.0f, -2e8f, 5e7f, 2.5e8f, -6e7f, 0xFFFFFFFF},
    };
    const PixelFormat formats[] = {PixelFormat::xrgb8888(), PixelFormat::argb8888()};
    // A drop: a clear border around a part-clear streak, as an image with alpha.
    auto texture = std::make_shared<Surface>(4, 16, PixelFormat::argb8888(), 0);
    // The colour is the same in all texels and only alpha varies, from 0x40 at the top of the
    // streak up to 64 + 165 + 6 = 235 at its lower end, which still fits a byte.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x)
            texture->set_pixel(x, y, x == 0 || x == 3 ? 0x00C8D8FFu : static_cast<std::uint32_t>(0x40 + y * 11 + x * 3) << 24 | 0xC8D8FFu);
    for (const Case& c : cases)
        for (const PixelFormat& format : formats)
            for (const auto address : {platform::TextureAddress::clamp, platform::TextureAddress::wrap}) {
                SCOPED_TRACE(std::string(c.name) + (format.alpha_mask ? ", argb" : ", xrgb") +
                             (address == platform::TextureAddress::wrap ? ", wrapped" : ", clamped"));
                std::mt19937 random(3);
                auto fast = RandomSurface(61, 47, format, random);
                auto plain_target = std::make_shared<Surface>(*fast);
                TriangleState state;
                state.bounds = fast->rect();
                state.texture = texture.get();
                state.linear = true;
                state.address = address;
                const float cs = std::cos(c.angle), sn = std::sin(c.angle);
                // Turns a point given across and along the strip about the top left corner. At
                // angle 1.5 the cosine is about 0.07 and the sine about 1, so 30 pixels along go
                // almost 30 to the left and about 2 down.
                const auto corner = [&](float across, float along, float u, float v) {
                    return TLVertex{c.x + across * cs - along * sn, c.y + across * sn + along * cs, 0, 1, c.colour, 0, u, v};
                };
                const TLVertex tl = corner(0, 0, c.u0, c.v0), tr = corner(c.width, 0, c.u1, c.v0);
                const TLVertex bl = corner(0, c.length, c.u0, c.v1), br = corner(c.width, c.length, c.u1, c.v1);
                // The two fills stand in one list, which compiles only while both functions have
                // the same signature.
                for (const auto& [target, fill] :
                     {std::pair{fast.get(), &platform::fill_software_triangle}, std::pair{plain_target.get(), &plain::fill_triangle}}) {
                    state.target = target;
                    // The two triangles share the diagonal from tr to bl, where a centre must not
                    // be drawn twice or left out. The second comes in the opposite order, so the
                    // plain fill has to exchange its corners.
                    fill(state, tl, tr, bl);
                    fill(state, tr, bl, br);
                }
                for (int y = 0; y < fast->height(); ++y)
                    for (int x = 0; x < fast->width(); ++x)
                        ASSERT_EQ(fast->pixel(x, y), plain_target->pixel(x, y)) << x << "," << y;
            }
}

TEST(SoftwareTriangle, TextureWithoutTexelsReadsAsTransparentBlack)
{
    auto target = std::make_shared<Surface>(8, 8, PixelFormat::xrgb8888(), 0);
    target->fill(nullptr, 0x336699);
    Surface empty(0, 0, PixelFormat::argb8888(), 0);
    TriangleState state;
    state.target = target.get();
    state.bounds = target->rect();
    state.texture = &empty;
    // Wrapping is the harder choice here: a remainder by a size of zero is undefined, so the fill
    // has to notice the empty texture before it addresses a texel.
    state.address = platform::TextureAddress::wrap;
    state.blend = false;
    // The long side runs along x + y = 8, so (0, 0) is covered and (7, 7) is not. The covered
    // pixel reads back with full alpha because an xrgb target stores none.
    platform::fill_software_triangle(state, {-1, -1, 0, 1, 0xFFFFFFFF}, {9, -1, 0, 1, 0xFFFFFFFF}, {-1, 9, 0, 1, 0xFFFFFFFF});
    EXPECT_EQ(target->argb(0, 0), 0xFF000000u);
    EXPECT_EQ(target->argb(7, 7), 0xFF336699u);  // beyond the diagonal
}

// Unrotated rectangles (whole, half and odd coordinates, mirrored, stretched, off the edges)
// drawn as one quad and as the two triangles of the strip the display sends for a blit: the
// same pixels covered, each within two steps per channel where the texture is filtered (its
// weights are worked out once per column and row instead of per pixel: a step, doubled where the
// blend multiplies the source by itself), and exactly equal where it is sampled nearest.
TEST(SoftwareTriangle, QuadFillMatchesItsTwoTriangles)
{
    for (const FormatCase& format : kFormats) {
        for (unsigned seed : {1u, 5u, 11u, 99u}) {
            SCOPED_TRACE(std::string(format.name) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            std::shared_ptr<Surface> texture;
            if (format.texture.bits_per_pixel) {
                texture = RandomSurface(1 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 20), format.texture, random);
                if (seed % 2 && !format.palette) {  // a sprite: runs of clear and of solid texels
                    for (int y = 0; y < texture->height(); ++y)
                        for (int x = 0; x < texture->width(); ++x) {
                            // In the top row texels 0 to 3 are clear, 4 to 7 solid and 8 to 11
                            // have random alpha; each row below moves the pattern on by one run.
                            // This gives the fill long stretches of either kind as well as mixed
                            // ones.
                            const std::uint32_t alpha = (x / 4 + y) % 3 == 0 ? 0x00 : (x / 4 + y) % 3 == 1 ? 0xFF : random() & 0xFF;
                            texture->set_pixel(x, y, format.texture.from_argb(alpha << 24 | (texture->argb(x, y) & 0xFFFFFF)));
                        }
                }
                if (format.palette) {
                    std::vector<platform::PaletteEntry> entries(platform::palette_size);
                    for (auto& e : entries)
                        e = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                             static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
                    ASSERT_EQ(texture->set_palette(std::make_shared<platform::Palette>(platform::palette_8bit | platform::palette_alpha,
                                                                                       entries.data())),
                              platform::dd_ok);
                }
            }
            std::uniform_real_distribution<float> coordinate(-20.0f, 80.0f);
            for (int i = 0; i < 80; ++i) {
                // New surfaces for each quad: the small steps allowed for filtering cannot add up
                // over several quads, and a failure belongs to the quad named in the message.
                auto quad = RandomSurface(61, 47, format.target, random);
                auto triangles = std::make_shared<Surface>(*quad);
                TriangleState state;
                state.bounds = (i % 5 == 0) ? platform::SurfaceRect{5, 3, 50, 40} : quad->rect();
                state.texture = texture.get();
                state.blend = random() % 4 != 0;
                state.source = kFactors[random() % 5];
                state.dest = kFactors[random() % 5];
                state.linear = random() % 2 != 0;
                state.address = random() % 2 ? platform::TextureAddress::wrap : platform::TextureAddress::clamp;
                const int snap = static_cast<int>(random() % 3);
                auto place = [&] {
                    const float c = coordinate(random);
                    return snap == 0 ? c : snap == 1 ? std::round(c) : std::round(c) - 0.5f;
                };
                // The values are not sorted, so left may lie right of right and top below bottom,
                // which gives mirrored rectangles.
                float left = place(), top = place(), right = place(), bottom = place();
                // Texture corners: the whole texture, a part, mirrored or beyond it.
                float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
                // One texel per pixel: with left at 9.5 and 8 texels, column 10 samples position
                // 0.5, the centre of texel 0, well away from a texel's edge.
                if (texture && i % 4 == 3) {  // an unscaled blit as the display sends it
                    left = std::round(left) - 0.5f;
                    top = std::round(top) - 0.5f;
                    right = left + static_cast<float>(texture->width());
                    bottom = top + static_cast<float>(texture->height());
                } else if (random() % 2) {
                    std::uniform_real_distribution<float> tex(-0.5f, 1.5f);
                    u0 = tex(random), u1 = tex(random), v0 = tex(random), v1 = tex(random);
                }
                const std::uint32_t colour = random() % 3 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(random());
                // Strip order: top left, bottom left, top right, bottom right, so that corners 0,
                // 1, 2 and corners 1, 2, 3 are the two triangles.
                const TLVertex strip[4] = {{left, top, 0, 1, colour, 0, u0, v0},
                                           {left, bottom, 0, 1, colour, 0, u0, v1},
                                           {right, top, 0, 1, colour, 0, u1, v0},
                                           {right, bottom, 0, 1, colour, 0, u1, v1}};
                state.target = quad.get();
                // The quad fill takes its corners in order around the rectangle, so the last two
                // of the strip change places.
                const TLVertex corners[4] = {strip[0], strip[1], strip[3], strip[2]};
                ASSERT_TRUE(platform::fill_software_quad(state, corners));
                state.target = triangles.get();
                plain::fill_triangle(state, strip[0], strip[1], strip[2]);
                plain::fill_triangle(state, strip[1], strip[2], strip[3]);
                // A nearest sample that falls on a texel's edge may take either texel.
                const auto on_texel_edge = [&](double p, double a, double b, double ta, double tb, int size) {
                    const double t = (ta + (p - a) * (tb - ta) / (b - a)) * size;
                    return std::abs(t - std::round(t)) < 1e-3;
                };
                // A 16-bit target rounds a filtering step to a step of its own (8 for 5 bits).
                const int tolerance = !state.linear ? 0 : format.target.bits_per_pixel == 16 ? 10 : 2;
                for (int y = 0; y < quad->height(); ++y)
                    for (int x = 0; x < quad->width(); ++x) {
                        if (texture && !state.linear &&
                            (on_texel_edge(x, left, right, u0, u1, texture->width()) ||
                             on_texel_edge(y, top, bottom, v0, v1, texture->height())))
                            continue;
                        const std::uint32_t got = quad->argb(x, y), want = triangles->argb(x, y);
                        // The largest difference over all four channels, so alpha is held to the
                        // same tolerance as the colours.
                        int worst = 0;
                        for (int shift : {24, 16, 8, 0})
                            worst = std::max(worst, std::abs(plain::channel(got, shift) - plain::channel(want, shift)));
                        ASSERT_LE(worst, tolerance) << "quad " << i << " at " << x << "," << y << ": " << std::hex
                                                               << got << " for " << want;
                    }
            }
        }
    }
}

// The quad fill answers false for corners it does not take. Each case below changes a single
// corner of a square it does take, so the refusal can come only from that change.
TEST(SoftwareTriangle, QuadFillTakesOnlyUnrotatedRectangles)
{
    auto target = std::make_shared<Surface>(8, 8, PixelFormat::xrgb8888(), 0);
    TriangleState state;
    state.target = target.get();
    state.bounds = target->rect();
    const TLVertex square[4] = {{1, 1, 0, 1, 0xFF0000FF}, {1, 5, 0, 1, 0xFF0000FF}, {5, 5, 0, 1, 0xFF0000FF}, {5, 1, 0, 1, 0xFF0000FF}};
    EXPECT_TRUE(platform::fill_software_quad(state, square));
    struct Case {
        const char* name;
        int corner;
        TLVertex changed;
    };
    // The two texture cases break the rule that u may change only from left to right and v only
    // from top to bottom: one gives the bottom left corner a different u from the top left, the
    // other gives the top right a different v.
    const Case refused[] = {
        {"rotated", 2, {5.5f, 5, 0, 1, 0xFF0000FF}},
        {"two colours", 1, {1, 5, 0, 1, 0xFF00FF00}},
        {"u along y", 1, {1, 5, 0, 1, 0xFF0000FF, 0, 0.5f, 0}},
        {"v along x", 3, {5, 1, 0, 1, 0xFF0000FF, 0, 0, 0.5f}},
        {"not a number", 0, {std::nanf(""), 1, 0, 1, 0xFF0000FF}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        TLVertex corners[4] = {square[0], square[1], square[2], square[3]};
        corners[c.corner] = c.changed;
        EXPECT_FALSE(platform::fill_software_quad(state, corners));
    }
}

// The usual blend (source weighed by its alpha, the target by the rest) and the multiply blend
// (the target weighed by the source's channel) run their own lane loops: every alpha with every
// source and target channel value gives the formula's pixel, on targets with and without alpha.
TEST(SoftwareTriangle, TheLaneBlendsOfEveryAlphaAndChannelPairAreTheFormula)
{
    const std::pair<BlendFactor, BlendFactor> blends[] = {{BlendFactor::src_alpha, BlendFactor::inv_src_alpha},
                                                          {BlendFactor::zero, BlendFactor::src_color}};
    for (const auto& [source, dest] : blends) {
        for (const PixelFormat& format : {PixelFormat::argb8888(), PixelFormat::xrgb8888()}) {
            // One row of 256 pixels, so that a single fill meets all 256 values a target channel
            // can have.
            Surface fast(256, 1, format, 0);
            Surface expected(256, 1, format, 0);
            TriangleState state;
            state.bounds = fast.rect();
            state.blend = true;
            state.source = source;
            state.dest = dest;
            for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
                for (std::uint32_t value = 0; value < 256; ++value) {
                    for (int x = 0; x < 256; ++x) {
                        const auto d = static_cast<std::uint32_t>(x);
                        // Green and alpha run downwards while red and blue run upwards, so mixing
                        // up neighbouring channels would show. All channels still go through every
                        // value.
                        const std::uint32_t under = format.from_argb((255 - d) << 24 | d << 16 | (255 - d) << 8 | d);
                        // Set again for every colour, because the fill before has blended into
                        // both rows.
                        fast.set_pixel(x, 0, under);
                        expected.set_pixel(x, 0, under);
                    }
                    const std::uint32_t colour = alpha << 24 | value << 16 | (255 - value) << 8 | value;
                    // From -0.5 to 255.5 and from -0.5 to 0.5 the rectangle holds exactly the
                    // centres of the row's 256 pixels. These corners go round the other way from
                    // those in the tests above.
                    const TLVertex corners[4] = {{-0.5f, -0.5f, 0, 1, colour, 0, 0, 0},
                                                 {255.5f, -0.5f, 0, 1, colour, 0, 0, 0},
                                                 {255.5f, 0.5f, 0, 1, colour, 0, 0, 0},
                                                 {-0.5f, 0.5f, 0, 1, colour, 0, 0, 0}};
                    state.target = &fast;
                    ASSERT_TRUE(platform::fill_software_quad(state, corners));
                    state.target = &expected;
                    // The coverage is known, so the expected row comes straight from plot, without
                    // a triangle fill.
                    for (int x = 0; x < 256; ++x)
                        plain::plot(state, x, 0, colour);
                    for (int x = 0; x < 256; ++x)
                        ASSERT_EQ(fast.pixel(x, 0), expected.pixel(x, 0))
                            << "blend " << static_cast<int>(source) << "/" << static_cast<int>(dest) << ", alpha " << alpha << ", value "
                            << value << ", x " << x;
                }
            }
        }
    }
}

}  // namespace

namespace {

// Every texel channel value modulated by every colour channel value (an unscaled blit, so each
// pixel is one texel) is the rounded product, and a flat texture stretched with filtering comes
// out as its texel everywhere.
TEST(SoftwareTriangle, ModulatedTexelsAndFlatStretchesAreExact)
{
    // Texel t holds t in alpha, red and blue and 255 - t in green. As the colour below runs
    // through its 256 values as well, each channel meets all pairs.
    Surface texture(256, 1, PixelFormat::argb8888(), 0);
    for (std::uint32_t t = 0; t < 256; ++t)
        texture.set_pixel(static_cast<int>(t), 0, t << 24 | t << 16 | (255 - t) << 8 | t);
    Surface target(256, 1, PixelFormat::argb8888(), 0);
    TriangleState state;
    state.target = &target;
    state.bounds = target.rect();
    state.texture = &texture;
    // Without blending each round overwrites the last one, so the target needs no clearing in
    // between.
    state.blend = false;
    for (std::uint32_t c = 0; c < 256; ++c) {
        const std::uint32_t colour = c << 24 | (255 - c) << 16 | c << 8 | c;
        // Column x samples (x + 0.5) / 256, the centre of texel x, where nearest and filtered
        // sampling give the same texel.
        const TLVertex corners[4] = {{-0.5f, -0.5f, 0, 1, colour, 0, 0, 0},
                                     {255.5f, -0.5f, 0, 1, colour, 0, 1, 0},
                                     {255.5f, 0.5f, 0, 1, colour, 0, 1, 1},
                                     {-0.5f, 0.5f, 0, 1, colour, 0, 0, 1}};
        ASSERT_TRUE(platform::fill_software_quad(state, corners));
        for (int x = 0; x < 256; ++x) {
            std::uint32_t want = 0;
            // The rounded product: texel 100 with colour 200 gives (20000 + 127) / 255 = 78.
            for (int shift : {24, 16, 8, 0})
                want |= static_cast<std::uint32_t>(
                            (plain::channel(texture.argb(x, 0), shift) * plain::channel(colour, shift) + 127) / 255)
                        << shift;
            ASSERT_EQ(target.argb(x, 0), want) << "colour " << c << ", texel " << x;
        }
    }

    // All the texels mixed for a pixel are equal here, so weights that fall short of one, or a sum
    // rounded down, would show as a channel one step too low.
    for (const std::uint32_t texel : {0x00000000u, 0x80C04020u, 0xFFFFFFFFu, 0x01FE7F80u}) {
        Surface flat(4, 4, PixelFormat::argb8888(), 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                flat.set_pixel(x, y, texel);
        Surface stretched(61, 47, PixelFormat::argb8888(), 0);
        // The state is used again from above, still without blending. Target and texture belong to
        // this round alone, so their pointers must be set anew before each fill.
        state.target = &stretched;
        state.bounds = stretched.rect();
        state.texture = &flat;
        state.linear = true;
        const TLVertex corners[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                     {60.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                                     {60.5f, 46.5f, 0, 1, 0xFFFFFFFF, 0, 1, 1},
                                     {-0.5f, 46.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1}};
        ASSERT_TRUE(platform::fill_software_quad(state, corners));
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 61; ++x)
                ASSERT_EQ(stretched.argb(x, y), texel) << x << "," << y;
    }
}

}  // namespace
