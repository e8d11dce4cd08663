#pragma once
// tooltip: shows a text of the language file at a position or at the object's centre, a
// limited number of times and not again too soon after it was closed.

#include "logic/objects_data/obj_action_data.h"

#include <cstdint>
#include <string>

namespace kovra::game::logic {

class ObjActionTooltip : public ObjActionData {
public:
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend bool operator==(Point, Point) = default;
    };

    void write_xml(corvel::xml::Node& action) const override;
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& prefix) override;

    std::string lang_xml_path;
    Point position;                 // used when position_from_obj is clear
    bool position_from_obj = true;  // at the object's centre
    std::int32_t times_num = -1;    // -1: no limit
    float dtime = 0.0f;             // seconds of play before it may show again after closing
};

}  // namespace kovra::game::logic
