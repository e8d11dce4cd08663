/*
 * Maps the key list to numbered XML children and back, with the number in key_N being the index in
 * the vector, so that a written list is read back in the same order.
 */
#include "logic/objects_data/anim_keys.h"

#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

bool AnimationKeys::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    keys.clear();
    for (int n = 0;; ++n) {
        const std::string key = path + "/key_" + std::to_string(n);
        // With key_0 and key_2 alone, one key is read. As both attributes exist past this point,
        // the 0.0f fallbacks below do not stand in for missing ones.
        if (!reader.exists(key + "/@time") || !reader.exists(key + "/@value"))
            break;
        keys.push_back({reader.get_float(key + "/@time", 0.0f), reader.get_float(key + "/@value", 0.0f)});
    }
    return true;
}

void AnimationKeys::write_xml(corvel::xml::Node& node) const
{
    for (std::size_t n = 0; n < keys.size(); ++n) {
        auto child = corvel::xml::add_child(node, "key_" + std::to_string(n));
        presentation_xml::set_attribute(*child, "time", presentation_xml::float_text(keys[n].time));
        presentation_xml::set_attribute(*child, "value", presentation_xml::float_text(keys[n].value));
    }
}

}  // namespace kovra::game::logic
