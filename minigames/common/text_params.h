#pragma once
// The look of a block of text a mini-game shows (font, colour, box), read from four attributes
// of one settings element and put on a text spot. The text itself is the owner's business.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "framework/image/color.h"

#include <string>

namespace kovra::corvel {

class TextSpot;
class XmlAttributesReader;

struct TextParams {
    math::Point2<int> position;       // top-left corner of the box, screen pixels
    math::Dimensions2<int> dimensions;
    std::string font_id;              // a font resource of the main skin
    Tulo::Color color;                // alpha always 255

    // "/@font_id", "/@color", "/@position", "/@dimensions" under the element path, in that
    // order; each missing key is reported and reads as an empty text.
    void read(const XmlAttributesReader& reader, const std::string& path);
};

// Box, colour, the main skin's font and centred lines. A font id the skin does not hold is the
// skin's fatal error, as for every font lookup.
void apply_text_params(TextSpot& spot, const TextParams& params);

}  // namespace kovra::corvel
