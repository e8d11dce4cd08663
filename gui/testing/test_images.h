#pragma once
// Small memory images for the tests of the game library and the game view.

#include "framework/image/memory_image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::testing {

// Every pixel the given ARGB value.
inline std::shared_ptr<Tulo::MemoryImage> solid_image(int width, int height, std::uint32_t pixel)
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(width, height);
    std::fill_n(image->GetBits(), static_cast<std::size_t>(width) * height, pixel);
    image->MarkBitsChanged();
    return image;
}

// The alpha of the pixel at (x, y).
inline int alpha_at(Tulo::MemoryImage& image, int x, int y)
{
    return static_cast<int>(image.GetBits()[y * image.GetWidth() + x] >> 24);
}

// The pixels row by row; none given leaves the image transparent.
inline std::shared_ptr<Tulo::MemoryImage> image_of(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(width, height);
    image->ClearToTransparent();
    std::copy_n(pixels.begin(), std::min(pixels.size(), static_cast<std::size_t>(width) * height), image->GetBits());
    image->MarkBitsChanged();
    return image;
}

}  // namespace kovra::testing
