#pragma once
// The pixel store of a memory image made for a caller that writes every pixel before any is read,
// so that nothing clears it first.

#include "framework/image/memory_image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tulo {

// count pixels, uncleared, and the guard word after them.
inline std::unique_ptr<std::uint32_t[]> UnclearedBits(std::size_t count)
{
    auto bits = std::make_unique_for_overwrite<std::uint32_t[]>(count + 1);
    bits[count] = kBitsGuard;
    return bits;
}

}  // namespace Tulo
