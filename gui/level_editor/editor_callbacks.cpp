// Publishing the editor's selection in the callbacks record and building the lists the dialog
// shows.

#include "gui/level_editor/editor_interface.h"

#include "base/files/directory_iterator.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/session/session.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_config.h"
#include "logic/game/game.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>
#include <ostream>

namespace kovra::game::gui {

namespace {

bool obj_entry_less(const EditorCallbacks::ObjEntry& a, const EditorCallbacks::ObjEntry& b)
{
    // Equal group and name compare false both ways, which std::sort requires of its ordering.
    return a.group != b.group ? a.group < b.group : a.name < b.name;
}

// Whether a listed file is there: through the pack layer when one is registered.
bool listed_file_exists(const std::string& path)
{
    if (PakInterfaceBase* pak = logic::pak_interface())
        return pak->file_exists(path.c_str());
    return file_exists(path);
}

// Null when the desktop or its session is absent, so each list builder has to test the result
// before reading through it.
core::ObjsDataReader* session_reader(const GameDesktop* desktop)
{
    const core::Session* session = desktop ? desktop->session() : nullptr;
    return session ? session->objs_data_reader() : nullptr;
}

}  // namespace

void report_selection_past_end(const char* list_name, std::int64_t index, std::size_t size)
{
    error_log << "Level editor: the selection " << std::to_string(index) << " of the " << list_name
              << " lies past its " << std::to_string(size) << " entries; ignored" << std::endl;
}

BasicStrDup<char> to_pooled_text(const std::string& text) { return BasicStrDup<char>(text); }

// The six words come from the entry's default member initializers, so a change there changes what
// is appended here.
void append_default_entry(EditorCallbacks::DefaultEntries& record) { record.entries.emplace_back(); }

// Makes the place current and republishes every list selection and parameter that depends on it.
// The iterator has to belong to m_places, whose end() stands for no selection.
void EditorInterface::select_place(PlaceIt place)
{
    m_it_sel_place = place;
    EditorCallbacks& c = m_callbacks;
    if (place == m_places.places().end()) {
        c.param_x = c.param_y = 0.0f;
        c.param_place_flag = c.param_everpresent = c.param_creation_flag = 0;
        c.param_effect_flag_1 = c.param_effect_flag_2 = c.param_color_on = 0;
        // The neutral values are not all zero: shown and both scales rest at 1, so an unselected
        // record describes a visible place at its normal size.
        c.param_shown = 1;
        c.param_creation_value = 0;
        c.param_effect_0 = c.param_effect_1 = c.param_effect_2 = c.param_hue = c.param_effect_4 = 0.0f;
        c.param_angle = 0.0f;
        c.param_scale = c.param_scale2 = 1.0f;
        c.param_effect2_4 = c.param_angle2 = 0.0f;
        c.param_presentation.clear();
        c.level_objs_selection = -1;
        c.selected_place_id = -1;
    } else {
        const logic::Place& p = *place;
        const logic::Position q = p.position(parent_state_lookup());
        // Block 0 supplies the flips, the tint and the main effect values; block 1 supplies only
        // the second alpha, angle and scale.
        const logic::PositionDrawingParams& first = q.drawing_params(0);
        const logic::PositionDrawingParams& second = q.drawing_params(1);
        c.param_parent_id = p.parent_id();
        c.param_place_flag = p.editor_flag();
        c.param_everpresent = p.obj_everpresent();
        c.param_shown = q.flag();
        c.param_creation_flag = p.obj_creation_data().lit;
        c.param_effect_flag_1 = first.flip_horizontal;
        c.param_effect_flag_2 = first.flip_vertical;
        select_level_obj(p.obj_name().str());
        select_shadow_name(p.obj_creation_data().shadow_name.str(), false);
        c.param_x = q.point().x();
        c.param_y = q.point().y();
        c.param_creation_value = static_cast<std::int32_t>(p.obj_creation_data().score_group);
        c.param_effect_0 = first.brightness;
        c.param_effect_1 = first.contrast;
        c.param_effect_2 = first.saturation;
        c.param_hue = first.hue;
        c.param_effect_4 = first.alpha;
        c.param_angle = first.angle;
        c.param_scale = first.scale;
        c.param_effect2_4 = second.alpha;
        c.param_angle2 = second.angle;
        c.param_scale2 = second.scale;
        c.param_color_on = first.tint;
        c.param_presentation = q.presentation_name();
        // The id becomes signed here because the record uses -1 for no place.
        c.selected_place_id = static_cast<std::int32_t>(p.id());
    }
    // Comes last in both branches, once the record has been filled in for the new selection.
    apply_params();
}

void EditorInterface::select_level_obj(const std::string& obj_name)
{
    // Rebuild before searching: an index means something only for the list's present sorted order,
    // and the fill itself resets the selection to -1, so setting it earlier would be lost.
    fill_level_objs_list();
    const auto& list = m_callbacks.level_objs;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&obj_name](const EditorCallbacks::ObjEntry& e) { return e.name == obj_name; });
    // A name the list leaves out, such as that of a dynamic-kind object, gives -1.
    m_callbacks.level_objs_selection = found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

