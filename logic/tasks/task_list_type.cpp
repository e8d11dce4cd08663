/*
 * Resolves the text of a task list kind to its enum value by table position; an unknown text ends
 * in an exception.
 */
#include "logic/tasks/task_list_type.h"

#include "base/log/report.h"

#include <array>
#include <string>

namespace kovra::game::logic {

namespace {
// The order must follow TaskListType, because the position found is cast straight to the enum.
constexpr std::array<std::string_view, 5> task_list_type_names = {"titles", "pairs", "differences", "images",
                                                                   "groups"};
}  // namespace

TaskListType task_list_type_from_str(std::string_view text)
{
    // The counter is signed so that the loop can end: after 0 it becomes -1, which an unsigned
    // counter could not.
    for (int value = static_cast<int>(task_list_type_names.size()) - 1; value >= 0; --value) {
        if (text == task_list_type_names[value])
            return static_cast<TaskListType>(value);
    }
    const std::string message = "Wrong task_list_type: " + std::string(text);
    throw_runtime_error({".\\logic\\TaskListType", 27, "kovra::game::logic::task_list_type_from_str"},
                        message.c_str());
}

}  // namespace kovra::game::logic
