/*
 * Plays one named presentation from the game's object data at a fixed position. The constructor
 * looks the data up and puts a cache of it into the renderer's own drawer; from then on update
 * advances that drawer, while draw and is_finished find the cache again by the presentation's id.
 */
#include "gui/view/animation_renderer.h"

#include "base/log/report.h"
#include "gui/view/desktop_context.h"
#include "gui/view/level_positions.h"
#include "gui/view/presentation.h"
#include "logic/game/game.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

namespace kovra::game::gui {

AnimationRenderer::AnimationRenderer(DesktopContext* desktop, BasicStrDup<char> presentation_name,
                                     const logic::Position& position, float play_time)
    : BasicGameRenderer(desktop, static_cast<std::int32_t>(position.level())), m_drawer(desktop), m_position(position)
{
    m_plane_index = position.plane();
    // A null desktop, game or manager is passed down as null data, so the single check below
    // covers the whole chain.
    logic::Game* game = desktop ? desktop->game() : nullptr;
    const auto& manager = game ? game->objs_data_manager() : nullptr;
    m_presentation_data = manager ? manager->presentation_data(presentation_name) : nullptr;
    // Without data nothing is built: the renderer is finished at once.
    if (!KOVRA_EXPECT(m_presentation_data))
        return;
    // The override goes to this one cache; the shared data keeps its own play time.
    const auto presentation = obj_drawer::ObjDrawer::create_presentation_cache(
        m_presentation_data, position.drawing_params(0), {}, play_time);
    if (KOVRA_EXPECT(presentation))
        m_drawer.add_presentation(presentation);
}

bool AnimationRenderer::is_finished() const
{
    // A cache that could not be created also counts as finished, since the drawer then has none to
    // return.
    const auto presentation = m_presentation_data ? m_drawer.presentation(m_presentation_data->id) : nullptr;
    return !presentation || !presentation->animation_drawer.is_playing();
}

void AnimationRenderer::draw(Tulo::Graphics* g)
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (!g || !game || !m_presentation_data)
        return;
    m_drawer.draw(*g, m_presentation_data->id, absolute_position(*game, m_position), m_position.drawing_params(0), {},
                  false);
}

}  // namespace kovra::game::gui
