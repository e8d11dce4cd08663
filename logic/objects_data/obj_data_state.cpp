/*
 * Writes and reads one state: the presentation goes through the caller's callback, so this code
 * handles only its name, while reactions are passed one by one to write_reaction and
 * read_reaction. Reactions are numbered from 0 and, with no count stored, reading stops at the
 * first number that read_reaction refuses.
 */
#include "logic/objects_data/obj_data_state.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"

namespace kovra::game::logic {

void write_state_xml(const ObjDataState& state, corvel::xml::Node& element, const WritePresentationFunc& write_presentation)
{
    const BasicStrDup<char> presentation_name = state.presentation_name;
    // An empty name does not end the write: the reactions below are still written.
    if (KOVRA_EXPECT(!presentation_name.empty())) {
        corvel::xml::Node& presentation = *corvel::xml::add_child(element, "presentation");
        if (write_presentation)
            write_presentation(presentation, presentation_name);
    }
    // Made even when the state has no reactions, leaving an empty element.
    corvel::xml::Node& reactions = *corvel::xml::add_child(element, "reactions");
    for (std::size_t index = 0; index < state.reactions.size(); ++index)
        write_reaction(state.reactions[index], *corvel::xml::add_child(reactions, "reaction_" + std::to_string(index)));
}

void read_state_xml(ObjDataState& state, const corvel::XmlAttributesReader& reader, const std::string& path,
                    const ReadPresentationFunc& read_presentation)
{
    // The name is replaced while the reactions below are appended, so a state passed in twice
    // would collect both lists. An empty callback gives an empty name, which ObjData::read_xml
    // takes as the end of the states.
    state.presentation_name = read_presentation ? read_presentation(reader, path + "/presentation") : BasicStrDup<char>();
    for (std::size_t index = 0;; ++index) {
        ObjReaction reaction;
        if (!read_reaction(reaction, reader, path + "/reactions/reaction_" + std::to_string(index)))
            break;
        state.reactions.push_back(std::move(reaction));
    }
}

}  // namespace kovra::game::logic
