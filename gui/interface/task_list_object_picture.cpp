#include "gui/interface/task_list_object_picture.h"

#include "framework/image/memory_image.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/task_list_picture.h"

namespace kovra::game::gui {

ElementImages task_list_object_picture(const core::ObjsDataReader& reader, const logic::TasksListImages::ImageItem& item,
                                       logic::ImageType type, math::Dimensions2i box, const core::ContourParams& contour)
{
    const lib::TaskListPictureParams params{item.name.str(), item.angle, item.mirror_x != 0, item.mirror_y != 0};
    lib::TaskListPicture picture;
    lib::task_list_picture(picture, reader, params, type == logic::ImageType::contour ? nullptr : &type, box, contour);
    ElementImages record;
    record.image = picture.picture;
    record.second_image = picture.picture_before_outline;
    record.second_offset = picture.outline_offset;
    return record;
}

decltype(TaskListHooks::build_object_picture) object_picture_builder(DesktopContext* desktop)
{
    return [desktop](const logic::TasksListImages::ImageItem& item, logic::ImageType type, math::Dimensions2i box,
                     const core::ContourParams& contour) {
        const core::ObjsDataReader* reader = desktop ? desktop->obj_visuals_cache().objs_data_reader() : nullptr;
        return reader ? task_list_object_picture(*reader, item, type, box, contour) : ElementImages{};
    };
}

}  // namespace kovra::game::gui
