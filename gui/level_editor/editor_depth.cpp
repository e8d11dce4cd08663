// Depth ordering: a position moves one step up or down among the positions that overlap it on
// screen, on the current plane; the levels above the insertion point make room.

#include "gui/level_editor/editor_interface.h"

#include "base/log/report.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/moveable_point.h"
#include "logic/game/game.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"

#include <cstdint>

namespace kovra::game::gui {

namespace {

// Beyond every level a position can have: "no level found" in either direction.
constexpr std::int64_t depth_no_level_above = 2000000000;
constexpr std::int64_t depth_no_level_below = -2000000000;

std::int64_t depth_level_of(const logic::Position& position) { return static_cast<std::int32_t>(position.level()); }

}  // namespace

void EditorInterface::for_each_position_in_rect(math::Rect2f rect, const std::function<void(logic::Position&)>& f)
{
    logic::Game* game = m_desktop->game();
    if (!game)
        return;
    for (logic::DynObjInfo& info : game->marking().dyn_obj_infos()) {
        const auto dyn_obj = logic::dyn_obj(*game, info.id);
        if (!math::Rect2f::intersects(drawer_shape_rect(dyn_obj_drawer(dyn_obj.get())), rect))
            continue;
        for (logic::DynObjStateInfo& state : info.states)
            if (position_on_plane(state.position, m_plane_index))
                f(state.position);
    }
    for (logic::Place& place : m_places.places()) {
        // A place on a dynamic object's state is counted through that object above.
        if (place.obj_name().empty() || game->marking().is_place_bound(place.id()))
            continue;
        if (!math::Rect2f::intersects(drawer_shape_rect(place_drawer(place)), rect))
            continue;
        for (logic::Position& position : place.positions())
            if (position_on_plane(position, m_plane_index))
                f(position);
    }
}

void EditorInterface::for_each_position_on_plane(const std::function<void(logic::Position&)>& f, std::uint32_t plane)
{
    logic::Game* game = m_desktop->game();
    if (!game)
        return;
    for (logic::DynObjInfo& info : game->marking().dyn_obj_infos())
        for (logic::DynObjStateInfo& state : info.states)
            if (position_on_plane(state.position, plane))
                f(state.position);
    for (logic::Place& place : m_places.places())
        for (logic::Position& position : place.positions())
            if (position_on_plane(position, plane))
                f(position);
}

void EditorInterface::raise_position(logic::Position& position, math::Rect2f rect)
{
    step_position_level(position, rect, true);
}

void EditorInterface::lower_position(logic::Position& position, math::Rect2f rect)
{
    step_position_level(position, rect, false);
}

void EditorInterface::step_position_level(logic::Position& position, math::Rect2f rect, bool up)
{
    const std::int64_t level = depth_level_of(position);
    const std::int64_t none = up ? depth_no_level_above : depth_no_level_below;
    // The nearest overlapping level above (or below) this one; equal levels never count.
    std::int64_t best = none;
    for_each_position_in_rect(rect, [&](logic::Position& other) {
        const std::int64_t l = depth_level_of(other);
        if (up ? (level < l && l < best) : (best < l && l < level))
            best = l;
    });
    if (best != none) {
        // Up: just above the one found. Down: in its place, which moves up with the rest.
        make_room_above(up ? best : best - 1);
        position.set_level(static_cast<std::uint32_t>(up ? best + 1 : best));
    }
    m_desktop->do_action(logic::GameActionId::marking_changed);
}

void EditorInterface::make_room_above(std::int64_t threshold)
{
    // The whole plane shifts, not only the overlapping owners, so the order of every pair stays.
    for_each_position_on_plane(
        [threshold](logic::Position& other) {
            if (depth_level_of(other) > threshold)
                other.set_level(other.level() + 1);
        },
        m_plane_index);
}

void EditorInterface::move_selected_place_depth(bool up)
{
    logic::Place* place = selected_place();
    if (!place || place->obj_name().empty())
        return;
    m_places.save_state();
    logic::Position* position = current_position(*place);
    if (!position)
        return;
    const math::Rect2f rect = place_shape_rect(*place);
    if (up)
        raise_position(*position, rect);
    else
        lower_position(*position, rect);
}

void EditorInterface::move_selected_state_depth(bool up)
{
    if (m_callbacks.selected_dyn_obj.empty())
        return;
    logic::Game* game = m_desktop->game();
    if (!game)
        return;
    m_places.save_state();
    logic::DynObjInfo* info = game->marking().find_dyn_obj_info(m_callbacks.selected_dyn_obj);
    if (!info) {
        report_expectation("info");
        report_expectation("state != 0");
        return;
    }
    // The state index comes from the dialog: one past the states is refused, never read.
    const std::size_t index = m_callbacks.selected_state;
    if (index >= info->states.size()) {
        report_selection_past_end("dynamic object's states", static_cast<std::int64_t>(index), info->states.size());
        return;
    }
    logic::DynObjStateInfo& state = info->states[index];
    logic::Position* position = &state.position;
    if (state.place_id >= 0)
        if (logic::Place* place = place_by_id(static_cast<std::uint32_t>(state.place_id)))
            if (logic::Position* place_position = current_position(*place))
                position = place_position;
    const auto dyn_obj = logic::dyn_obj(*game, info->id);
    const math::Rect2f rect = drawer_shape_rect(dyn_obj_drawer(dyn_obj.get()));
    if (up)
        raise_position(*position, rect);
    else
        lower_position(*position, rect);
}

void EditorInterface::raise_selected_place() { move_selected_place_depth(true); }
void EditorInterface::lower_selected_place() { move_selected_place_depth(false); }
void EditorInterface::raise_selected_state() { move_selected_state_depth(true); }
void EditorInterface::lower_selected_state() { move_selected_state_depth(false); }

}  // namespace kovra::game::gui
