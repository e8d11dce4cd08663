// The level editor's construction, frame step, editor mode, left press and the commands of its
// keys (undo, redo, paste, the everpresent reset), and opening another level.

#include "gui/level_editor/editor_interface.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/drawing_params_clipboard.h"
#include "gui/level_editor/editor_config.h"
#include "gui/level_editor/moveable_point.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/game/game.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "core/session/session.h"

#include <algorithm>
#include <exception>
#include <ostream>

namespace kovra::game::gui {

namespace {

// Stays squared so that callers compare it with a squared radius and need no root. An offset of
// (3, 4) gives 25, which is not below texture_grab_squared, so a mouse exactly 5 pixels away
// misses the handle.
float squared_distance(math::Point2f a, math::Point2f b)
{
    const float dx = a.x() - b.x();
    const float dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

math::Point2f add(math::Point2f a, math::Point2f b) { return {a.x() + b.x(), a.y() + b.y()}; }

// Texture handles are grabbed strictly within 5 pixels of a corner or an edge middle.
constexpr float texture_grab_squared = 25.0f;

}  // namespace

EditorInterface::EditorInterface(GameDesktop* desktop)
    : corvel::Control(desktop, "menu/editor-interface"), m_revisions(std::make_unique<Revisions>()),
      m_desktop(desktop)
{
    m_it_sel_place = m_places.places().end();  // the list is built after the iterator
}

// The map holds weak pointers: a renderer already gone is skipped, and one still owned elsewhere
// is detached while m_places is alive, since members are destroyed only after this body.
EditorInterface::~EditorInterface()
{
    // The renderers keep plain pointers to the places that are about to go.
    for (auto& [place, renderer] : m_place_renderers)
        if (const auto live = renderer.lock())
            live->detach_place();
}

logic::DynObjStateLookup EditorInterface::parent_state_lookup() const
{
    // The gui:: qualifier is needed because this method hides the free function of the same name.
    // Without a desktop that function gets a null game.
    return gui::parent_state_lookup(m_desktop ? m_desktop->game() : nullptr);
}

logic::Position* EditorInterface::current_position(logic::Place& place) const
{
    auto& positions = place.positions();
    if (positions.empty())
        return nullptr;
    // The parent's state index picks the position. With two positions and a parent in state 2, the
    // index fails the range test below and position 0 is used. The returned pointer leads into the
    // place's own positions, so edits through it change the place.
    std::size_t index = 0;
    if (!place.parent_id().empty())
        index = parent_state_lookup()(place.parent_id()).value_or(0);
    return &positions[index < positions.size() ? index : 0];
}

EditorInterface::PlaceIt EditorInterface::place_with_id(std::int64_t id)
{
    return std::find_if(m_places.places().begin(), m_places.places().end(),
                        [id](const logic::Place& place) { return place.id() == id; });
}

void EditorInterface::update(float seconds)
{
    corvel::Control::update(seconds);
    // Runs before the dialog check, so the states follow their places even while no dialog is
    // connected.
    bind_states_to_places();
    if (!m_callbacks.editor_apply_params)
        return;
    const core::Session* session = m_desktop ? m_desktop->session() : nullptr;
    const core::ObjsDataReader* reader = session ? session->objs_data_reader() : nullptr;
    if (!reader)
        return;
    // The counts are compared for inequality, so a counter that went back also triggers a refresh.
    // Nothing here stores the new count; m_revisions has to be brought up to date elsewhere, or
    // the refresh repeats every frame.
    if (reader->level_objs_change_count() != m_revisions->objs_files) {
        fill_files_objs_list();
        apply_params();
    }
    // The three counters are tested independently: if all of them moved in one frame, the dialog
    // is told three times.
    if (reader->objs_added_count() != m_revisions->objs_data) {
        fill_level_objs_list();
        apply_params();
    }
    if (reader->presentations_added_count() != m_revisions->presentations) {
        fill_presentations_lists();
        apply_params();
    }
}

void EditorInterface::bind_states_to_places()
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (!game)
        return;
    const std::shared_ptr<logic::ObjsDataManager>& data = game->objs_data_manager();
    for (logic::DynObjInfo& info : game->marking().dyn_obj_infos()) {
        for (logic::DynObjStateInfo& state : info.states) {
            // A negative id marks a state that has no place to follow.
            if (state.place_id < 0)
                continue;
            const PlaceIt place = place_with_id(state.place_id);
            if (place == m_places.places().end()) {
                // An empty working copy is accepted silently. An unknown id is reported only when
                // there are places it could have matched.
                if (!m_places.places().empty())
                    report_expectation("m_places.places().empty() || place");
                continue;
            }
            // Stays empty when the object is unknown or there is no data manager, and the state's
            // obj_name is then emptied too. Note that obj_name receives the name of a
            // presentation, not of the object.
            BasicStrDup<char> presentation;
            if (data && data->obj_data_exists(place->obj_name()))
                presentation = logic::first_presentation_name(*data, place->obj_name());
            const logic::Position base = place->obj_creation_data().first_position();
            // Without this comparison the action would be sent for every bound state on every
            // frame.
            if (state.obj_name == presentation && state.position == base)
                continue;
            state.obj_name = presentation;
            state.position = base;
            m_desktop->do_action(logic::GameActionId::editor_params_applied);
        }
    }
}

void EditorInterface::on_editor_mode_entered()
{
    // A handle is created with a pointer to a place, so it must go before reload_places replaces
    // the list.
    m_handle.reset();
    reload_places();
    fill_shadows_list();
    fill_levels_list();
    fill_level_objs_list();
    fill_presentations_lists();
    fill_files_objs_list();
    fill_dyn_objs_list();
    apply_params();
}

void EditorInterface::on_select_press()
{
    // Set before any check, so the button counts as held even when the press grabs nothing or
    // editor mode is off.
    m_select_held = true;
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    logic::Place* place = selected_place();
    if (!game || game->editor_mode() != 1 || !place)
        return;
    // Taken before a handle exists, so undo returns to the place as it was before the drag.
    m_places.save_state();
    const logic::Position* position = current_position(*place);
    if (!position)
        return;
    const math::Point2f mouse = m_desktop->mouse_position_f();
    const math::Point2f absolute = absolute_position(*game, *position);
    if (m_mode == mode_texture)
        grab_texture_handle(*place, mouse, absolute);
    // Texture handles have first claim; the place itself is taken only if none was hit. The
    // by-image mode grabs it at any distance, the other two modes within the radius, its edge
    // included. The mask modes create no handle here.
    if ((m_mode == mode_places || m_mode == mode_texture || m_mode == mode_by_image) && !m_handle) {
        const float radius = editor_config::grab_radius();
        if (m_mode == mode_by_image || squared_distance(absolute, mouse) <= radius * radius)
            m_handle = std::make_shared<MoveablePoint_Place>(game, place, mouse);
    }
}

void EditorInterface::grab_texture_handle(logic::Place& place, math::Point2f mouse, math::Point2f absolute)
{
    const logic::Position* position = current_position(place);
    if (!position)
        return;
    const logic::PositionDrawingParams& params = position->drawing_params(0);
    const math::Vector2f offset = image_offset(place);
    // Corners are stored relative to this base. With a zero offset, corner (-16, -16) of a place
    // drawn at (100, 50) is tested at (84, 34).
    const math::Point2f base(absolute.x() - offset.x(), absolute.y() - offset.y());
    // Handles 0 to 3 are corners, and 4 to 7 are the middles of the edges from corner k to the
    // next, so 7 joins corners 3 and 0. The first hit wins: with corners 0 and 1 at (0, 0) and (6,
    // 0), a mouse at (5, 0) misses corner 0 and takes edge 4 before corner 1 is tried.
    for (int k = 0; k < 4; ++k) {
        const math::Point2f corner = params.corner(k);
        if (squared_distance(add(corner, base), mouse) < texture_grab_squared) {
            m_handle = std::make_shared<MoveablePoint_TextureCorner>(m_desktop->game(), &place, k, mouse);
            return;
        }
        const math::Point2f next = params.corner((k + 1) % 4);
        const math::Point2f middle((corner.x() + next.x()) * 0.5f, (corner.y() + next.y()) * 0.5f);
        if (squared_distance(add(middle, base), mouse) < texture_grab_squared) {
            m_handle = std::make_shared<MoveablePoint_TextureCorner>(m_desktop->game(), &place, k + 4, mouse);
            return;
        }
    }
}

void EditorInterface::paste_drawing_params()
{
    m_places.save_state();
    logic::Place* place = selected_place();
    const std::shared_ptr<logic::PositionDrawingParams>& clipboard = drawing_params_clipboard();
    if (!place || !clipboard)
        return;
    if (logic::Position* position = current_position(*place)) {
        // Overwrites the block by value, so the clipboard keeps its content for further pastes.
        position->drawing_params(0) = *clipboard;
        // Selecting the same place again publishes the pasted values to the dialog.
        select_place(m_it_sel_place);
    }
}

void EditorInterface::undo() { step_history(true); }

void EditorInterface::redo() { step_history(false); }

void EditorInterface::step_history(bool back)
{
    // At either end of the history this leaves the selection and the renderers untouched.
    if (back ? !m_places.can_undo() : !m_places.can_redo())
        return;
    // The selection iterator and the renderers refer to places that the restore replaces, so both
    // are dropped first.
    select_place(m_places.places().end());
    remove_place_renderers();
    try {
        if (back)
            m_places.undo_state();
        else
            m_places.redo_state();
    } catch (const std::exception& e) {
        // A snapshot that cannot be read back leaves what was read of it; the editor goes on.
        error_log << "Level editor: " << (back ? "undo" : "redo") << " failed: " << e.what() << std::endl;
    }
    // The restored list may have a different end, so the iterator is taken again. The steps after
    // it also run when the restore failed, to match whatever the list now holds.
    m_it_sel_place = m_places.places().end();
    create_place_renderers();
    fill_places_list();
    // Checked directly instead of through apply_params, so a missing dialog is not logged here.
    if (m_callbacks.editor_apply_params)
        m_callbacks.editor_apply_params();
}

void EditorInterface::set_obj_everpresent_for_all(bool value)
{
    // One snapshot covers the whole loop, so a single undo brings back the flags of all places.
    m_places.save_state();
    for (logic::Place& place : m_places.places())
        place.set_obj_everpresent(value);
    select_place(m_it_sel_place);
}

void EditorInterface::reselect_place()
{
    if (m_it_sel_place != m_places.places().end())
        select_place(m_it_sel_place);
}

void EditorInterface::reload_places()
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // The renderers point at the places about to be replaced.
    remove_place_renderers();
    m_it_sel_place = m_places.places().end();
    if (game)
        m_places.set_places(game->marking().places());
    // Taken again from the new list: an iterator obtained before set_places need not belong to it,
    // and comparison with the current end is what tells whether anything is selected.
    m_it_sel_place = m_places.places().end();
    create_place_renderers();
    select_place(m_places.places().end());
    fill_places_list();
}

