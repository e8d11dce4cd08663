/*
 * Stores a tooltip's text path, limits and place as attributes of the action element. The flag
 * position_from_obj has no attribute of its own: it is expressed by leaving position out, and the
 * reader derives it from that.
 */
#include "logic/objects_data/obj_action_tooltip.h"

#include "base/xml/xml_attributes_reader.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

void ObjActionTooltip::write_xml(corvel::xml::Node& action) const
{
    presentation_xml::set_attribute(action, "lang_xml_path", lang_xml_path);
    presentation_xml::set_attribute(action, "times_num", std::to_string(times_num));
    presentation_xml::set_attribute(action, "dtime", presentation_xml::float_text(dtime));
    // Writing position here regardless of the flag would make the next read clear the flag and pin
    // the tooltip to fixed coordinates.
    if (!position_from_obj)
        presentation_xml::set_attribute(action, "position", presentation_xml::pair_text(math::Point2i(position.x, position.y)));
}

void ObjActionTooltip::read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix)
{
    const std::string keys = prefix + "/@";
    lang_xml_path = reader.required_value(keys + "lang_xml_path");
    // An absent times_num becomes -1, no limit, and an absent dtime 0, no wait.
    times_num = reader.get_int(keys + "times_num", -1);
    dtime = reader.get_float(keys + "dtime", 0.0f);
    position_from_obj = !reader.exists(keys + "position");
    if (!position_from_obj) {
        const math::Point2i at = presentation_xml::int_pair(reader, keys + "position");
        position = {at.x(), at.y()};
    }
}

}  // namespace kovra::game::logic
