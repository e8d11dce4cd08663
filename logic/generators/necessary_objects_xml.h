#pragma once
// Reading and writing the "necessary_objects" element of a level description for the task
// generators: the names a generator is configured with, and attributes set in place.

#include "base/base_fwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::logic {

// The attribute's value in the ANSI code page, however the file was encoded; empty when the
// node has no such attribute.
[[nodiscard]] std::string ansi_attribute(const corvel::xml::XmlNodeReader& reader, const corvel::xml::Node& node,
                                         std::string_view name);

// The names listed under the element at `path`: first the attributes "obj0", "obj1", ... up to
// the first missing index, then the attribute `child_attribute` of every child named exactly
// "obj", in document order (a child without it adds nothing). Empty when there is no element.
[[nodiscard]] std::vector<std::string> read_obj_names(const corvel::xml::XmlNodeReader& reader, std::string_view path,
                                                      std::string_view child_attribute);

// One "obj" child of the element that carries both the name attribute and "score_group".
struct ScoreGroupEntry {
    std::string name;
    std::int32_t score_group = 0;  // atoi rule
};
// The score-group entries under the element at `path`, in document order; empty without it.
[[nodiscard]] std::vector<ScoreGroupEntry> read_score_group_entries(const corvel::xml::XmlNodeReader& reader,
                                                                    std::string_view path,
                                                                    std::string_view name_attribute);

// Sets the attribute, replacing a value the node has already; the node's other attributes,
// value and children stay.
void set_attribute(corvel::xml::Node& node, const std::string& name, const std::u16string& value);

}  // namespace kovra::game::logic
