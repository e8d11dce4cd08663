#pragma once
// A colour of four signed ints (red, green, blue, alpha), passed by value to every drawing
// call. Nothing clamps the channels; each user reads the one it needs. Packed colours are
// 32-bit ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.

#include <cstdint>

namespace Tulo {

class Color {
public:
    // Opaque black.
    constexpr Color() = default;
    // From packed ARGB; an alpha byte of 0 counts as opaque (255).
    explicit Color(std::int32_t argb);
    // Red, green, blue from the low 24 bits of a packed value; alpha as given (0 stays 0).
    Color(std::int32_t rgb, std::int32_t alpha);
    constexpr Color(std::int32_t red, std::int32_t green, std::int32_t blue) : m_red(red), m_green(green), m_blue(blue) {}
    constexpr Color(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
    {
    }
    // Red, green, blue from three ints; alpha 255.
    explicit Color(const std::int32_t* rgb);

    [[nodiscard]] constexpr std::int32_t GetRed() const { return m_red; }
    [[nodiscard]] constexpr std::int32_t GetGreen() const { return m_green; }
    [[nodiscard]] constexpr std::int32_t GetBlue() const { return m_blue; }
    [[nodiscard]] constexpr std::int32_t GetAlpha() const { return m_alpha; }
    constexpr void SetRed(std::int32_t v) { m_red = v; }
    constexpr void SetGreen(std::int32_t v) { m_green = v; }
    constexpr void SetBlue(std::int32_t v) { m_blue = v; }
    constexpr void SetAlpha(std::int32_t v) { m_alpha = v; }

    // (alpha << 24) | (red << 16) | (green << 8) | blue, unmasked: a channel outside 0..255
    // spills into its neighbours.
    [[nodiscard]] std::int32_t ToInt() const;

    // Opaque white: image draws modulated by it are untinted.
    static const Color White;

private:
    std::int32_t m_red = 0;
    std::int32_t m_green = 0;
    std::int32_t m_blue = 0;
    std::int32_t m_alpha = 255;
};

[[nodiscard]] bool operator==(const Color& a, const Color& b);
[[nodiscard]] bool operator!=(const Color& a, const Color& b);

}  // namespace Tulo
