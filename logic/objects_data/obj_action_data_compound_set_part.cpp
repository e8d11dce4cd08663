/*
 * Carries the parameters of a part installation between memory and the attributes of the action
 * element. Both directions spell the same attribute names, so a name changed in one must change in
 * the other or written values are not found again.
 */
#include "logic/objects_data/obj_action_data_compound_set_part.h"

#include "logic/objects_data/obj_data_xml.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

void ObjActionDataCompoundSetPart::write_xml(corvel::xml::Node& action) const
{
    presentation_xml::set_attribute(action, "compound_obj_name", compound_obj_name.str());
    presentation_xml::set_attribute(action, "part_index", std::to_string(part_index));
    presentation_xml::set_attribute(action, "need_appear_compound_part_and_disappear_obj",
                      presentation_xml::bool_text(need_appear_compound_part_and_disappear_obj));
}

void ObjActionDataCompoundSetPart::read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix)
{
    const std::string keys = prefix + "/@";
    compound_obj_name = BasicStrDup<char>(reader.required_value(keys + "compound_obj_name"));
    // The field is overwritten even when the attribute is missing: part_index then ends as 0, not
    // as the 0xFFFFFFFF it starts with.
    part_index = required_uint(reader, keys + "part_index");
    need_appear_compound_part_and_disappear_obj =
        required_bool(reader, keys + "need_appear_compound_part_and_disappear_obj");
}

}  // namespace kovra::game::logic
