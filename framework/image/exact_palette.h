#pragma once
// The exact (lossless) palette of an image of at most 256 distinct colours.

#include <cstdint>

namespace Tulo {

// Gives every pixel the table entry of its colour; entries are numbered in order of first
// appearance, colours compared as whole 32-bit words. The caller supplies width x height index
// bytes and 256 table words. False at the first pixel that would need a 257th entry (the outputs
// are then partly written).
[[nodiscard]] bool BuildExactPalette(const std::uint32_t* pixels, int width, int height, std::uint8_t* indices,
                                     std::uint32_t* table);

}  // namespace Tulo
