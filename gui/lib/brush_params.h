#pragma once
// The circular soft brush that erases or paints images (the brush effects, the foul blots, the
// paint board, the editors): its diameter, its core opacity and the width of its soft rim, read
// from a skin, an XML file or an object stream.

#include "base/base_fwd.h"
#include "core/core_fwd.h"

#include <string>

namespace kovra::game::lib {

struct BrushParams {
    float size = 0.0f;        // diameter in pixels
    float alpha_max = 255.0f;  // opacity of the core, 0 to 255
    float smooth_len = 0.0f;  // width of the soft rim, inward from the edge

    // "size", "alpha_max" (255) and "smooth_len" (size / 2) under the skin path. False, with
    // nothing changed, when the skin has no "size" there.
    bool read(const core::SkinAttributes& skin, const std::string& path);
    // The same from the common skin; false while none is installed.
    bool read(const std::string& path);
    // "<prefix>/@size", "/@alpha_max", "/@smooth_len" of an XML file; false when the file cannot
    // be read or has no size. A value that is no number fails with the reader's error.
    bool read_file(const std::string& file, const std::string& prefix);

    // u8 version 2, then size, alpha_max and smooth_len. Versions 0 and 1 load with the
    // defaults of the fields they lack.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    // Size and rim scaled; the opacity stays.
    void scale(float factor);

    friend bool operator==(const BrushParams&, const BrushParams&) = default;
};

}  // namespace kovra::game::lib
