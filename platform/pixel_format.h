#pragma once
// The layout of a display surface's pixels: bits per pixel and one mask per channel, as the
// software drawing loops read them. Conversions go through 32-bit ARGB (alpha in the top byte).

#include <cstdint>

namespace platform {

struct PixelFormat {
    int bits_per_pixel = 32;
    std::uint32_t red_mask = 0x00FF0000;
    std::uint32_t green_mask = 0x0000FF00;
    std::uint32_t blue_mask = 0x000000FF;
    std::uint32_t alpha_mask = 0;  // 0: no alpha channel, pixels read as opaque

    [[nodiscard]] static constexpr PixelFormat xrgb8888() { return {}; }
    [[nodiscard]] static constexpr PixelFormat argb8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; }
    [[nodiscard]] static constexpr PixelFormat rgb888() { return {24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}; }
    [[nodiscard]] static constexpr PixelFormat rgb565() { return {16, 0xF800, 0x07E0, 0x001F, 0}; }
    [[nodiscard]] static constexpr PixelFormat rgb555() { return {16, 0x7C00, 0x03E0, 0x001F, 0}; }
    // One byte per pixel, an index into the surface's palette.
    [[nodiscard]] static constexpr PixelFormat palette8() { return {8, 0, 0, 0, 0}; }

    [[nodiscard]] constexpr bool is_palette_indexed() const
    {
        return bits_per_pixel == 8 && red_mask == 0 && green_mask == 0 && blue_mask == 0 && alpha_mask == 0;
    }

    [[nodiscard]] int bytes_per_pixel() const { return (bits_per_pixel + 7) / 8; }
    // Nearest native pixel of an ARGB colour.
    [[nodiscard]] std::uint32_t from_argb(std::uint32_t argb) const;
    // ARGB of a native pixel; narrow channels are widened by repeating their top bits.
    [[nodiscard]] std::uint32_t to_argb(std::uint32_t pixel) const;

    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

}  // namespace platform
