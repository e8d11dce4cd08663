/*
 * Adds the rules for changing state, read as attributes of the object's own entry, to the ordinary
 * object data. The extra presentations do not come from read_xml: they are added one by one
 * through add_presentation and merged into the list of names on request.
 */
#include "logic/objects_data/dynamic_obj_data.h"

#include "base/exception.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::game::logic {

std::vector<BasicStrDup<char>> DynamicObjData::presentations_names() const
{
    std::vector<BasicStrDup<char>> names = ObjData::presentations_names();
    for (const BasicStrDup<char>& name : extra_presentations)
        add_presentation_name(names, name);
    return names;
}

void DynamicObjData::write_xml(corvel::xml::Node& root, const std::string& path,
                               const WritePresentationFunc& write_presentation) const
{
    // The base record is already in the tree when the exception is thrown, so a caller that
    // catches it holds a partly written node.
    ObjData::write_xml(root, path, write_presentation);
    throw_exception("NOT IMPLEMENTED");
}

void DynamicObjData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                              const ReadPresentationFunc& read_presentation)
{
    ObjData::read_xml(reader, path, read_presentation);
    change_state_sound = reader.value(path + "/@change_state_sound");
    states_cyclic = reader.get_bool(path + "/@states_cyclic", true);
    change_state_only_if_no_child = reader.get_bool(path + "/@change_state_only_if_no_child", false);
}

}  // namespace kovra::game::logic
