// The surface blit's row loops and the worked-out conversion against the plain per-pixel
// reference (the format's own to_argb and from_argb, pixel by pixel) over seeded random
// surfaces, formats, rectangles, stretches, clips and colour keys.

#include "platform/display_surface.h"
#include "platform/pixel_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using platform::PixelFormat;
using platform::Surface;
using platform::SurfaceRect;

// A small generator whose whole state is one number, so a seed gives the same draws on each run
// and a failure can be repeated from the seed and trial in its message.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t next()
    {
        // Unsigned arithmetic wraps at 32 bits, which the generator depends on; a signed type
        // would overflow with undefined behaviour.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, and between() uses just
        // those through its remainder, so higher bits are mixed into them.
        return m_state ^ (m_state >> 15);
    }
    // Both ends are included: between(0, 3) takes the remainder by 4 and gives 0 to 3. hi must not
    // be below lo, as hi - lo + 1 would then be zero or negative.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::uint32_t m_state;
};

// The display's formats and some the shifts must also follow: channels in other orders, narrow
// and wide ones, and masks with gaps (which keep the per-pixel formulas).
const PixelFormat formats[] = {
    PixelFormat::xrgb8888(),
    PixelFormat::argb8888(),
    PixelFormat::rgb888(),
    PixelFormat::rgb565(),
    PixelFormat::rgb555(),
    {16, 0x001F, 0x07E0, 0xF800, 0},                    // 5-6-5, blue high
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000},               // 4-4-4-4
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},               // 1-5-5-5
    {32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},  // 2-10-10-10
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},  // a-b-g-r
    {8, 0xE0, 0x1C, 0x03, 0},                           // 3-3-2
    {16, 0xF00F, 0x00F0, 0x0F00, 0},                    // red split in two
};

// Gives the bits that a pixel really occupies in memory, for example 0xFFFF for two bytes and
// 0xFFFFFF for three. Four bytes are a case of their own because shifting a 32-bit value by 32 is
// undefined.
std::uint32_t byte_mask(const PixelFormat& f)
{
    return f.bytes_per_pixel() >= 4 ? 0xFFFFFFFFu : (1u << (8 * f.bytes_per_pixel())) - 1;
}

TEST(PixelConversion, EveryFormatPairMatchesTheFormulas)
{
    Random random(7);
    for (const PixelFormat& from : formats)
        for (const PixelFormat& to : formats) {
            const platform::PixelConversion convert(from, to);
            // These fixed samples are not cut to the source format, so in narrow formats they
            // carry bits above the pixel, which both the conversion and the formulas must ignore.
            std::vector<std::uint32_t> samples = {0, 0xFFFFFFFF, 0x80808080, 0x7F7F7F7F};
            for (int i = 0; i < 3000; ++i)
                samples.push_back(random.next() & byte_mask(from));
            // Four bytes per sample are enough for the widest format; narrower ones use just the
            // front of the buffers.
            std::vector<std::uint8_t> row(samples.size() * 4), out(samples.size() * 4);
            // Pixels are packed without gaps, lowest byte first: 0x1234 in a 16-bit format is
            // stored as 34 12.
            for (std::size_t i = 0; i < samples.size(); ++i)
                for (int b = 0; b < from.bytes_per_pixel(); ++b)
                    row[i * from.bytes_per_pixel() + b] = static_cast<std::uint8_t>(samples[i] >> (8 * b));
            convert.convert_row(row.data(), from.bytes_per_pixel(), out.data(), to.bytes_per_pixel(),
                                static_cast<int>(samples.size()));
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // Both sides are cut to the bytes of the target, since a stored pixel can hold no
                // more than those.
                const std::uint32_t expect = to.from_argb(from.to_argb(samples[i])) & byte_mask(to);
                ASSERT_EQ(convert(samples[i]) & byte_mask(to), expect) << std::hex << samples[i];
                std::uint32_t got = 0;
                for (int b = 0; b < to.bytes_per_pixel(); ++b)
                    got |= static_cast<std::uint32_t>(out[i * to.bytes_per_pixel() + b]) << (8 * b);
                ASSERT_EQ(got, expect) << std::hex << samples[i];
            }
        }
}

// What blt gives, pixel by pixel through the public accessors.
std::vector<std::uint32_t> reference_blt(const Surface& dest, const Surface& source, SurfaceRect d, SurfaceRect s,
                                         std::optional<SurfaceRect> clip, bool key)
{
    // The result starts as a copy of the destination, so pixels that are clipped away or match the
    // colour key must come out unchanged.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < dest.height(); ++y)
        for (int x = 0; x < dest.width(); ++x)
            out.push_back(dest.pixel(x, y));
    // Without a clip d is taken as it is, so the caller must keep it inside dest; with one, d may
    // reach over the edges and is cut here.
    SurfaceRect visible = clip ? platform::intersect(platform::intersect(d, *clip), dest.rect()) : d;
    const std::int64_t dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    for (int y = visible.top; y < visible.bottom; ++y)
        for (int x = visible.left; x < visible.right; ++x) {
            // The scale is taken from the whole of d and not from its visible part, so clipping
            // hides pixels without shifting the rest. With d.left = -2, dw = 8, s.left = 0 and sw
            // = 4, x = 3 reads source column 5 * 4 / 8 = 2.
            const int sx = s.left + static_cast<int>((x - d.left) * sw / dw);
            const int sy = s.top + static_cast<int>((y - d.top) * sh / dh);
            const std::uint32_t v = source.pixel(sx, sy);
            // The key is compared with the stored source value before any conversion. Calling with
            // key set needs a source that has a colour key, as the optional is read unchecked.
            if (key && v == *source.color_key())
                continue;
            // Equal formats copy the value as it stands, because going through 8-bit ARGB channels
            // would lose the low bits of 10-bit ones.
            const std::uint32_t native =
                source.format() == dest.format() ? v : dest.format().from_argb(source.format().to_argb(v));
            out[static_cast<std::size_t>(y) * dest.width() + x] = native & byte_mask(dest.format());
        }
    return out;
}

