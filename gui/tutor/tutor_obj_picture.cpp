/*
 * Turns an object's last drawn presentation into a centre point and a masked region, giving up
 * when there is no renderer, no presentation or an empty visible box.
 */
#include "gui/tutor/tutor_obj_picture.h"

#include "framework/image/memory_image.h"
#include "gui/desktop/game_desktop.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/presentation.h"

namespace kovra::game {

std::optional<ObjPicture> obj_picture(gui::GameDesktop& desktop, const logic::MaterialObj& obj)
{
    const auto renderer = std::dynamic_pointer_cast<gui::ObjRenderer>(desktop.renderer_obj(obj));
    if (!renderer)
        return std::nullopt;
    gui::obj_drawer::ObjDrawer& drawer = renderer->drawer();
    const gui::obj_drawer::Presentation* presentation = drawer.presentation_last();
    const math::Rect2<float> visible = drawer.visible_box();
    if (!presentation || visible.width() <= 0.0f || visible.height() <= 0.0f)
        return std::nullopt;
    // The centre comes from the bounding box, not the visible one: edges 10 and 25 give 17.5, cut
    // to 17.
    const math::Rect2<float> box = drawer.bounding_rect();
    ObjPicture picture;
    picture.centre = {static_cast<int>((box.left() + box.right()) / 2.0f),
                      static_cast<int>((box.top() + box.bottom()) / 2.0f)};
    const math::Point2<float> at = drawer.drawn_position();
    picture.region.position = {static_cast<int>(at.x()), static_cast<int>(at.y())};
    // An image of another kind makes the cast null, leaving the region with a position but no
    // mask.
    picture.region.mask = std::dynamic_pointer_cast<Tulo::MemoryImage>(presentation->image_cache);
    return picture;
}

}  // namespace kovra::game
