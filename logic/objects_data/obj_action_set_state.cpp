/*
 * Moves the target object, the new state and the needed item between memory and the action
 * element. Of the three only the state index is read as required; the two names may be left empty.
 */
#include "logic/objects_data/obj_action_set_state.h"

#include "logic/objects_data/obj_data_xml.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

void ObjActionSetState::write_xml(corvel::xml::Node& action) const
{
    presentation_xml::set_attribute(action, "obj_name", obj_name.str());
    presentation_xml::set_attribute(action, "state_index", std::to_string(state_index));
    presentation_xml::set_attribute(action, "item_required_obj_name", item_required_obj_name.str());
}

void ObjActionSetState::read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix)
{
    const std::string keys = prefix + "/@";
    obj_name = BasicStrDup<char>(reader.value(keys + "obj_name"));
    // When the attribute is missing this gives 0, so the starting 0xFFFFFFFF does not survive a
    // read.
    state_index = required_uint(reader, keys + "state_index");
    item_required_obj_name = BasicStrDup<char>(reader.value(keys + "item_required_obj_name"));
}

}  // namespace kovra::game::logic
