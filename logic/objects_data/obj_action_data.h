#pragma once
// The parameters of a reaction's action. One kind per action id; each writes its parameters
// as attributes of the action element and reads them back from the object file's keys.
// To add a kind: derive, give it write_xml and read_xml, and create it in make_obj_action_data.

#include "logic/objects_data/obj_action_id.h"

#include <memory>
#include <string>

namespace kovra::corvel {
class XmlAttributesReader;
namespace xml {
class Node;
}
}  // namespace kovra::corvel

namespace kovra::game::logic {

class ObjActionData {
public:
    virtual ~ObjActionData() = default;
    // Sets every attribute of the kind on the action element.
    virtual void write_xml(corvel::xml::Node& action) const = 0;
    // Reads the attributes under prefix + "/@" + name. A required attribute that is missing is
    // reported and reads as empty, 0 or false; a present one that does not convert throws.
    virtual void read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix) = 0;
};

// The data of a new action of that id; empty for ObjActionId::invalid.
[[nodiscard]] std::shared_ptr<ObjActionData> make_obj_action_data(ObjActionId id);

}  // namespace kovra::game::logic
