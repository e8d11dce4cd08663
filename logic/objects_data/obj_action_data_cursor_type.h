#pragma once
// set_cursor_type: the cursor shown while the pointer is over the object.

#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/obj_action_data.h"

namespace kovra::game::logic {

class ObjActionData_CursorType : public ObjActionData {
public:
    void write_xml(corvel::xml::Node& action) const override;
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix) override;

    logic::cursor_type cursor_type = logic::cursor_type::usual;
};

}  // namespace kovra::game::logic
