// Adding objects from images and animations, and the place commands of the object side: the
// object and the shadow of the selected place, deleting it, re-reading the object definitions,
// and binding the callbacks record.

#include "gui/level_editor/editor_interface.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "core/session/session.h"
#include "corvel/skins/skin.h"
#include "gui/desktop/game_desktop.h"
#include "gui/lib/path_functions.h"
#include "gui/level_editor/moveable_point.h"
#include "gui/level_editor/objects_from_images.h"
#include "gui/view/obj_drawer.h"
#include "logic/game/game.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <algorithm>
#include <exception>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> cut_level_path_for_add_objects_images(
    "editor/@cut_level_path_for_add_objects_images", false);

const char* const add_objects_caption = "Подтверждение";

// The dialog's "<empty>" entry stands for no name.
std::string chosen_entry_name(const std::string& entry) { return entry == editor_empty_entry ? std::string() : entry; }

}  // namespace

// The folder text handed to objs_from_images::build for new objects. The setting is read at each
// call: by default the text is the whole base path, such as data/logic/levels/forest, and with the
// setting on it is only what file_name_without_ext leaves of it.
std::string EditorInterface::level_folder_text() const
{
    const std::string& path = m_desktop->level_files().base_path();
    return cut_level_path_for_add_objects_images.value() ? lib::file_name_without_ext(path) : path;
}

// Returns one more than the highest level used on the plane, so a new place lands above what is
// there. Levels 2, 5 and 3 give 6; a plane with nothing on it gives 1, because the search starts
// from 0.
std::uint32_t EditorInterface::level_above_plane(std::uint32_t plane) const
{
    std::uint32_t highest = 0;
    const auto on_plane = [&](const logic::Position& position) {
        if (position.plane() == static_cast<std::int32_t>(plane))
            highest = std::max(highest, position.level());
    };
    // Every state of a dynamic object counts, not just the current one, so the result is above the
    // object in whichever state it is. Without a game only the editor's own places are searched.
    if (const logic::Game* game = m_desktop->game())
        for (const auto& info : game->marking().dyn_obj_infos())
            for (const auto& state : info.states)
                on_plane(state.position);
    for (const auto& place : m_places.places())
        for (const auto& position : place.positions())
            on_plane(position);
    return highest + 1;
}

// Gives the place's current position the picture size of the named object. The name is a
// parameter, so callers may fit the place before they rename it. Without a current position or a
// picture rectangle the old size stays.
void EditorInterface::fit_to_obj_image(logic::Place& place, const std::string& obj_name)
{
    std::array<float, 4> rect{};
    logic::Position* position = place_current_position(m_desktop->game(), place);
    // Drawing params 0 belong to the object's picture and 1 to its shadow, as save_files() also
    // has it; the shadow's size is not touched here.
    if (position && obj_image_rect(obj_name, rect))
        position->drawing_params(0).set_size({rect[0], rect[1]}, {rect[2], rect[3]});
}

void EditorInterface::add_objs_from_images(const std::vector<std::string>& paths)
{
    m_places.save_state();
    const auto result = lib::objs_from_images::build(level_folder_text(), paths);
    save_files(*result);
}

// Adds one object made from the chosen animation files. It differs from add_objs_from_images() in
// that the result is built without pictures and then filled by add_animation_3d; both end in
// save_files().
void EditorInterface::add_obj_from_animation_3d(const std::vector<std::string>& paths)
{
    m_places.save_state();
    const std::string folder = level_folder_text();
    const std::string animation_name = lib::objs_from_images::animation_name_of(paths);
    const auto result = lib::objs_from_images::build(folder, {});
    // With no animation name there is nothing to add, so it stops before any file is written or
    // place created.
    if (animation_name.empty()) {
        report_expectation("Ошибка\nСреди выбранных файлов нет ни одного с расширением a3d");
        return;
    }
    lib::objs_from_images::add_animation_3d(*result, animation_name, paths);
    save_files(*result);
}

