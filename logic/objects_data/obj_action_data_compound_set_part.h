#pragma once
// compound_set_part: installs a part into a compound object; the flag travels with the part to
// the compound's listeners.

#include "base/text/str_dup.h"
#include "logic/objects_data/obj_action_data.h"

#include <cstdint>

namespace kovra::game::logic {

class ObjActionDataCompoundSetPart : public ObjActionData {
public:
    void write_xml(corvel::xml::Node& action) const override;
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix) override;

    BasicStrDup<char> compound_obj_name;
    std::uint32_t part_index = 0xFFFFFFFFu;
    bool need_appear_compound_part_and_disappear_obj = false;
};

}  // namespace kovra::game::logic
