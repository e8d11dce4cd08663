/*
 * Converts number pairs to and from attribute text and sets attributes on a node. Reading and
 * writing use the same "x; y" form, so a written pair can be read again.
 */
#include "logic/presentation_data_xml.h"

#include "base/xml_attributes_reader.h"
#include "base/xml_node.h"
#include "logic/game_lib_strings.h"
#include "logic/obj_data_xml.h"
#include "platform/text.h"

namespace kovra::game::logic::presentation_xml {

std::string pair_text(math::Point2f value)
{
    return number_text(value.x()) + "; " + number_text(value.y());
}

std::string pair_text(math::Point2i value)
{
    return int_pair_text(value.x(), value.y());
}

math::Point2f float_pair(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const auto pair = lib::str_to_vector2f(reader.value_or(key, "0;0"));
    return {pair.x(), pair.y()};
}

math::Point2i int_pair(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const auto pair = lib::str_to_vector2i(reader.value_or(key, "0;0"));
    return {pair.x(), pair.y()};
}

void set_attribute(corvel::xml::Node& node, std::string_view name, std::string_view text)
{
    corvel::xml::Attribute attribute(std::string(name), platform::ansi_to_utf16(text));
    // The attribute is passed as a copyable value, not moved, since the rebuild below needs it
    // again when the name is taken.
    if (node.add_attribute(attribute))
        return;
    // A node keeps the first value of a name: rebuild it without the old one.
    corvel::xml::Node rebuilt(node.name());
    rebuilt.set_value(node.value());
    for (const auto& kept : node.attributes())
        if (kept.name() != name)
            rebuilt.add_attribute(kept);
    // The new value goes last: setting b on a, b, c leaves a, c, b.
    rebuilt.add_attribute(std::move(attribute));
    // The children are moved, not copied, so the old node must be replaced right after.
    rebuilt.children() = std::move(node.children());
    node = std::move(rebuilt);
}

}  // namespace kovra::game::logic::presentation_xml