// Writes the pictures first, then registers the definitions with the reader, and only then creates
// the places that use them by name. If the user declines after a failed write, no definition or
// place is added, but the pictures already written stay on disk.
void EditorInterface::save_files(lib::objs_from_images::ObjsFromImages& result)
{
    bool all_saved = true;
    // A failed picture does not end the loop: the rest are still written, each failure is
    // reported, and the question below is asked once for all of them.
    for (const auto& image : result.images_data())
        if (!image->save()) {
            all_saved = false;
            report_expectation("save_files() выполнилось неуспешно");
        }
    if (!all_saved) {
        // Message boxes take their texts in the Windows code page.
        const std::string text = platform::utf8_to_ansi("Не все файлы объектов были сохранены.\nДобавить объекты?");
        const std::string caption = platform::utf8_to_ansi(add_objects_caption);
        if (platform::message_box(text.c_str(), caption.c_str(), platform::mb_yesno | platform::mb_iconquestion) !=
            platform::id_yes)
            return;
    }

    core::Session* session = m_desktop->session();
    core::ObjsDataReader* reader = session ? session->objs_data_reader() : nullptr;
    logic::Game* game = m_desktop->game();
    if (!KOVRA_EXPECT(reader && game))
        return;
    // Objects, presentations and shadows all go in before the first place is made, since a place
    // holds only the names of its object and shadow.
    for (const auto& obj_data : result.objs_data())
        reader->add_level_obj_data(obj_data);
    for (const auto& presentation : result.presentations_data())
        reader->add_level_presentation_data(presentation);
    for (const auto& shadow : result.shadows_data())
        reader->add_level_shadow_data(shadow);

    // The level is worked out again for each placement, and add_place() has by then stored the one
    // before. With 4 as the highest level on the plane, three placements get 5, 6 and 7, so they
    // stack in the order of the list.
    for (const auto& placement : result.objs_placements()) {
        logic::Position position(0, static_cast<std::int32_t>(m_plane_index), placement.position,
                                 level_above_plane(m_plane_index), 1);
        if (placement.image_params)
            position.drawing_params(0).set_size(*placement.image_params);
        if (!placement.shadow_name.empty())
            position.drawing_params(1).set_size(placement.shadow_image_params);
        // The id is taken from the game's marking although the place goes into the editor's list;
        // the marking is given the editor's places when editor mode is left.
        logic::Place place(game->marking().take_next_place_id(), position);
        place.set_obj_name(placement.obj_name);
        if (!placement.shadow_name.empty()) {
            place.obj_creation_data().shadow_name = placement.shadow_name;
            place.obj_creation_data().shadow_shift = {placement.shadow_position.x(), placement.shadow_position.y()};
        }
        (void)add_place(place);
    }
    // The frame step sees the reader's new revisions and refreshes the dialog.
}

// Stores a copy of the place and gives it a renderer; the returned iterator points at the stored
// copy, not at the argument. The renderer and the key in m_place_renderers both use the address of
// that copy, so the container must not move its elements when others are added or erased.
EditorInterface::PlaceIt EditorInterface::add_place(const logic::Place& place)
{
    m_places.places().push_back(place);
    const PlaceIt added = std::prev(m_places.places().end());
    fill_places_list();
    auto renderer = std::make_shared<PlaceRenderer>(m_desktop, &*added, this);
    m_desktop->add_renderer(renderer);
    // The map holds the renderer weakly, so it does not keep it alive; users must lock it or test
    // it for expiry first.
    m_place_renderers[&*added] = renderer;
    return added;
}

// Gives the selected place the object chosen in the dialog's list and fits its size to that
// object's picture. Without a chosen entry or a selected place, the place list stays as it is. The
// empty entry clears the name.
void EditorInterface::set_selected_place_obj()
{
    m_places.save_state();
    const EditorCallbacks::ObjEntry* entry =
        selected_entry(m_callbacks.level_objs, m_callbacks.level_objs_selection, "level-objects");
    if (!entry)
        return;
    const std::string name = chosen_entry_name(entry->name);
    logic::Place* place = selected_place();
    if (!place)
        return;
    fit_to_obj_image(*place, name);
    place->set_obj_name(BasicStrDup<char>(name));
}

