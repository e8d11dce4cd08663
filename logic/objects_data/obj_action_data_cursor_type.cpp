/*
 * Keeps the cursor in the file as a name, not a number, so the enum's values can change without
 * touching object files.
 */
#include "logic/objects_data/obj_action_data_cursor_type.h"

#include "base/xml/xml_attributes_reader.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

void ObjActionData_CursorType::write_xml(corvel::xml::Node& action) const
{
    presentation_xml::set_attribute(action, "cursor_type", cursor_type_to_str(cursor_type));
}

void ObjActionData_CursorType::read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix)
{
    // A missing attribute does not skip the conversion: whatever required_value gives is still
    // passed on.
    cursor_type = cursor_type_from_str(reader.required_value(prefix + "/@cursor_type"), true);
}

}  // namespace kovra::game::logic
