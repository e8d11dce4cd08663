/*
 * Numbers the distinct colours of an image while one pass over the pixels fills the index bytes. A
 * sorted copy of the colours allows a binary search for each pixel, and entryOf leads from there
 * to the table entry, as the table itself keeps the order of appearance.
 */
#include "framework/image/exact_palette.h"

#include <cstddef>

namespace Tulo {

bool BuildExactPalette(const std::uint32_t* pixels, int width, int height, std::uint8_t* indices,
                       std::uint32_t* table)
{
    if (width <= 0 || height <= 0)
        return true;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The colours found so far in ascending order, with the table entry of each.
    std::uint32_t sorted[256];
    std::uint8_t entryOf[256];
    int count = 1;
    sorted[0] = pixels[0];
    entryOf[0] = 0;
    table[0] = pixels[0];
    indices[0] = 0;

    for (std::size_t i = 1; i < n; ++i) {
        const std::uint32_t c = pixels[i];
        int lo = 0;
        int hi = count - 1;
        int found = -1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (c < sorted[mid])
                hi = mid - 1;
            else if (c > sorted[mid])
                lo = mid + 1;
            else {
                found = mid;
                break;
            }
        }
        if (found >= 0) {
            indices[i] = entryOf[found];
            continue;
        }
        if (count == 256)
            return false;
        // A failed search leaves lo at the first larger colour: with 10 and 30 found, 20 gives lo
        // = 1, so 30 moves up a place.
        int at = lo;
        if (at < count && c > sorted[at])
            ++at;
        for (int k = count; k > at; --k) {
            sorted[k] = sorted[k - 1];
            entryOf[k] = entryOf[k - 1];
        }
        sorted[at] = c;
        entryOf[at] = static_cast<std::uint8_t>(count);
        table[count] = c;
        indices[i] = static_cast<std::uint8_t>(count);
        ++count;
    }
    return true;
}

}  // namespace Tulo
