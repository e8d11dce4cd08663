/*
 * Writes and reads the settings of the tooltip action as XML attributes. No attribute stores
 * position_from_obj: it is expressed by the absence of "position", so both methods must treat that
 * attribute alike.
 */
#include "logic/obj_action_tooltip.h"

#include "logic/obj_data_xml.h"

namespace kovra::game::logic {

void ObjActionTooltip::write_xml(corvel::xml::Node& action) const
{
    set_xml_attribute(action, "lang_xml_path", lang_xml_path);
    set_xml_attribute(action, "times_num", std::to_string(times_num));
    set_xml_attribute(action, "dtime", number_text(dtime));
    if (!position_from_obj)
        set_xml_attribute(action, "position", int_pair_text(position.x, position.y));
}

void ObjActionTooltip::read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix)
{
    const std::string keys = prefix + "/@";
    lang_xml_path = reader.required_value(keys + "lang_xml_path");
    times_num = reader.get_int(keys + "times_num", -1);
    dtime = reader.get_float(keys + "dtime", 0.0f);
    position_from_obj = !reader.exists(keys + "position");
    // Without the attribute, position keeps its former value and position_from_obj tells that it
    // is not given.
    if (!position_from_obj) {
        const auto [x, y] = int_pair_from_str(reader.value(keys + "position"));
        position = {x, y};
    }
}

}  // namespace kovra::game::logic
