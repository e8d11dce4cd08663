#pragma once
// PNG files of 32-bit ARGB pixels, for screenshots, image dumps and the pictures the demo
// programs write. Written to a temporary file in the same folder and renamed into place, so a
// failed write leaves no partial file. The reader takes back what such files hold (tests compare
// drawings with reference pictures through it).

#include <cstdint>
#include <string>
#include <vector>

namespace Tulo {

// width x height pixels, rows top down, written as 8-bit RGBA; false when the file cannot be
// written (nothing is left behind).
[[nodiscard]] bool WritePng(const std::string& path, const std::uint32_t* argb, int width, int height);

// The picture as ARGB rows; false (and nothing changed) when the file cannot be read as a PNG.
[[nodiscard]] bool ReadPng(const std::string& path, std::vector<std::uint32_t>& argb, int& width, int& height);

}  // namespace Tulo
