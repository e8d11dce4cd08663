#pragma once
// The walk shared by the unrotated blits onto a locked surface: rows from the top, each row run
// by run through a run-length byte per source pixel, the destination moving right (or left for
// the mirrored blits). Sources are read as 32-bit words, directly or through a 256-entry table
// for palettised images. Each blit member supplies what to do with a run.

#include "framework/display/display_interface.h"
#include "framework/image/memory_image.h"
#include "framework/surface/surface_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Tulo::surface_loops {

// Words of a source stored one per pixel.
struct DirectWords {
    const std::uint32_t* words;
    [[nodiscard]] std::uint32_t operator[](std::size_t i) const { return words[i]; }
};

// Words of a palettised source: a table entry per index byte.
struct PaletteWords {
    const std::uint8_t* indices;
    const std::uint32_t* table;
    [[nodiscard]] std::uint32_t operator[](std::size_t i) const { return table[indices[i]]; }
};

// Where a blit reads and writes, after clipping.
struct BlitArea {
    int x = 0;          // destination column of the first source column (mirrored: of the last)
    int y = 0;
    Rect src;           // inside the source
    std::size_t sourcePitch = 0;  // the source's width
};

// Calls run(dest, offset, n, dir) for every run of every row; dest is the destination pixel of
// the run's first source pixel, offset that source pixel's index, dir +1 or -1 (the step from
// one destination pixel to the next). Runs come from the run bytes, cut at the row's end.
template <class P, class Run>
void ForEachRun(const SurfaceLock& lock, const BlitArea& area, bool mirrored, const std::uint8_t* runs, Run run)
{
    const int dir = mirrored ? -1 : 1;
    for (int row = 0; row < area.src.height; ++row) {
        P* dest = SurfaceRow<P>(lock, area.y + row) + (mirrored ? area.x + area.src.width - 1 : area.x);
        std::size_t offset = static_cast<std::size_t>(area.src.y + row) * area.sourcePitch + static_cast<std::size_t>(area.src.x);
        int remaining = area.src.width;
        while (remaining > 0) {
            const int n = std::clamp<int>(runs[offset], 1, remaining);
            run(dest, offset, n, dir);
            offset += static_cast<std::size_t>(n);
            dest += dir * n;
            remaining -= n;
        }
    }
}

// Calls pixel(dest, offset) for every pixel, row by row (no run lengths).
template <class P, class Pixel>
void ForEachPixel(const SurfaceLock& lock, const BlitArea& area, Pixel pixel)
{
    for (int row = 0; row < area.src.height; ++row) {
        P* dest = SurfaceRow<P>(lock, area.y + row) + area.x;
        const std::size_t offset =
            static_cast<std::size_t>(area.src.y + row) * area.sourcePitch + static_cast<std::size_t>(area.src.x);
        for (int i = 0; i < area.src.width; ++i)
            pixel(dest + i, offset + static_cast<std::size_t>(i));
    }
}

// Calls body(words) with the source's premultiplied words in the right form.
template <class Body>
void WithNativeWords(MemoryImage& source, const std::uint32_t* native, Body body)
{
    if (source.IsPalettized())
        body(PaletteWords{source.mPaletteIndices.get(), native});
    else
        body(DirectWords{native});
}

// The destination locked for a blit, its layout, and the source's premultiplied words in the
// display's layout (null when the source has no pixels to give).
class BlitTarget {
public:
    BlitTarget(DDImage& dest, MemoryImage& source) : scope(dest)
    {
        if (!scope.pixels())
            return;
        format = FormatOf(scope.lock(), *dest.GetDisplay());
        native = NativeFormatOf(*dest.GetDisplay());
        words = source.GetNativeAlpha(&native);
    }
    // Something to draw: locked, with pixels, in a layout the loops serve.
    [[nodiscard]] bool Ready() const { return words != nullptr && format.layout != SurfaceLayout::none; }

    SurfaceLockScope scope;
    SurfaceFormat format;
    NativePixelFormat native;
    const std::uint32_t* words = nullptr;
};

}  // namespace Tulo::surface_loops