// Lists the campaign's levels in campaign order, then the dialog files found on disk. The shown
// names and m_level_files grow together through one lambda, so an index into one picks the
// matching entry of the other; sorting or filtering just one of them would open the wrong level.
void EditorInterface::fill_levels_list()
{
    m_callbacks.levels.clear();
    m_level_files.clear();
    m_callbacks.levels_selection = -1;
    const core::Session* session = m_desktop ? m_desktop->session() : nullptr;
    const LevelFiles* current = m_desktop ? &m_desktop->level_files() : nullptr;
    const auto add = [this, current](const std::string& shown, const LevelFiles& files) {
        // Tested before the push, when the size is still the index the new entry will get: with
        // two entries listed, a match selects 2. If several entries match, the last one wins.
        if (current && files == *current)
            m_callbacks.levels_selection = static_cast<std::int32_t>(m_callbacks.levels.size());
        m_callbacks.levels.push_back(shown);
        m_level_files.push_back(files);
    };
    if (const core::CampaignBase* campaign = session ? session->campaign() : nullptr) {
        for (const core::LevelId& id : campaign->levels_ids()) {
            const core::LevelActions& actions = campaign->level_actions(id);
            const int game_action = core::first_game_action_index(actions);
            // A level without a game action has no level file to offer.
            if (game_action < 0)
                continue;
            // The cast gives null when the action carries another type of data, and such a level
            // is left out.
            const auto* data = dynamic_cast<const core::LevelActionData_Game*>(
                actions[static_cast<std::size_t>(game_action)].data.get());
            if (data)
                add(data->fname, LevelFiles(id.str(), data->fname));
        }
    }
    const std::string dialogs = editor_config::levels_dir.value() + "/dialogs/";
    for (const DirectoryEntry& entry : DirectoryIterator(dialogs + "*.xml", DirectoryIterator::accept_files)) {
        // The length test guards the subtraction below, which is unsigned and would wrap for a
        // name shorter than four characters.
        if (entry.file_name.size() < 4 || !listed_file_exists(entry.full_path()))
            continue;
        // Drops the four characters of ".xml": "intro.xml" has nine, so five are kept and the
        // entry becomes "/dialogs/intro".
        const std::string name = "/dialogs/" + entry.file_name.substr(0, entry.file_name.size() - 4);
        add(name, LevelFiles(name));
    }
}

void EditorInterface::fill_level_objs_list()
{
    auto& list = m_callbacks.level_objs;
    list.clear();
    m_callbacks.level_objs_selection = -1;
    // Added before the sort, so it takes its place by group like the rest: '<' sorts after digits
    // and before letters, and index 0 is not guaranteed to be this entry.
    list.push_back({editor_empty_entry, editor_empty_entry});
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (const auto& data = game ? game->objs_data_manager() : nullptr) {
        for (const auto& [name, obj_data] : data->data()->objs) {
            if (!KOVRA_EXPECT(obj_data))
                continue;
            // Everything but dynamic objects is listed here; those are offered through dyn_objs
            // instead.
            if (obj_data->kind != logic::ObjData::dynamic_kind)
                list.push_back({obj_data->group, obj_data->name.str()});
        }
    }
    std::sort(list.begin(), list.end(), obj_entry_less);
    // Records the reader's count as of this fill; without a reader the earlier count stays.
    if (const core::ObjsDataReader* reader = session_reader(m_desktop))
        m_revisions->objs_data = reader->objs_added_count();
}

