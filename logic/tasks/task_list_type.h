#pragma once
// The kinds of task list and their names, stored as the type word of every task list.

#include <cstdint>
#include <string_view>

namespace kovra::game::logic {

enum class TaskListType : std::uint32_t {
    titles = 0,       // "titles": TasksListTitles
    pairs = 1,        // "pairs": TasksListPairs
    differences = 2,  // "differences": TasksListDifferences
    images = 3,       // "images": TasksListImages
    groups = 4,       // "groups": TasksListGroups
};

// The type named exactly (case and blanks count). Any other text is a fatal error:
// logged with "Wrong task_list_type: " and the text, then thrown as std::runtime_error.
[[nodiscard]] TaskListType task_list_type_from_str(std::string_view text);

}  // namespace kovra::game::logic
