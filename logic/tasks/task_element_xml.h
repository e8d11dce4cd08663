#pragma once
// Builds a task element from a "task_element" node of a level description or a person's
// task list, by the node's "type" attribute.

#include "logic/tasks/task_element_base.h"

#include <memory>

namespace kovra::game::logic {

// The element the node names, read from it. No "type": empty, nothing reported. A type text
// that names no kind: empty, reported as "type != task_element_type_invalid" and "task_element".
[[nodiscard]] std::shared_ptr<TaskElementBase> task_element_from_xml(const corvel::xml::Node& node,
                                                                Tulo::XMLEncoding source);

}  // namespace kovra::game::logic
