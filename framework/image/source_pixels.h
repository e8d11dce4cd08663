#pragma once
// Read access to the pixels of a memory image used as a drawing source: straight from its bits, or
// through its palette without expanding it.

#include "framework/image/memory_image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tulo {

struct SourcePixels {
    const std::uint32_t* bits = nullptr;     // null for a palettised source
    const std::uint8_t* indices = nullptr;
    const std::uint32_t* palette = nullptr;
    int width = 0;
    int height = 0;

    // Palettised sources stay palettised; a source in any other form is brought to bits.
    static SourcePixels Of(MemoryImage* image)
    {
        SourcePixels s;
        s.width = image->GetWidth();
        s.height = image->GetHeight();
        if (image->IsPalettized()) {
            s.indices = image->mPaletteIndices.get();
            s.palette = image->mPaletteColors.get();
        } else {
            s.bits = image->GetBits();
        }
        return s;
    }

    [[nodiscard]] std::uint32_t At(std::size_t offset) const { return bits != nullptr ? bits[offset] : palette[indices[offset]]; }
    [[nodiscard]] std::uint32_t At(int x, int y) const
    {
        return At(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    }
    // count pixels from (x, y) on, contiguous: in place, or looked up into scratch for a palette.
    [[nodiscard]] const std::uint32_t* Row(int x, int y, int count, std::vector<std::uint32_t>& scratch) const
    {
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        if (bits != nullptr)
            return bits + offset;
        scratch.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < scratch.size(); ++i)
            scratch[i] = palette[indices[offset + i]];
        return scratch.data();
    }
};

}  // namespace Tulo
