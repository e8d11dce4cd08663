#pragma once
// A list of task elements in an object stream, as the titles task list and the titles task
// generator keep it: today each element as a shared object; records of version 0 held only the
// title keys as texts, each of which becomes an obj_by_title element.

#include "logic/tasks/task_element_base.h"
#include "base/base_fwd.h"

#include <memory>
#include <vector>

namespace kovra::game::logic {

using TaskElements = std::vector<std::shared_ptr<TaskElementBase>>;

// u32 count, then each element as a shared object.
void write_task_elements(io::OStream& out, const TaskElements& elements);
// Replaces the elements: shared objects when `as_objects`, else title-key texts.
void read_task_elements(io::IStream& in, TaskElements& elements, bool as_objects);

}  // namespace kovra::game::logic
