// The drawer's one prepared shadow: loaded from the visuals cache, colour-adjusted with the
// shadow's own parameters once, and played by the shadow spot until the name or the parameters
// change.

#include "gui/view/obj_drawer.h"

#include "corvel/skins/animation_data.h"
#include "framework/image/memory_image.h"
#include "gui/view/colour_adjustment.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/game/game.h"
#include "logic/objects_data/objs_data_manager.h"

namespace kovra::game::gui::obj_drawer {

void ObjDrawer::draw_shadow(Tulo::Graphics& g, BasicStrDup<char> shadow_name, math::Point2<float> position,
                            const logic::PositionDrawingParams& params)
{
    const std::string name = shadow_name.str();
    if (!(name == m_shadow_name && params == m_shadow_params)) {
        m_shadow_image.reset();
        logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
        const auto& manager = game ? game->objs_data_manager() : nullptr;
        // The shared picture of the cache is only read: its copy gets the adjustments and the
        // spot gets a one-frame layout of its own.
        std::shared_ptr<Tulo::MemoryImage> picture;
        if (manager && manager->shadow_exists(shadow_name))
            picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(m_desktop->obj_visuals_cache().shadow_image(name));
        if (picture) {
            m_shadow_name = name;
            m_shadow_params = params;
            create_image(m_shadow_image, 0, 0, 0, 0, *picture, params);
        }
        if (m_shadow_image) {
            m_shadow_spot.set_animation(m_shadow_image.get(),
                                        std::make_shared<corvel::AnimationRegularData>(*m_shadow_image, 1));
            m_shadow_spot.set_play_time(1.0f);
            m_shadow_spot.set_loop(true);
            m_shadow_spot.play();
        } else {
            // No data, or data whose picture is missing: no shadow.
            m_shadow_name.clear();
            m_shadow_params = logic::PositionDrawingParams();
            m_shadow_spot.stop();
        }
    }
    if (!m_shadow_image)
        return;
    m_shadow_spot.set_draw_factor_a(params.angle);
    m_shadow_spot.set_draw_factor_b(params.scale);
    m_shadow_spot.set_subpixel_position(position);
    m_shadow_spot.draw(&g);
}

}  // namespace kovra::game::gui::obj_drawer
