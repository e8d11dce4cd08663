/*
 * Supplies the text forms and node operations that the presentation readers and writers share.
 * Pairs are built from the single-number forms and parsed by the library helpers, with a zero pair
 * for an absent key. Attributes are set with replacement, and nodes are found or created step by
 * step along a path.
 */
#include "logic/objects_data/presentation_data_xml.h"

#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "core/game_lib_strings.h"
#include "platform/text.h"

#include <locale>
#include <sstream>

namespace kovra::game::logic::presentation_xml {

std::string float_text(float value)
{
    std::ostringstream out;
    // A new stream takes the global locale, which could write 0.5 as "0,5"; the classic locale
    // keeps the point.
    out.imbue(std::locale::classic());
    // The default precision shortens long values: 1234567 is written as "1.23457e+06".
    out << value;
    return out.str();
}

std::string pair_text(math::Point2f value)
{
    return float_text(value.x()) + "; " + float_text(value.y());
}

std::string pair_text(math::Point2i value)
{
    return std::to_string(value.x()) + "; " + std::to_string(value.y());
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
    // The attribute is passed below without being moved, because it is needed again if the node
    // refuses it.
    corvel::xml::Attribute attribute(std::string(name), platform::ansi_to_utf16(text));
    if (node.add_attribute(attribute))
        return;
    // A node keeps the first value of a name: rebuild it without the old one.
    corvel::xml::Node rebuilt(node.name());
    rebuilt.set_value(node.value());
    for (const auto& kept : node.attributes())
        if (kept.name() != name)
            rebuilt.add_attribute(kept);
    // The new value is added after the kept ones, so a replaced attribute moves to the end of the
    // node's list.
    rebuilt.add_attribute(std::move(attribute));
    // The children are moved, not copied, and only then is the node overwritten. The caller's
    // reference stays good, since the node is assigned in place.
    rebuilt.children() = std::move(node.children());
    node = std::move(rebuilt);
}

corvel::xml::Node& node_at(corvel::xml::Node& root, std::string_view path)
{
    corvel::xml::Node* node = &root;
    for (const std::string& step : corvel::xml::split_steps(path)) {
        // Empty steps are skipped, so "a//b" leads to the same node as "a/b".
        if (step.empty())
            continue;
        corvel::xml::Node* found = nullptr;
        // The first child with the name wins when several share it, and empty child pointers are
        // passed over.
        for (const auto& child : node->children())
            if (child && child->name() == step) {
                found = child.get();
                break;
            }
        // With "a/b" and only "a" present, the first step finds "a" and the second adds "b" below
        // it. The tree holds the result, so the returned reference must not outlive it.
        node = found ? found : corvel::xml::add_child(*node, step).get();
    }
    return *node;
}

}  // namespace kovra::game::logic::presentation_xml
