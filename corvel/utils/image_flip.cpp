/*
 * Mirrors the pixels without a second buffer, by reversing each row or by swapping whole rows from
 * the outside in, and then tells the image that its pixels changed.
 */
#include "corvel/utils/image_flip.h"

#include "framework/image/memory_image.h"

#include <algorithm>
#include <cstdint>

namespace kovra::corvel {

void flip_image_horizontally(Tulo::MemoryImage& image)
{
    std::uint32_t* bits = image.GetBits();
    if (!bits)
        return;
    const int width = image.GetWidth();
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * width;
        std::reverse(row, row + width);
    }
    image.MarkBitsChanged();
}

void flip_image_vertically(Tulo::MemoryImage& image)
{
    std::uint32_t* bits = image.GetBits();
    if (!bits)
        return;
    const int width = image.GetWidth();
    // The two indexes stop when they meet: of 5 rows, 0 swaps with 4 and 1 with 3, and row 2
    // stays.
    for (int top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + static_cast<std::ptrdiff_t>(top) * width, bits + static_cast<std::ptrdiff_t>(top + 1) * width,
                         bits + static_cast<std::ptrdiff_t>(bottom) * width);
    image.MarkBitsChanged();
}

}  // namespace kovra::corvel
