#pragma once
// Where a font named by the data lies, without fontconfig: first "fonts/<name>.ttf" (or .otf)
// through the pack layer, then the fonts installed on the machine, found by their family
// name. A name the machine lacks is served by DejaVu Sans, and the substitution is logged once
// per name. Safe to call from any thread.

#include <memory>
#include <string>
#include <vector>

namespace Tulo {

struct FontFaceSource {
    std::string path;                                 // a file on disk, or
    std::shared_ptr<const std::vector<unsigned char>> bytes;  // a file read through the pack layer
    long faceIndex = 0;
};

// False when not even the stand-in font is installed.
[[nodiscard]] bool FindFontFace(const std::string& name, bool bold, bool italic, FontFaceSource& out);

// The font that stands in for names the machine lacks.
inline constexpr const char* kStandInFontFamily = "DejaVu Sans";

}  // namespace Tulo
