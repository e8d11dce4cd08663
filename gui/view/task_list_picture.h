#pragma once
// The picture of an object in the task list: its presentation's image (the first frame of an
// animation) or one of its representations, mirrored and rotated as the element asks, fitted
// into the element's box and, for a presentation's image, given a smooth outline.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "core/skin/contour.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::logic {
enum class ImageType : std::int32_t;
}  // namespace kovra::game::logic

namespace kovra::game::lib {

struct TaskListPictureParams {
    std::string presentation_id;
    float angle = 0.0f;  // radians
    bool mirror_horizontally = false;
    bool mirror_vertically = false;
};

struct TaskListPicture {
    std::shared_ptr<Tulo::MemoryImage> picture;
    std::shared_ptr<Tulo::MemoryImage> picture_before_outline;  // set only when outlined
    math::Point2<int> outline_offset{0, 0};                      // both the outline width
};

// Fills result. Without a representation the presentation's image is taken (its id unknown:
// "presentation_data_it != objs_data_reader.data()->presentations.end()" reported; no cache:
// "presentation"), the box shrinks by the outline on every side and the fitted picture is
// outlined with the contour's look. With one, the reader's image of that representation is
// fitted into the whole box. Without a picture "obj_image" is reported and result stays as it was.
void task_list_picture(TaskListPicture& result, const core::ObjsDataReader& reader,
                       const TaskListPictureParams& params, const logic::ImageType* representation,
                       math::Dimensions2<int> box, const core::ContourParams& outline);

}  // namespace kovra::game::lib