void EditorInterface::open_selected_level()
{
    const LevelFiles* files = selected_entry(m_level_files, m_callbacks.levels_selection, "levels list");
    // The comparison with the open level keeps a repeated choice from reloading it and discarding
    // the working copy.
    if (!files || !m_desktop || *files == m_desktop->level_files())
        return;
    // The list is rebuilt only on entering editor mode: the chosen entry is copied first.
    const LevelFiles chosen = *files;
    // Renderers and selection are released while the old places still exist; reload_places
    // rebuilds them from the marking of the new game.
    remove_place_renderers();
    m_it_sel_place = m_places.places().end();
    m_desktop->set_level_files(chosen);
    (void)m_desktop->prepare_game();
    reload_places();
}

void EditorInterface::select_place_by_id()
{
    // An id that matches no place yields the end, which clears the selection.
    select_place(place_with_id(m_callbacks.selected_place_id));
}

bool EditorInterface::obj_image_rect(const std::string& obj_name, std::array<float, 4>& rect) const
{
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // The conditional yields a temporary shared pointer whose life the reference extends, so the
    // manager stays alive through this call.
    const std::shared_ptr<logic::ObjsDataManager>& data = game ? game->objs_data_manager() : nullptr;
    const BasicStrDup<char> name(obj_name);
    if (!data || !data->obj_data_exists(name))
        return false;
    const BasicStrDup<char> presentation_name = logic::first_presentation_name(*data, name);
    const std::shared_ptr<logic::PresentationData> presentation =
        presentation_name.empty() ? nullptr : data->presentation_data(presentation_name);
    // A missing presentation stops the evaluation here, before rect can be written. The desktop
    // needs no test: data exists only if it came from the desktop's game.
    return presentation &&
           obj_drawer::get_presentation_image_rect(*presentation, m_desktop->obj_visuals_cache().images(), rect);
}

math::Vector2f EditorInterface::image_offset(const logic::Place& place) const
{
    std::array<float, 4> rect{};
    // Only the success of the lookup matters; the rectangle is not used for the result. A place
    // without an object name is not reported.
    if (!place.obj_name().empty() && !obj_image_rect(place.obj_name().str(), rect))
        report_expectation("ok");
    return {};
}

void EditorInterface::apply_params()
{
    if (KOVRA_EXPECT(m_callbacks.editor_apply_params))
        m_callbacks.editor_apply_params();
}

logic::Place* EditorInterface::selected_place()
{
    // The pointer leads into the working copy, so it must not be kept across undo, redo or a
    // reload.
    return m_it_sel_place == m_places.places().end() ? nullptr : &*m_it_sel_place;
}

const logic::Place* EditorInterface::first_selected_place() const
{
    return m_it_sel_place == m_places.places().end() ? nullptr : &*m_it_sel_place;
}

}  // namespace kovra::game::gui