// Changes only the shadow's name; unlike the object command it does not refit, so the shadow's
// size and shift stay as they were.
void EditorInterface::set_selected_place_shadow()
{
    m_places.save_state();
    const std::string* entry = selected_entry(m_callbacks.shadows, m_callbacks.shadows_selection, "shadows");
    if (!entry)
        return;
    if (logic::Place* place = selected_place())
        place->obj_creation_data().shadow_name = BasicStrDup<char>(chosen_entry_name(*entry));
}

// Removes the selected place together with its renderer. The order matters: the renderer holds a
// pointer to the place, so it is detached before the place is erased, and the selection is reset
// before the list and the dialog are refreshed.
void EditorInterface::delete_selected_place()
{
    m_places.save_state();
    logic::Place* place = selected_place();
    if (!place)
        return;
    if (const auto found = m_place_renderers.find(place); found != m_place_renderers.end()) {
        // The lock gives null when the renderer is already gone; then only the map entry has to be
        // removed.
        if (const auto renderer = found->second.lock())
            renderer->detach_place();  // it finishes, and the desktop drops it at its next frame
        m_place_renderers.erase(found);
    }
    m_places.places().erase(m_it_sel_place);
    // The erase has made m_it_sel_place invalid, so the selection is moved to end(), which stands
    // for no place.
    select_place(m_places.places().end());
    fill_places_list();
    apply_params();
}

// Reads the object definitions again and brings the editor up to date with them. The image cache
// is cleared first, so that the sizes taken below do not come from old pictures; then the places
// are refitted, their drawers cleared and the dialog's lists filled again. The steps after the
// reading run even if it failed or there is no session.
void EditorInterface::reload_objs_data()
{
    if (corvel::Skin* skin = corvel::Skin::instance())
        skin->clear_image_cache();
    core::Session* session = m_desktop->session();
    if (core::ObjsDataReader* reader = session ? session->objs_data_reader() : nullptr) {
        // A file that cannot be read ends the reading, not the program: what was read stays.
        try {
            reader->read_common_objs(false);  // masks painted since the start stay as they are
            // The level's files come after the common ones; if reading the common ones throws,
            // these are not read at all.
            reader->read_objs_files(logic::LevelMarking::level_data_files(m_desktop->level_files().base_path()));
        } catch (const std::exception& e) {
            report_exception(KOVRA_HERE, e);
        }
    }
    for (auto& place : m_places.places())
        fit_to_obj_image(place, place.obj_name().str());
    // The keys are addresses of stored places, which holds because delete_selected_place() removes
    // the map entry before it erases the place.
    for (const auto& [place, weak_renderer] : m_place_renderers)
        if (!weak_renderer.expired())
            if (obj_drawer::ObjDrawer* drawer = place_drawer(*place))
                drawer->clear();
    fill_level_objs_list();
    fill_presentations_lists();
    fill_files_objs_list();
    fill_dyn_objs_list();
    fill_shadows_list();
    apply_params();
}

// Looks a definition up for the dialog. The result is an empty pointer when there is no game, no
// data manager or no object of that name, so callers must test it.
std::shared_ptr<logic::ObjData> EditorInterface::obj_data(const std::string& name) const
{
    const logic::Game* game = m_desktop->game();
    const BasicStrDup<char> pooled(name);
    if (!game || !game->objs_data_manager() || !game->objs_data_manager()->obj_data_exists(pooled))
        return {};
    return game->objs_data_manager()->obj_data(pooled);
}

// Works as obj_data() does, with the same empty result for an unknown name.
std::shared_ptr<logic::PresentationData> EditorInterface::presentation_data(const std::string& name) const
{
    const logic::Game* game = m_desktop->game();
    const BasicStrDup<char> pooled(name);
    if (!game || !game->objs_data_manager() || !game->objs_data_manager()->presentation_exists(pooled))
        return {};
    return game->objs_data_manager()->presentation_data(pooled);
}