SurfaceRect random_rect(Random& random, int width, int height)
{
    // left and top stop one short of the edge and the other two sides start one further on, so the
    // rectangle holds at least one pixel and stays inside the surface.
    const int left = random.between(0, width - 1), top = random.between(0, height - 1);
    return {left, top, random.between(left + 1, width), random.between(top + 1, height)};
}

TEST(PixelConversion, RandomSurfaceBltsGiveTheReferencePixels)
{
    const std::uint32_t seeds[] = {1, 5, 42, 2024, 65537, 0xC0FFEE, 0xFEEDFACE, 31337};
    for (const std::uint32_t seed : seeds) {
        Random random(seed);
        for (int trial = 0; trial < 40; ++trial) {
            const PixelFormat& to = formats[random.next() % std::size(formats)];
            // About one trial in eight blits a surface onto itself, where source and destination
            // pixels can overlap.
            const bool self = random.between(0, 7) == 0;
            const PixelFormat& from = self ? to : formats[random.next() % std::size(formats)];
            Surface dest(random.between(1, 90), random.between(1, 9), to, 0);
            Surface other(random.between(1, 90), random.between(1, 9), from, 0);
            Surface& source = self ? dest : other;
            // A quarter of the pixels or so get one common value, so that the colour key below,
            // made from the same value, finds matches.
            for (Surface* surface : {&dest, &other})
                for (int y = 0; y < surface->height(); ++y)
                    for (int x = 0; x < surface->width(); ++x)
                        surface->set_pixel(x, y, random.between(0, 3) == 0 ? 0x1234 : random.next());
            const bool stretch = random.between(0, 2) == 0, key = random.between(0, 3) == 0;
            const SurfaceRect s = random_rect(random, source.width(), source.height());
            SurfaceRect d = s;
            if (stretch || !self) {
                d = random_rect(random, dest.width(), dest.height());
                // Keeps the source size but cuts at the edges of dest. A cut makes d smaller than
                // s and so turns the blit into a shrinking one: 20 source columns into 10 read
                // every second column.
                if (!stretch)
                    d = {d.left, d.top, std::min(dest.width(), d.left + s.width()), std::min(dest.height(), d.top + s.height())};
            }
            std::optional<SurfaceRect> clip;
            if (random.between(0, 2) == 0) {
                clip = random_rect(random, dest.width(), dest.height());
                // d may now lie partly outside dest, which the reference handles only when a clip
                // is set. The added rows and columns also change the scale, since s stays as it
                // was.
                d = {d.left - random.between(0, 5), d.top - 1, d.right + random.between(0, 5), d.bottom + 1};
            }
            dest.set_clip(clip);
            // The key is cut to the pixel size, because an 8-bit surface stores 0x1234 as 0x34 and
            // would otherwise never match.
            source.set_color_key(key ? std::optional<std::uint32_t>(0x1234 & byte_mask(source.format())) : std::nullopt);
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " trial " << trial << (self ? " self" : "")
                                            << (key ? " key" : "") << " d " << d.left << ',' << d.top << ','
                                            << d.right << ',' << d.bottom << " s " << s.left << ',' << s.top << ','
                                            << s.right << ',' << s.bottom);
            const Surface before = source;
            // Worked out before the blt, which changes dest and, in a self blit, the source too.
            const auto expect = reference_blt(dest, before, d, s, clip, key);
            platform::BltOptions options;
            options.source_color_key = key;
            ASSERT_EQ(dest.blt(&d, &source, &s, options), platform::dd_ok);
            std::vector<std::uint32_t> got;
            for (int y = 0; y < dest.height(); ++y)
                for (int x = 0; x < dest.width(); ++x)
                    got.push_back(dest.pixel(x, y));
            ASSERT_EQ(got, expect);
        }
    }
}

TEST(PixelConversion, FillPaintsEveryWidth)
{
    for (const PixelFormat& format : formats) {
        Surface surface(37, 3, format, 0);
        // Right and bottom are exclusive: columns 3 to 35 of rows 1 and 2 are painted, and the
        // border around them must stay 0.
        const SurfaceRect area{3, 1, 36, 3};
        ASSERT_EQ(surface.fill(&area, 0xA1B2C3D4), platform::dd_ok);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x) {
                const bool inside = x >= 3 && x < 36 && y >= 1;
                // The colour is cut to the pixel size, so a 16-bit surface reads back 0xC3D4 and
                // an 8-bit one 0xD4.
                ASSERT_EQ(surface.pixel(x, y), inside ? 0xA1B2C3D4 & byte_mask(format) : 0u) << x << ',' << y;
            }
    }
}

}  // namespace
