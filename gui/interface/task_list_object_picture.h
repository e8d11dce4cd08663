#pragma once
// The picture of an object that the task list shows in the images mode, made from the session's
// object data: the presentation's outline ("contour") or one of its representations ("icon",
// "part"), fitted into the element's box.

#include "base/math/dimensions2.h"
#include "core/skin/contour.h"
#include "gui/interface/task_list_interface.h"
#include "logic/level/play_params.h"
#include "logic/tasks/tasks_list_images.h"
#include "logic/logic_fwd.h"

namespace kovra::game::gui {

// The element's picture and, for an outline, the object's own picture under it with its offset.
// An empty record (reported) when the object data have no picture for the presentation.
[[nodiscard]] ElementImages task_list_object_picture(const core::ObjsDataReader& reader,
                                                     const logic::TasksListImages::ImageItem& item,
                                                     logic::ImageType type, math::Dimensions2i box,
                                                     const core::ContourParams& contour);

// The task list's picture builder over the object data of the desktop's visuals cache (empty
// records while it has none).
[[nodiscard]] decltype(TaskListHooks::build_object_picture) object_picture_builder(DesktopContext* desktop);

}  // namespace kovra::game::gui
