/*
 * Draws a marking place in editor mode as the object that would stand there, with its shadow
 * underneath. The update, draw and shadow passes each ask current_position which of the place's
 * stored positions applies, since that depends on the state of the parent. Drawing parameter set 0
 * belongs to the object and set 1 to the shadow. update writes the image's natural size into set
 * 0, and draw later hands that same set to the drawer.
 */
#include "gui/view/place_renderer.h"

#include "base/config/config_value.h"
#include "gui/view/desktop_context.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/game/game.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/place.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"

namespace kovra::game::gui {

namespace {

// When true, draw requests no contour, even for the place selected first.
const corvel::ConfigValueReadOnly<bool> disable_selected_contour("debug/@disable_draw_selected_obj_contour_in_editor",
                                                                 false);

// Handed to the drawer in place of an object's statistics: no compound part is set, so a
// compound object shows its base picture alone.
obj_drawer::ObjDrawer::CompoundStats& shared_stats()
{
    static obj_drawer::ObjDrawer::CompoundStats stats;
    return stats;
}

}  // namespace

PlaceRenderer::PlaceRenderer(DesktopContext* desktop, logic::Place* place, const PlaceEditorView* editor)
    : BasicGameRenderer(desktop, 0), m_place(place), m_drawer(desktop), m_editor(editor)
{
    // Sets the level at once, so it is right before the first update; a null place leaves the
    // base's value.
    if (m_place)
        m_level = static_cast<std::int32_t>(current_position().level());
}

PlaceRenderer::~PlaceRenderer() = default;

logic::Position& PlaceRenderer::current_position()
{
    // Asked as the game asks it (a missing parent makes the developer choose), then the stored
    // record of that state, which update writes into.
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    (void)m_place->check_parent_id(parent_state_lookup(game));
    auto& positions = m_place->positions();
    if (positions.empty())
        return m_no_position;  // a damaged place: drawn at a default position, never written
    std::size_t index = 0;
    // Without a parent, or when the lookup finds no state for it, the first position is used. A
    // state beyond the list also falls back to it: with three positions, state 1 gives the second
    // and state 5 the first. The result is a reference into the place, so what update writes there
    // changes the place itself.
    if (!m_place->parent_id().empty())
        index = parent_state_lookup(game)(m_place->parent_id()).value_or(0);
    return positions[index < positions.size() ? index : 0];
}

math::Point2<float> PlaceRenderer::place_position(const logic::Position& position) const
{
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // Without a game there is no plane or window to go through, so the stored point is returned
    // unchanged.
    return game ? absolute_position(*game, position) : position.point();
}

bool PlaceRenderer::is_finished() const
{
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // A detached place is tested first, so the renderer finishes whatever the editor mode is.
    return !m_place || !game || game->editor_mode() == 0;
}

void PlaceRenderer::update(float dt)
{
    if (!m_place)
        return;
    logic::Position& position = current_position();
    // Copied at every update because a change of the parent's state can select a position on
    // another plane or level.
    m_plane_index = position.plane();
    m_level = static_cast<std::int32_t>(position.level());
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    const auto& data = game ? game->objs_data_manager() : nullptr;
    if (data && data->obj_data_exists(m_place->obj_name())) {
        const BasicStrDup<char> name = logic::first_presentation_name(*data, m_place->obj_name());
        const auto presentation = name.empty() ? nullptr : data->presentation_data(name);
        // An object without a presentation has an empty name and is not looked up; its drawing
        // size then stays as it was.
        std::array<float, 4> rect{};
        // m_desktop needs no check of its own here: data is only set when a desktop supplied a
        // game. The size is written only if the image rectangle could be found.
        if (presentation &&
            obj_drawer::get_presentation_image_rect(*presentation, m_desktop->obj_visuals_cache().images(), rect))
            position.drawing_params(0).set_size({rect[0], rect[1]}, {rect[2], rect[3]});
    }
    m_drawer.update(dt);
}

void PlaceRenderer::draw(Tulo::Graphics* g)
{
    if (!m_place || !g)
        return;
    const logic::Game* game = m_desktop->game();
    if (!game || game->marking().is_place_bound(m_place->id()))
        return;  // a dynamic object's state stands there
    logic::Position& position = current_position();
    // Flag 0 marks a position that is not placed; it is drawn only when the editor asks for such
    // places.
    if (!(m_editor && m_editor->draw_unplaced_places()) && position.flag() == 0)
        return;
    const auto& data = game->objs_data_manager();
    if (!data || !data->obj_data_exists(m_place->obj_name()))
        return;
    const BasicStrDup<char> name = logic::first_presentation_name(*data, m_place->obj_name());
    const auto presentation = data->presentation_data(name);
    // The shared flags must match the part count of the compound about to be drawn. Going from an
    // object with three parts to one with five adds two entries, both false.
    if (presentation && presentation->out_type == logic::out_compound)
        shared_stats().resize(presentation->compound_out_data.parts.size(), false);
    // Compares addresses, so only this very place gets the contour, not another one with the same
    // object.
    const bool contour = !disable_selected_contour.value() && m_editor && m_editor->first_selected_place() == m_place;
    m_drawer.draw(*g, name, place_position(position), position.drawing_params(0), shared_stats(), contour);
}

void PlaceRenderer::draw_under(Tulo::Graphics* g)
{
    if (!m_place || !g)
        return;
    const logic::Game* game = m_desktop->game();
    const auto& data = game ? game->objs_data_manager() : nullptr;
    const BasicStrDup<char> shadow = m_place->obj_creation_data().shadow_name;
    if (!data || !data->shadow_exists(shadow))
        return;
    const auto shadow_data = data->shadow_data(shadow);
    logic::Position& position = current_position();
    const math::Point2f at = place_position(position);
    const math::Vector2f shift = m_place->obj_creation_data().shadow_shift;
    // The shadow's junction point lands on the place's position, moved by the shift. With the
    // place at (200, 100), junction (30, 10) and shift (5, 0), the shadow's position is (175, 90).
    m_drawer.draw_shadow(*g, shadow,
                         {at.x() - shadow_data->junction_point.x() + shift.x(), at.y() - shadow_data->junction_point.y() + shift.y()},
                         position.drawing_params(1));
}

}  // namespace kovra::game::gui
