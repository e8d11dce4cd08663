#pragma once
// The pixel layout the software loops of the surface images work in, taken once per call: the
// masks of the locked surface, each channel's shift, width and saturation table from the display,
// and the channel order the fixed-layout members test. Also the row addressing and the clipping
// that every loop applies at its entry, so that no loop writes outside its surface or reads
// outside its source, whatever the caller passed.
//
// 32-bit layouts keep their three channels in the low 24 bits (the top byte of a premultiplied
// source word carries its alpha), as every display back-end does.

#include "framework/image/image_host.h"
#include "framework/image/rect.h"
#include "framework/surface/dd_image.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tulo {

class DDInterface;

struct ChannelFormat {
    std::uint32_t mask = 0;        // in the locked surface
    int shift = 0;                 // position of the lowest bit
    int bits = 0;                  // width
    const int* saturate = nullptr; // entry i = min(i, 2^bits - 1), 2 * (2^bits - 1) + 1 entries
};

// Which fixed-layout members serve a surface.
enum class SurfaceLayout {
    rgb565,      // 16 bits, green mask 0x07E0
    rgb555,      // 16 bits, green mask 0x03E0
    other16,     // any other 16-bit masks
    rgb32,       // 32 bits
    none,        // any other depth: nothing is drawn
};

struct SurfaceFormat {
    int bitsPerPixel = 0;
    std::array<ChannelFormat, 3> channels{};  // red, green, blue
    SurfaceLayout layout = SurfaceLayout::rgb32;
    bool redHigh = false;  // blue mask < green mask < red mask on the display

    [[nodiscard]] const ChannelFormat& red() const { return channels[0]; }
    [[nodiscard]] const ChannelFormat& green() const { return channels[1]; }
    [[nodiscard]] const ChannelFormat& blue() const { return channels[2]; }
    // The three masks together.
    [[nodiscard]] std::uint32_t colorMask() const { return channels[0].mask | channels[1].mask | channels[2].mask; }
    // 32 bits with every channel a whole byte (in any order).
    [[nodiscard]] bool eightBitChannels() const
    {
        return layout == SurfaceLayout::rgb32 && channels[0].bits == 8 && channels[1].bits == 8 && channels[2].bits == 8
               && (colorMask() & 0xFF000000u) == 0;
    }
};

// The locked surface's layout with the display's shifts, widths and tables.
[[nodiscard]] SurfaceFormat FormatOf(const SurfaceLock& lock, const DDInterface& display);
// The display's format as the premultiplied caches of memory images are built in.
[[nodiscard]] NativePixelFormat NativeFormatOf(const DDInterface& display);

// Spread form of 16-bit pixels: red, green and blue apart with room above each.
inline constexpr std::uint32_t kSpread565 = 0x07E0F81Fu;
inline constexpr std::uint32_t kSpread555 = 0x03E07C1Fu;
[[nodiscard]] constexpr std::uint32_t Spread(std::uint32_t p, std::uint32_t k)
{
    p &= 0xFFFFu;
    return (p | (p << 16)) & k;
}
[[nodiscard]] constexpr std::uint32_t Fold(std::uint32_t v)
{
    return (v | (v >> 16)) & 0xFFFFu;
}

// v moved down by n bits (up when n is negative).
[[nodiscard]] constexpr std::uint32_t ShiftDown(std::uint32_t v, int n)
{
    return n >= 0 ? v >> n : v << -n;
}

// Row y of the locked surface as pixels of type P.
template <class P>
[[nodiscard]] P* SurfaceRow(const SurfaceLock& lock, int y)
{
    return reinterpret_cast<P*>(lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch);
}

// A colour's channels clamped to 0..255 as unsigned values, and the factors that tinted draws
// use: channel x alpha / 255.
struct ColorFactors {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
    std::uint32_t cr = 0;
    std::uint32_t cg = 0;
    std::uint32_t cb = 0;
    [[nodiscard]] bool Grey() const { return cr == cg && cg == cb; }
    [[nodiscard]] std::uint32_t Value(int channel) const { return channel == 0 ? red : channel == 1 ? green : blue; }
};
[[nodiscard]] ColorFactors FactorsOf(const Color& color);
// The colour of an opaque fill, line or span in the surface's layout; 255 fills a channel's mask.
[[nodiscard]] std::uint32_t OpaqueTerm(const SurfaceFormat& f, const ColorFactors& c);

// A blit of src (inside a w x h source) to (x, y), cut to both images. Mirrored blits write the
// first source column to the last destination column, so a cut on one side moves to the other.
// False when nothing is left. Coordinates of any size are safe.
[[nodiscard]] bool ClipBlit(int& x, int& y, Rect& src, int sourceWidth, int sourceHeight, int destWidth,
                            int destHeight, bool mirrored);
// The rectangle cut to (0, 0, width, height); false when nothing is left.
[[nodiscard]] bool ClipToSurface(Rect& rect, int width, int height);
// The segment cut to the pixels of a width x height surface (every point on it truncates to a
// pixel inside); false when nothing of it is inside or a coordinate is not a number.
[[nodiscard]] bool ClipLineToSurface(double& x1, double& y1, double& x2, double& y2, int width, int height);
// Conversion towards zero that saturates instead of overflowing (not-a-number gives 0).
[[nodiscard]] int TruncToInt(double value);

// Holds the image's surface locked for one loop; locked() is false when the lock failed, and
// pixels() is false too when the surface has no pixels to write (a broken lock).
class SurfaceLockScope {
public:
    explicit SurfaceLockScope(DDImage& image) : m_image(image), m_locked(image.LockSurface()) {}
    ~SurfaceLockScope()
    {
        if (m_locked)
            m_image.UnlockSurface();
    }
    SurfaceLockScope(const SurfaceLockScope&) = delete;
    SurfaceLockScope& operator=(const SurfaceLockScope&) = delete;

    [[nodiscard]] bool locked() const { return m_locked; }
    [[nodiscard]] bool pixels() const { return m_locked && m_image.LockedSurface().bits != nullptr; }
    [[nodiscard]] const SurfaceLock& lock() const { return m_image.LockedSurface(); }

private:
    DDImage& m_image;
    bool m_locked;
};

}  // namespace Tulo