// Binds the dialog's commands to this editor and returns the editor's own record, not a copy. The
// lambdas capture this, so the editor must outlive whoever calls through the record;
// DesktopLevelEditor ensures it by declaring the module after the editor, which destroys the
// module first.
EditorCallbacks* EditorInterface::init_callbacks()
{
    EditorCallbacks& c = m_callbacks;
    c.open_selected_level = [this] { open_selected_level(); };
    c.set_mode_places = [this] { set_mode(mode_places); };
    c.set_mode_texture = [this] { set_mode(mode_texture); };
    c.set_mode_mask_paint = [this] { set_mode(mode_mask_paint); };
    c.set_mode_mask_create = [this] { set_mode(mode_mask_create); };
    c.set_mode_by_image = [this] { set_mode(mode_by_image); };
    c.noop = [] {};
    c.next_plane = [this] { next_plane(); };
    c.previous_plane = [this] { previous_plane(); };
    c.reload_objs_data = [this] { reload_objs_data(); };
    c.save_level_data = [this] { save_level_data(); };
    c.add_objs_from_images = [this](const EditorCallbacks::Paths& paths) { add_objs_from_images(paths); };
    c.add_obj_from_animation_3d = [this](const EditorCallbacks::Paths& paths) { add_obj_from_animation_3d(paths); };
    c.select_place_by_id = [this] { select_place_by_id(); };
    c.set_show_all_places = [this](bool show) { set_show_all_places(show); };
    c.get_show_all_places = [this] { return get_show_all_places(); };
    c.set_selected_place_obj = [this] { set_selected_place_obj(); };
    c.apply_parent = [this] { apply_parent(); };
    c.apply_position = [this] { apply_position(); };
    c.apply_presentation = [this] { apply_presentation(); };
    c.apply_shown = [this] { apply_shown(); };
    c.apply_creation_flag = [this] { apply_creation_flag(); };
    c.apply_place_flag = [this] { apply_place_flag(); };
    c.apply_everpresent = [this] { apply_everpresent(); };
    c.apply_creation_value = [this] { apply_creation_value(); };
    c.raise_selected_place = [this] { raise_selected_place(); };
    c.lower_selected_place = [this] { lower_selected_place(); };
    c.delete_selected_place = [this] { delete_selected_place(); };
    c.apply_effect_flag_1 = [this] { apply_effect_flag_1(); };
    c.apply_effect_flag_2 = [this] { apply_effect_flag_2(); };
    c.apply_color_on = [this] { apply_color_on(); };
    c.apply_effect_0 = [this] { apply_effect_0(); };
    c.apply_effect_1 = [this] { apply_effect_1(); };
    c.apply_effect_2 = [this] { apply_effect_2(); };
    c.apply_hue = [this] { apply_hue(); };
    c.apply_effect_4 = [this] { apply_effect_4(); };
    c.apply_angle = [this] { apply_angle(); };
    c.apply_scale = [this] { apply_scale(); };
    c.apply_effect2_4 = [this] { apply_effect2_4(); };
    c.apply_angle2 = [this] { apply_angle2(); };
    c.apply_scale2 = [this] { apply_scale2(); };
    c.set_selected_place_shadow = [this] { set_selected_place_shadow(); };
    c.raise_selected_state = [this] { raise_selected_state(); };
    c.lower_selected_state = [this] { lower_selected_state(); };
    c.obj_data = [this](const std::string& name) { return obj_data(name); };
    c.presentation_data = [this](const std::string& name) { return presentation_data(name); };
    // These four are plain functions that need no editor, so they are bound by address and not
    // through a lambda.
    c.to_pooled_text = &to_pooled_text;
    c.add_obj_state = &add_obj_state;
    c.append_default_entry = &append_default_entry;
    c.set_action_kind = &set_action_kind;
    c.save_objs_data = [this] { save_objs_data(); };
    c.save_objs_data_2 = [this] { save_objs_data(); };
    // editor_apply_params stays empty: the dialog module sets it.
    c.level_objs_selection = -1;
    c.selected_place_id = -1;
    return &c;
}

// Appends a default state to the definition itself, so everyone who shares this pointer sees it. A
// null pointer, such as the one obj_data() returns for an unknown name, is ignored.
void add_obj_state(std::shared_ptr<logic::ObjData> obj_data)
{
    if (obj_data)
        obj_data->states.push_back(logic::ObjDataState{});
}

}  // namespace kovra::game::gui
