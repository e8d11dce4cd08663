/*
 * Writes and reads a reaction as an event element and an action element, and decides whether an
 * event sets it off. The type text comes first in both directions, since on reading it selects the
 * class that make_obj_action_data creates, and that object then reads its own attributes from the
 * same element.
 */
#include "logic/objects_data/obj_reaction.h"

#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

void write_reaction(const ObjReaction& reaction, corvel::xml::Node& element)
{
    corvel::xml::Node& event = *corvel::xml::add_child(element, "event");
    presentation_xml::set_attribute(event, "type", obj_event_type_to_str(reaction.event_type));
    if (reaction.event_data)
        reaction.event_data->write_xml(event);

    corvel::xml::Node& action = *corvel::xml::add_child(element, "action");
    presentation_xml::set_attribute(action, "type", obj_action_type_to_str(reaction.action_type));
    if (reaction.action_data)
        reaction.action_data->write_xml(action);
}

bool reaction_matches(const ObjReaction& reaction, const ObjEvent& event)
{
    if (reaction.event_type != event.type)
        return false;
    // Data narrows the match only when both sides have it: a click reaction without data matches a
    // click event that carries some.
    return !reaction.event_data || !event.data || reaction.event_data->matches(*event.data);
}

bool read_reaction(ObjReaction& reaction, const corvel::XmlAttributesReader& reader, const std::string& prefix)
{
    const std::string event_key = prefix + "/event/@type";
    const std::string action_key = prefix + "/action/@type";
    // False means that there is no reaction here and ends the loop in read_state_xml. An unknown
    // type name is different: the key exists, so the reaction is kept as invalid and the later
    // numbers are still read.
    if (!reader.exists(event_key) || !reader.exists(action_key))
        return false;
    reaction.event_type = obj_event_type_from_str(reader.value(event_key));
    // Clears what a reused reaction may hold; without data, reaction_matches compares the type
    // alone.
    reaction.event_data.reset();
    reaction.action_type = obj_action_type_from_str(reader.value(action_key));
    reaction.action_data = make_obj_action_data(reaction.action_type);
    // Null for an invalid action, which has no parameters to read.
    if (reaction.action_data)
        reaction.action_data->read_xml(reader, prefix + "/action");
    return true;
}

}  // namespace kovra::game::logic
