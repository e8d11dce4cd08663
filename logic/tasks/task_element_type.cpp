/*
 * Translates element kinds to their texts and back through one table indexed by the enum value, so
 * a new kind needs its name at the matching position.
 */
#include "logic/tasks/task_element_type.h"

#include <array>
#include <cstddef>

namespace kovra::game::logic {

namespace {
constexpr std::array<const char*, 2> names = {"obj_by_title", "compound_complete"};
}  // namespace

const char* task_element_type_name(std::int32_t type)
{
    // Both -1 (task_element_type_invalid) and 2 fail the range test and give null.
    return type >= 0 && static_cast<std::size_t>(type) < names.size() ? names[static_cast<std::size_t>(type)]
                                                                       : nullptr;
}

TaskElementType task_element_type_from_str(std::string_view text)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i])
            return static_cast<TaskElementType>(i);
    }
    return task_element_type_invalid;
}

}  // namespace kovra::game::logic
