// Place selection: the place under the mouse, the planes, the drag handles' presses and
// releases, and the place renderers the editor keeps.

#include "gui/level_editor/editor_interface.h"

#include "base/log/report.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_config.h"
#include "gui/level_editor/moveable_point.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "framework/image/image.h"
#include "logic/game/game.h"
#include "logic/geometry/level_windows.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/shadow_data.h"

#include <limits>

namespace kovra::game::gui {

namespace {

// Stays squared, so callers compare it with a squared radius and need no square root.
float selection_squared_distance(math::Point2f a, math::Point2f b) { return (a - b).length_squared(); }

}  // namespace

// The mouse position is written before the window test, so the out parameter can change even when
// the result is null. Callers use it only after checking the returned game.
logic::Game* EditorInterface::game_with_mouse_in_window_zero(math::Point2f& mouse) const
{
    logic::Game* game = m_desktop->game();
    if (!game)
        return nullptr;
    mouse = m_desktop->mouse_position_f();
    // The editor works in level window 0 only.
    return logic::window_index_at(game->windows(), mouse) == 0 ? game : nullptr;
}

// Works in the local coordinates of the current plane, so the mouse is converted once and then
// compared with the places' own points. The end iterator means no game, a mouse outside window 0,
// or no place close enough.
EditorInterface::PlaceIt EditorInterface::nearest_place()
{
    auto& places = m_places.places();
    math::Point2f mouse;
    logic::Game* game = game_with_mouse_in_window_zero(mouse);
    if (!game)
        return places.end();
    const math::Point2f point = plane_local_position(*game, 0, static_cast<std::int32_t>(m_plane_index), mouse);
    // The selected place is tested with its own radius, apart from the grab radius used for the
    // rest. With a place radius of 20, a selected place 15 away is returned even if another lies 3
    // away.
    const float radius = editor_config::place_radius.value();
    // Within the radius the selected place wins over nearer ones, so a press on it keeps it.
    if (m_it_sel_place != places.end())
        if (const logic::Position* position = current_position(*m_it_sel_place))
            if (position_on_plane(*position, m_plane_index) && selection_squared_distance(position->point(), point) <= radius * radius)
                return m_it_sel_place;
    const float grab = editor_config::grab_radius();
    PlaceIt result = places.end();
    float best = std::numeric_limits<float>::infinity();
    for (auto it = places.begin(); it != places.end(); ++it) {
        const logic::Position* position = current_position(*it);
        if (!position || !position_on_plane(*position, m_plane_index))
            continue;
        const float d2 = selection_squared_distance(position->point(), point);
        // A place exactly at the grab radius still counts. The strict comparison with the best
        // distance keeps the earlier place in the list when two are equally near.
        if (d2 <= grab * grab && d2 < best) {
            best = d2;
            result = it;
        }
    }
    return result;
}

// Tests the mouse against the drawn pixels instead of the places' points, so the raw mouse
// position goes to the drawer without conversion to the plane. Level and plane are checked first,
// which spares the renderer lookup and the pixel test for places that cannot win.
EditorInterface::PlaceIt EditorInterface::selected_place_by_image()
{
    auto& places = m_places.places();
    math::Point2f mouse;
    logic::Game* game = game_with_mouse_in_window_zero(mouse);
    if (!game)
        return places.end();
    PlaceIt result = places.end();
    // Has a meaning only once a result is found. The loop therefore checks the result before
    // comparing levels, and a place at level 0 can still be the first hit.
    std::uint32_t result_level = 0;
    for (auto it = places.begin(); it != places.end(); ++it) {
        const logic::Position* position = current_position(*it);
        if (!position)
            continue;
        // Only a strictly higher level replaces the result: equal levels keep the earlier place.
        if (result != places.end() && result_level >= position->level())
            continue;
        if (!position_on_plane(*position, m_plane_index))
            continue;
        // A place without a live renderer cannot be hit by its image; the developer is told in
        // the log and the search goes on, rather than the game ending.
        const auto entry = m_place_renderers.find(&*it);
        if (!KOVRA_EXPECT(entry != m_place_renderers.end()))
            continue;
        const auto renderer = entry->second.lock();
        if (!KOVRA_EXPECT(renderer))
            continue;
        if (renderer->drawer().pixel_hit(mouse)) {
            result = it;
            result_level = position->level();
        }
    }
    return result;
}

// A linear search, so if two places shared an id the first in the list would be returned.
EditorInterface::PlaceIt EditorInterface::find_place(std::uint32_t id)
{
    auto& places = m_places.places();
    for (auto it = places.begin(); it != places.end(); ++it)
        if (it->id() == id)
            return it;
    return places.end();
}

// The pointer leads into the working list itself. It stays good while other places come and go,
// but not once this place is erased.
logic::Place* EditorInterface::place_by_id(std::uint32_t id)
{
    const PlaceIt it = find_place(id);
    return it == m_places.places().end() ? nullptr : &*it;
}

// Stops at the last plane instead of wrapping round, and does nothing without a game.
void EditorInterface::next_plane()
{
    const logic::Game* game = m_desktop->game();
    const std::size_t planes = game ? game->marking().planes().size() : 0;
    // The one is added on the left because subtracting it from a count of 0 would wrap to a huge
    // number. With 3 planes the index goes 0, 1, 2 and then stays at 2.
    if (m_plane_index + std::size_t{1} < planes)
        ++m_plane_index;
}

void EditorInterface::previous_plane()
{
    if (m_plane_index > 0)
        --m_plane_index;
}

void EditorInterface::on_select_release()
{
    m_select_held = false;
    m_handle.reset();
}

// Setting the current mode again returns early and leaves a held handle alone. A real change drops
// the handle, so a drag begun in one mode does not go on in another.
void EditorInterface::set_mode(std::uint32_t mode)
{
    if (mode == m_mode)
        return;
    m_handle.reset();
    m_mode = mode;
}

// Begins a shadow drag only when the selected place has a known shadow and the mouse is over that
// shadow's picture. The drag flag is cleared first, so every early return leaves no drag running.
void EditorInterface::on_context_press()
{
    m_context_held = true;
    m_shadow_drag = false;
    logic::Game* game = m_desktop->game();
    logic::Place* place = selected_place();
    if (!game || game->editor_mode() != 1 || !place)
        return;
    const auto& data = game->objs_data_manager();
    const BasicStrDup<char> shadow = place->obj_creation_data().shadow_name;
    if (!data || !data->shadow_exists(shadow))
        return;
    // Saved before the drag flag is raised, so the snapshot holds the place as it was before any
    // dragging.
    m_places.save_state();
    const math::Point2f mouse = m_desktop->mouse_position_f();
    const logic::Position* position = current_position(*place);
    const auto shadow_data = data->shadow_data(shadow);
    if (!position || !shadow_data)
        return;
    const math::Vector2f offset = place->obj_creation_data().shadow_shift;
    // The shadow's junction point is laid on the place's position and the place's own shift is
    // added. Position (200, 150), junction (10, 20) and shift (5, -5) give the corner (195, 125).
    const math::Point2f corner = absolute_position(*game, *position) -
                                 math::Vector2f(shadow_data->junction_point.x(), shadow_data->junction_point.y()) +
                                 offset;
    const auto image = m_desktop->obj_visuals_cache().shadow_image(shadow.str());
    if (!image)
        return;
    const math::Rect2f rect(corner, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
    if (!rect.contains(mouse))
        return;
    m_shadow_drag = true;
    // The shift and the mouse are kept together as they were at the press, which gives a drag one
    // fixed starting point to measure from.
    m_shadow_drag_offset = {offset.x(), offset.y()};
    m_shadow_drag_mouse = mouse;
}

void EditorInterface::on_context_release()
{
    m_context_held = false;
    m_shadow_drag = false;
}

// Both the renderer and the map key use the address of the list element. This relies on std::list
// not moving its elements when others are added or removed.
void EditorInterface::create_place_renderers()
{
    for (logic::Place& place : m_places.places()) {
        auto renderer = std::make_shared<PlaceRenderer>(m_desktop, &place, this);
        m_desktop->add_renderer(renderer);
        // The map does not own the renderer, which is why readers must lock the entry and be ready
        // for null.
        m_place_renderers[&place] = renderer;
    }
}

// Renderers may outlive their map entries, so each living one is detached from its place before
// the map forgets it. After the clear they could no longer be reached from here.
void EditorInterface::remove_place_renderers()
{
    for (auto& [place, weak] : m_place_renderers)
        if (const auto renderer = weak.lock())
            renderer->detach_place();
    m_place_renderers.clear();
}

// The end iterator stands for no selection, as nearest_place tests it. The renderers of all places
// go, not just that of the selected one.
void EditorInterface::clear_selection()
{
    m_it_sel_place = m_places.places().end();
    remove_place_renderers();
}

// Null covers both a place that has no entry and one whose renderer is already gone.
std::shared_ptr<PlaceRenderer> EditorInterface::place_renderer(const logic::Place& place) const
{
    const auto it = m_place_renderers.find(&place);
    return it == m_place_renderers.end() ? nullptr : it->second.lock();
}

// The drawer belongs to the renderer, and the shared pointer held here ends on return. The result
// is good only while something else keeps that renderer alive.
obj_drawer::ObjDrawer* EditorInterface::place_drawer(const logic::Place& place) const
{
    const auto renderer = place_renderer(place);
    if (!KOVRA_EXPECT(renderer))
        return nullptr;
    return &renderer->drawer();
}

// Null also when the object's renderer is of another type, since the cast then fails. The returned
// drawer lives no longer than its renderer.
obj_drawer::ObjDrawer* EditorInterface::dyn_obj_drawer(const logic::DynamicObj* dyn_obj) const
{
    if (!KOVRA_EXPECT(dyn_obj))
        return nullptr;
    const auto renderer = std::dynamic_pointer_cast<ObjRenderer>(m_desktop->renderer_obj(*dyn_obj));
    if (!KOVRA_EXPECT(renderer))
        return nullptr;
    return &renderer->drawer();
}

math::Rect2f EditorInterface::drawer_shape_rect(const obj_drawer::ObjDrawer* drawer) const
{
    if (!KOVRA_EXPECT(drawer))
        return {};
    // Built as the hit test sees it; the token keeps the shape alive for this one question.
    const auto alive = std::make_shared<int>(0);
    const ObjShape shape(const_cast<obj_drawer::ObjDrawer*>(drawer), alive);
    // The bounding rectangle is asked for only once the shape is ready; until then the caller gets
    // a default rectangle and the log a report.
    if (!shape.is_ready()) {
        report_expectation("drawer->shape_is_inited()");
        return {};
    }
    return drawer->bounding_rect();
}

// A place tied to a state of a dynamic object is measured by that object's drawer, any other place
// by its own renderer. Failures give a default rectangle.
math::Rect2f EditorInterface::place_shape_rect(const logic::Place& place) const
{
    const logic::Game* game = m_desktop->game();
    if (!game)
        return {};
    const logic::LevelMarking::DynObjStateRef bound = game->marking().find_dyn_obj_state_by_place(place.id());
    if (bound.id.empty())
        return drawer_shape_rect(place_drawer(place));
    const auto dyn_obj = logic::dyn_obj(*game, bound.id);
    if (!KOVRA_EXPECT(dyn_obj))
        return {};
    // The object's picture belongs to its current state. Unless that state stands at this place,
    // the rectangle would describe another place.
    if (dyn_obj->current_state().place_id != static_cast<std::int32_t>(place.id())) {
        report_expectation("Для операции необходимо чтобы динобж переключился в подходящее состояние");
        return {};
    }
    return drawer_shape_rect(dyn_obj_drawer(dyn_obj.get()));
}

}  // namespace kovra::game::gui
