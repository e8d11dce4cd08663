#pragma once
// The pixel store of a memory image made for a caller that writes every pixel before any is read,
// so that nothing clears it first.

#include "framework/image/memory_image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tulo {

// count pixels, uncleared, and the guard word after them.
inline BitsStore UnclearedBits(std::size_t count)
{
    BitsStore bits(new (std::align_val_t{kBitsAlignment}) std::uint32_t[count + 1]);
    bits[count] = kBitsGuard;
    return bits;
}

}  // namespace Tulo
