/*
 * Implements the shared XML helpers: finding or making nodes, turning numbers into text and back,
 * and reading required attributes.
 */
#include "logic/obj_data_xml.h"

#include "platform/text.h"

#include <climits>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace kovra::game::logic {

namespace {
// The leading decimal integer of the text as the C library's atoi reads it, saturated.
int leading_int(std::string_view text)
{
    // strtoll needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    // Clamped before the narrowing cast: "3000000000" gives 2147483647.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

void set_xml_attribute(corvel::xml::Node& node, const std::string& name, std::string_view text)
{
    node.add_attribute(corvel::xml::Attribute(name, platform::ansi_to_utf16(text)));
}

corvel::xml::Node* find_child(corvel::xml::Node& node, std::string_view name)
{
    for (const corvel::xml::NodePtr& child : node.children()) {
        if (child && child->name() == name)
            return child.get();
    }
    return nullptr;
}

corvel::xml::Node& find_or_create_node(corvel::xml::Node& root, std::string_view path)
{
    corvel::xml::Node* node = &root;
    for (const std::string& step : corvel::xml::split_steps(path)) {
        if (step.empty())
            continue;
        corvel::xml::Node* child = find_child(*node, step);
        // A new node becomes the parent of the next step: with only a present, "a/b/c" adds b
        // under a and c under that b.
        node = child ? child : corvel::xml::add_child(*node, step).get();
    }
    return *node;
}

std::string number_text(double value)
{
    std::ostringstream text;
    // Keeps the decimal point a point, whatever the global locale is.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

std::string int_pair_text(int first, int second)
{
    return std::to_string(first) + "; " + std::to_string(second);
}

std::pair<int, int> int_pair_from_str(std::string_view text)
{
    const std::size_t separator = text.find(';');
    if (separator == std::string_view::npos)
        return {leading_int(text), 0};
    // Leading blanks are skipped by strtoll, so "12; 7" gives 12 and 7.
    return {leading_int(text.substr(0, separator)), leading_int(text.substr(separator + 1))};
}

unsigned int required_uint(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    // Tested first so that the default of get_uint cannot hide a missing key; required_value is
    // called only for its report.
    if (!reader.exists(key))
        return (void)reader.required_value(key), 0u;  // reported
    return reader.get_uint(key, 0);
}

bool required_bool(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    if (!reader.exists(key))
        return (void)reader.required_value(key), false;  // reported
    return reader.get_bool(key, false);
}

}  // namespace kovra::game::logic
