#pragma once
// The picture font_demo draws: the demo's image fonts (two layers, kerning, colour codes, a
// word-wrapped paragraph) and a system font line. Shared by the program and its reference test.

#include <memory>
#include <string>

namespace Tulo {

class MemoryImage;

// Draws the scene with the image fonts in dataFolder + "/fonts"; null (and the reason in
// error) when a font does not load.
[[nodiscard]] std::unique_ptr<MemoryImage> DrawFontDemoScene(const std::string& dataFolder, std::string& error);

}  // namespace Tulo
