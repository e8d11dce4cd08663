#pragma once
// The kinds of task element and their names in level descriptions; value and table index
// coincide.

#include <cstdint>
#include <string_view>

namespace kovra::game::logic {

enum TaskElementType : std::int32_t {
    task_element_type_invalid = -1,
    task_element_obj_by_title = 0,       // "obj_by_title"
    task_element_compound_complete = 1,  // "compound_complete"
};

// The name of a valid kind; null for any other value.
[[nodiscard]] const char* task_element_type_name(std::int32_t type);
// Exact, case-sensitive; task_element_type_invalid for a text that names no kind.
[[nodiscard]] TaskElementType task_element_type_from_str(std::string_view text);

}  // namespace kovra::game::logic
