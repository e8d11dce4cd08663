#pragma once
// set_state: gives an object (this one when no name is given) another state, using up one
// unit of an item of the player when one is named.

#include "base/text/str_dup.h"
#include "logic/objects_data/obj_action_data.h"

#include <cstdint>

namespace kovra::game::logic {

class ObjActionSetState : public ObjActionData {
public:
    void write_xml(corvel::xml::Node& action) const override;
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix) override;

    BasicStrDup<char> obj_name;
    std::uint32_t state_index = 0xFFFFFFFFu;
    BasicStrDup<char> item_required_obj_name;
};

}  // namespace kovra::game::logic
