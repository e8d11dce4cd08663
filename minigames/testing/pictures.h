#pragma once
// Small pictures the mini-game tests draw their fixtures on: a memory image of one colour and
// rectangles painted into it. Header-only, for the mini-game test binaries.

#include "framework/image/memory_image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::minigames::testing {

inline std::shared_ptr<Tulo::MemoryImage> picture(int width, int height, std::uint32_t word = 0)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), word);
    image->AssignBits(pixels.data(), width, height, true);
    return image;
}

// Paints [left, left + width) x [top, top + height).
inline void paint(Tulo::MemoryImage& image, int left, int top, int width, int height, std::uint32_t word)
{
    std::uint32_t* bits = image.GetBits();
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            bits[y * image.GetWidth() + x] = word;
    image.MarkBitsChanged();
}

inline std::uint32_t pixel(Tulo::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

}  // namespace kovra::minigames::testing
