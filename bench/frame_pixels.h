#pragma once
// Straight (not premultiplied) ARGB frames of the screen's size, shared by the blit benchmarks and
// their peers so that both sides work on the same pixels.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace bench {

inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;
inline constexpr std::size_t kFramePixels = static_cast<std::size_t>(kFrameWidth) * kFrameHeight;

enum class Frame {
    sprite,       // opaque, transparent and translucent pixels in 16-pixel bands, as sprites have them
    opaque,       // every pixel opaque
    translucent,  // every pixel of alpha 64 to 191
};

inline std::vector<std::uint32_t> FramePixels(Frame kind)
{
    std::vector<std::uint32_t> pixels(kFramePixels);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            noise = noise * 214013u + 2531011u;
            const std::uint32_t rgb = (noise >> 8) & 0x00FFFFFFu;
            std::uint32_t alpha = 0xFF;
            if (kind == Frame::translucent) {
                alpha = 64 + (noise >> 25);
            } else if (kind == Frame::sprite) {
                const int band = (x / 16 + y / 16) % 3;
                alpha = band == 0 ? 0xFF : band == 1 ? 0x00 : 1 + (noise >> 24) % 254;
            }
            pixels[static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(x)] = alpha << 24 | rgb;
        }
    return pixels;
}

// The same pixels premultiplied by their alpha, rounded, as pixman takes them.
inline std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& straight)
{
    std::vector<std::uint32_t> out(straight.size());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const std::uint32_t p = straight[i];
        const std::uint32_t a = p >> 24;
        std::uint32_t q = a << 24;
        for (const int shift : {16, 8, 0})
            q |= (((p >> shift) & 0xFF) * a + 127) / 255 << shift;
        out[i] = q;
    }
    return out;
}

// Pixels starting on a cache line, as a memory image keeps its own, for the peers that draw into
// buffers of the benchmark's: both sides then work on memory placed alike.
struct LineAlignedDelete {
    void operator()(std::uint32_t* pixels) const { ::operator delete[](pixels, std::align_val_t{64}); }
};
using LineAlignedPixels = std::unique_ptr<std::uint32_t[], LineAlignedDelete>;

inline LineAlignedPixels LineAligned(const std::vector<std::uint32_t>& pixels)
{
    LineAlignedPixels out(new (std::align_val_t{64}) std::uint32_t[pixels.size()]);
    std::copy(pixels.begin(), pixels.end(), out.get());
    return out;
}

}  // namespace bench
