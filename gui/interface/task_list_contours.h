#pragma once
// A developer aid: for every marked object of the level, the object's own image and the outline
// picture the task list shows for it in the images mode, side by side in one PNG sheet under
// "!contours/", so that the artists can check the outlines the player will see.

#include "logic/logic_fwd.h"

#include <string>

namespace kovra::game::gui {

class TaskListInterface;

// The file of a presentation's sheet: "!contours/" + the name with every path separator and
// ".." made harmless, so a name from level data cannot write outside that folder.
[[nodiscard]] std::string task_list_contour_path(const std::string& presentation_name);

// Writes one sheet per marked place whose object has data and pictures; what is missing is
// reported and only skips its place.
void create_task_list_contours(const logic::LevelMarking& marking, const TaskListInterface& panel,
                               const logic::ObjsDataManager& objs_data);

}  // namespace kovra::game::gui
