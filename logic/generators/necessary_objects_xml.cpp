/*
 * Reads object names and score groups listed under an element of a level description, and sets
 * attributes on nodes. Both list readers return an empty list when the path leads to no element,
 * and otherwise keep the order in which entries are found. Attribute text passes through
 * ansi_attribute, which converts it from the reader's source encoding.
 */
#include "logic/generators/necessary_objects_xml.h"

#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "base/xml/xml_text.h"

namespace kovra::game::logic {

namespace {
constexpr std::string_view obj_name = "obj";
}  // namespace

// A missing attribute and an empty one both give an empty string, so the list readers test
// find_attribute first where the difference matters.
std::string ansi_attribute(const corvel::xml::XmlNodeReader& reader, const corvel::xml::Node& node,
                           std::string_view name)
{
    const corvel::xml::Attribute* attribute = node.find_attribute(name);
    return attribute ? corvel::xml::to_ansi(attribute->value(), reader.source_encoding()) : std::string();
}

std::vector<std::string> read_obj_names(const corvel::xml::XmlNodeReader& reader, std::string_view path,
                                        std::string_view child_attribute)
{
    std::vector<std::string> names;
    const corvel::xml::NodePtr element = corvel::xml::find_node(reader, path);
    if (!element)
        return names;
    // Numbering must start at 0 without gaps: with obj0, obj1 and obj3 the loop stops at 2 and
    // obj3 is not read. Names from children follow the numbered ones, and duplicates are kept.
    for (int i = 0;; ++i) {
        const std::string numbered = std::string(obj_name) + std::to_string(i);
        if (!element->find_attribute(numbered))
            break;
        names.push_back(ansi_attribute(reader, *element, numbered));
    }
    for (const corvel::xml::NodePtr& child : element->children()) {
        if (child && child->name() == obj_name && child->find_attribute(child_attribute))
            names.push_back(ansi_attribute(reader, *child, child_attribute));
    }
    return names;
}

std::vector<ScoreGroupEntry> read_score_group_entries(const corvel::xml::XmlNodeReader& reader, std::string_view path,
                                                      std::string_view name_attribute)
{
    std::vector<ScoreGroupEntry> entries;
    const corvel::xml::NodePtr element = corvel::xml::find_node(reader, path);
    if (!element)
        return entries;
    for (const corvel::xml::NodePtr& child : element->children()) {
        if (!child || child->name() != obj_name)
            continue;
        // Both attributes have to be present; a child with only one of them is skipped without a
        // report.
        const corvel::xml::Attribute* group = child->find_attribute("score_group");
        if (!group || !child->find_attribute(name_attribute))
            continue;
        entries.push_back({ansi_attribute(reader, *child, name_attribute), group->int_value()});
    }
    return entries;
}

void set_attribute(corvel::xml::Node& node, const std::string& name, const std::u16string& value)
{
    // Attributes of a node cannot be changed in place: rebuild it with the new value.
    corvel::xml::Node updated(node.name());
    updated.set_value(node.value());
    (void)updated.add_attribute(corvel::xml::Attribute(name, value));
    // The new attribute was added before these old ones, so it comes first in the node.
    for (const corvel::xml::Attribute& attribute : node.attributes())
        (void)updated.add_attribute(attribute);
    updated.children() = node.children();
    // The whole node is replaced, so anything not carried over above is lost, and attribute
    // pointers taken from it earlier must not be used afterwards.
    node = std::move(updated);
}

}  // namespace kovra::game::logic
