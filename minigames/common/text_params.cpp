/*
 * Reads the look of a text block from one settings element and applies it to a text spot. read()
 * keeps the font only as an id; the font itself is looked up when apply_text_params() runs.
 */
#include "minigames/common/text_params.h"

#include "minigames/common/settings_readers.h"

#include "corvel/controls/text_spot.h"
#include "corvel/skins/skin.h"

#include "base/xml/xml_attributes_reader.h"

namespace kovra::corvel {

void TextParams::read(const XmlAttributesReader& reader, const std::string& path)
{
    font_id = reader.required_value(path + "/@font_id");
    color = parse_rgb(reader.required_value(path + "/@color"));
    position = parse_point2i_reported(reader.required_value(path + "/@position"));
    // Sizes have the same "a;b" form as positions, so the point parser serves both: "300;40"
    // becomes width 300 and height 40.
    const math::Point2<int> size = parse_point2i_reported(reader.required_value(path + "/@dimensions"));
    dimensions = {size.x(), size.y()};
}

void apply_text_params(TextSpot& spot, const TextParams& params)
{
    spot.set_position(params.position);
    spot.set_dimensions(params.dimensions);
    spot.set_color(params.color);
    Skin* skin = Skin::instance();  // none in tools that run without skins: no font then
    spot.set_font(skin ? skin->font(params.font_id) : nullptr);
    spot.set_alignment(1);
}

}  // namespace kovra::corvel
