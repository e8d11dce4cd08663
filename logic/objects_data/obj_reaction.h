#pragma once
// One reaction of an object's state: when this event happens to the object, run that action.
// Reactions are read from and written to the object files, one element "reaction_" + N each.

#include "logic/objects_data/obj_action_data.h"
#include "logic/objects_data/obj_action_id.h"
#include "logic/objects_data/obj_event_type.h"

#include <memory>
#include <string>

namespace kovra::corvel {
class XmlAttributesReader;
namespace xml {
class Node;
}
}  // namespace kovra::corvel

namespace kovra::game::logic {

// Parameters of an event; the object files give none, so reactions read from them have none.
class ObjEventData {
public:
    virtual ~ObjEventData() = default;
    // Sets the event's attributes on the event element.
    virtual void write_xml(corvel::xml::Node& event) const = 0;
    // Whether a reaction with this data answers an event carrying the other.
    [[nodiscard]] virtual bool matches(const ObjEventData& other) const = 0;
};

// An event that happens to an object; its data is empty for the events the objects raise.
struct ObjEvent {
    std::shared_ptr<ObjEventData> data;
    ObjEventType type = ObjEventType::invalid;
};


struct ObjReaction {
    std::shared_ptr<ObjEventData> event_data;
    ObjEventType event_type = ObjEventType::invalid;
    std::shared_ptr<ObjActionData> action_data;  // empty when the action type is invalid
    ObjActionId action_type = ObjActionId::invalid;
};

// Equal types, and agreeing data when both carry some.
[[nodiscard]] bool reaction_matches(const ObjReaction& reaction, const ObjEvent& event);

// Fills the reaction element: a child "event" with attribute "type" and a child "action" with
// attribute "type" and the data's attributes. An invalid type is written as an empty text, which
// reads back as the same invalid type and keeps the reactions after it in the list.
void write_reaction(const ObjReaction& reaction, corvel::xml::Node& element);

// Reads the reaction at the key prefix; false (reaction untouched) when prefix + "/event/@type"
// or prefix + "/action/@type" is missing. An unknown type text is reported and kept as invalid.
bool read_reaction(ObjReaction& reaction, const corvel::XmlAttributesReader& reader, const std::string& prefix);

}  // namespace kovra::game::logic
