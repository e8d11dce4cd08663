#pragma once
// How parts of a screen picture from a program run look, for tests that tell what a player sees
// by the colours there: a spot's brightness and colour, the pixels of a rectangle that differ
// between two pictures or lie near a colour.

#include "framework/image/memory_image.h"

#include <algorithm>
#include <cstdint>

namespace kovra::game::testing {

// How the 9 x 9 pixels around a point of a picture look: their mean brightness (red + green +
// blue) and colour (the largest channel less the smallest; a lesson's grey picture has none).
struct Look {
    int brightness = 0;
    int colour = 0;
};

inline Look look_at(Tulo::MemoryImage& picture, int x, int y)
{
    Look look;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const std::uint32_t p = picture.GetBits()[(y + dy) * picture.GetWidth() + x + dx];
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            look.brightness += r + g + b;
            look.colour += std::max({r, g, b}) - std::min({r, g, b});
        }
    return {look.brightness / 81, look.colour / 81};
}

// The pixels of a rectangle (right and bottom outside it) in which two pictures differ.
inline int differing_pixels(Tulo::MemoryImage& a, Tulo::MemoryImage& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += a.GetBits()[y * a.GetWidth() + x] != b.GetBits()[y * b.GetWidth() + x] ? 1 : 0;
    return n;
}

// The pixels of a rectangle of a picture within a few levels of a colour.
inline int pixels_of_colour(Tulo::MemoryImage& picture, int left, int top, int right, int bottom, int r, int g, int b)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = picture.GetBits()[y * picture.GetWidth() + x];
            const int dr = static_cast<int>((p >> 16) & 0xFF) - r, dg = static_cast<int>((p >> 8) & 0xFF) - g,
                      db = static_cast<int>(p & 0xFF) - b;
            n += dr * dr + dg * dg + db * db < 30 * 30 ? 1 : 0;
        }
    return n;
}

}  // namespace kovra::game::testing
