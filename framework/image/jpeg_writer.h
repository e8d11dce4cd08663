#pragma once
// JPEG files of 32-bit ARGB pixels (the alpha is dropped), for the thumbnails of the image dump.
// Encoded in memory and written through a temporary file renamed into place.

#include <cstdint>
#include <string>

namespace Tulo {

// quality 1..100; false when the file cannot be written (nothing is left behind).
[[nodiscard]] bool WriteJpeg(const std::string& path, const std::uint32_t* argb, int width, int height, int quality);

}  // namespace Tulo