void EditorInterface::fill_files_objs_list()
{
    auto& list = m_callbacks.files_objs;
    list.clear();
    const core::ObjsDataReader* reader = session_reader(m_desktop);
    // With no reader the list stays empty and the recorded revision is left alone.
    if (!reader)
        return;
    for (const std::shared_ptr<logic::ObjData>& obj_data : reader->level_objs_data())
        if (obj_data->kind == logic::ObjData::static_kind)
            list.push_back({obj_data->group, obj_data->name.str()});
    std::sort(list.begin(), list.end(), obj_entry_less);
    m_revisions->objs_files = reader->level_objs_change_count();
}

// Fills two lists from the same reader: all presentations it holds, and those named by its level
// files. One recorded count serves both, so they are rebuilt together.
void EditorInterface::fill_presentations_lists()
{
    m_callbacks.presentations.clear();
    m_callbacks.files_presentations.clear();
    const core::ObjsDataReader* reader = session_reader(m_desktop);
    if (!reader)
        return;
    for (const auto& [id, presentation_data] : reader->data()->presentations)
        if (KOVRA_EXPECT(presentation_data))
            m_callbacks.presentations.push_back(presentation_data->id.str());
    std::sort(m_callbacks.presentations.begin(), m_callbacks.presentations.end());
    for (const BasicStrDup<char>& name : reader->level_presentation_names()) {
        // The level list holds only names, so each is looked up and skipped when no data comes
        // back.
        const std::shared_ptr<logic::PresentationData> presentation_data = reader->presentation_data(name);
        if (KOVRA_EXPECT(presentation_data))
            m_callbacks.files_presentations.push_back(presentation_data->id.str());
    }
    std::sort(m_callbacks.files_presentations.begin(), m_callbacks.files_presentations.end());
    m_revisions->presentations = reader->presentations_added_count();
}

void EditorInterface::fill_dyn_objs_list()
{
    m_callbacks.dyn_objs.clear();
    // The chosen id is dropped even when there is no game, since it may not occur in the rebuilt
    // list.
    m_callbacks.selected_dyn_obj.clear();
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (!game)
        return;
    for (const logic::DynObjInfo& info : game->marking().dyn_obj_infos())
        m_callbacks.dyn_objs.push_back({info.id, static_cast<std::uint32_t>(info.states.size())});
    std::sort(m_callbacks.dyn_objs.begin(), m_callbacks.dyn_objs.end(),
              [](const EditorCallbacks::DynObjEntry& a, const EditorCallbacks::DynObjEntry& b) { return a.id < b.id; });
}

void EditorInterface::fill_shadows_list()
{
    m_callbacks.shadows.clear();
    m_callbacks.shadows_selection = -1;
    // Names are sorted on their own before being appended, so this entry stays at index 0 and the
    // sorted name n sits at n + 1: "b" and "a" give "<empty>", "a", "b".
    m_callbacks.shadows.push_back(editor_empty_entry);
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (const auto& data = game ? game->objs_data_manager() : nullptr) {
        std::vector<std::string> names = data->shadow_names();
        std::sort(names.begin(), names.end());
        m_callbacks.shadows.insert(m_callbacks.shadows.end(), names.begin(), names.end());
    }
}

// Keeps the order of the place container and includes places without an object, whose name is then
// empty.
void EditorInterface::fill_places_list()
{
    m_callbacks.places.clear();
    m_callbacks.places.reserve(m_places.places().size());
    for (const logic::Place& place : m_places.places())
        m_callbacks.places.push_back({static_cast<std::int32_t>(place.id()), place.obj_name().str()});
}

}  // namespace kovra::game::gui
