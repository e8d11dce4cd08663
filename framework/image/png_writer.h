#pragma once
// Writing 32-bit ARGB pixels as a PNG file (8-bit RGBA), for screenshots and the headless
// tools' pictures. The file is written whole through a temporary file, or not at all.

#include <cstdint>
#include <string>

namespace Tulo {

class MemoryImage;

// PNG bytes of width x height pixels, row by row from the top left, 0xAARRGGBB; empty when
// encoding fails or the size is not positive.
[[nodiscard]] std::string EncodePng(const std::uint32_t* pixels, int width, int height);

// Writes the pixels as a PNG file; false when anything fails (the old file is then unchanged).
[[nodiscard]] bool SavePng(const std::string& path, const std::uint32_t* pixels, int width, int height);
[[nodiscard]] bool SavePng(const std::string& path, MemoryImage& image);

}  // namespace Tulo
