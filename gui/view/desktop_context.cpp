#include "gui/view/desktop_context.h"

#include "gui/view/effect_renderer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/star_builders.h"
#include "logic/objects/material_obj.h"

namespace kovra::game::gui {

void DesktopContext::add_tip_stars(const std::shared_ptr<Tulo::Image>& picture,
                                   const logic::PositionDrawingParams& params, BasicGameRenderer& renderer)
{
    // The stars follow the renderer through a weak pointer, which only the list's own pointer gives.
    const auto obj = renderer.rendered_obj().lock();
    const auto held = obj ? renderer_obj(*obj) : nullptr;
    if (held.get() != &renderer)
        return;
    if (auto stars = create_tip_stars(this, picture, params, std::dynamic_pointer_cast<ObjRenderer>(held)))
        add_renderer(stars);
}

}  // namespace kovra::game::gui
