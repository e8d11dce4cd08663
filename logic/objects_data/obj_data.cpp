/*
 * Writes and reads an object's definition as a small tree: one node per plain value and one
 * numbered node per state. The states themselves are handled by write_state_xml and
 * read_state_xml, which receive the presentation callbacks passed in here. The numbering ties both
 * directions together, as reading has no stored count and simply runs until a state gives no
 * presentation name.
 */
#include "logic/objects_data/obj_data.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "logic/objects_data/presentation_data_xml.h"

#include <algorithm>

namespace kovra::game::logic {

void add_presentation_name(std::vector<BasicStrDup<char>>& names, BasicStrDup<char> name)
{
    // The linear search keeps the order of first appearance, which a sorted set would lose: names
    // A, B, A and an empty one give A, B.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

std::vector<BasicStrDup<char>> ObjData::presentations_names() const
{
    std::vector<BasicStrDup<char>> names;
    for (const ObjDataState& state : states)
        add_presentation_name(names, state.presentation_name);
    return names;
}

void ObjData::write_xml(corvel::xml::Node& root, const std::string& path,
                        const WritePresentationFunc& write_presentation) const
{
    presentation_xml::set_attribute(presentation_xml::node_at(root, path + "/name"), "value", name.str());
    presentation_xml::set_attribute(presentation_xml::node_at(root, path + "/group"), "value", group);
    presentation_xml::set_attribute(presentation_xml::node_at(root, path + "/item"), "value", presentation_xml::bool_text(item));
    presentation_xml::set_attribute(presentation_xml::node_at(root, path + "/randomable"), "value", presentation_xml::bool_text(randomable));
    // Numbers start at 0 and have no gaps, as read_xml requires: from state_0, state_1 and state_3
    // it would take only the first two.
    for (std::size_t index = 0; index < states.size(); ++index)
        write_state_xml(states[index], presentation_xml::node_at(root, path + "/state_" + std::to_string(index)),
                        write_presentation);
}

void ObjData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                       const ReadPresentationFunc& read_presentation)
{
    name = BasicStrDup<char>(reader.value(path + "/name/@value"));
    group = reader.value_or(path + "/group/@value", "Others");
    item = reader.get_bool(path + "/item/@value", false);
    randomable = reader.get_bool(path + "/randomable/@value", false);
    for (std::size_t index = 0;; ++index) {
        // A fresh state each round, because read_state_xml appends reactions to the state it is
        // given.
        ObjDataState state;
        read_state_xml(state, reader, path + "/state_" + std::to_string(index), read_presentation);
        // Tested only after the whole state was read; reactions found under a state without a
        // presentation are dropped with it. Without a read_presentation callback this already ends
        // the loop at state_0.
        if (state.presentation_name.empty())
            break;
        states.push_back(std::move(state));
    }
}

}  // namespace kovra::game::logic
