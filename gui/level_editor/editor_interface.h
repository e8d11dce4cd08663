#pragma once
// The level editor of the play screen: edits the marking places of the level being played on a
// working copy with whole-state undo, draws its overlay on the level, imports artwork as new
// objects, and is driven by the dialog module through the shared callbacks record. The play
// desktop builds it only when cheating is on, routes keys and presses to it and shows, hides and
// leaves it. Sections below follow the editor's jobs; each job's file keeps its own helpers in
// its section.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/math/vector2.h"
#include "corvel/controls/control.h"
#include "gui/level/level_files.h"
#include "gui/level_editor/editor_callbacks.h"
#include "gui/level_editor/places_with_undo.h"
#include "gui/view/place_renderer.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game::logic {
struct PositionDrawingParams;
class DynamicObj;
class Game;
class ObjData;
class Place;
class Position;
class PresentationData;
struct ObjReaction;
}  // namespace kovra::game::logic

namespace kovra::game::gui {

class GameDesktop;
class MoveablePoint;
class PlaceRenderer;

namespace obj_drawer {
class ObjDrawer;
}  // namespace obj_drawer

class EditorInterface final : public corvel::Control, public PlaceEditorView {
public:
    using Places = PlacesWithUndo::Places;
    using PlaceIt = Places::iterator;

    // The editing modes.
    enum Mode : std::uint32_t {
        mode_places = 0,
        mode_texture = 1,
        mode_mask_paint = 2,
        mode_mask_create = 3,
        mode_by_image = 4,
    };

    // ---- Construction, frame step, editor mode, undo and the commands of the keys ----

    // A child of the desktop with the skin path "menu/editor-interface"; nothing selected.
    explicit EditorInterface(GameDesktop* desktop);
    ~EditorInterface() override;

    // Binds the dynamic objects' states to their places' positions (game action `editor_params_applied` for each
    // changed state) and, once the dialog is there, refreshes the lists whose data changed.
    void update(float seconds) override;
    // The desktop switched editor mode on: the handle goes, the places are reloaded, every list
    // is rebuilt and the dialog told.
    void on_editor_mode_entered();
    // Left press (after the press on the level): in editor mode, a snapshot and a handle grabbed
    // by the selected place's point, or by a texture corner or edge in the texture mode.
    void on_select_press();
    // Key V: the copied drawing block over the selected place's first block.
    void paste_drawing_params();
    // Keys Z and X: one step back or forward; nothing at the ends of the history.
    void undo();
    void redo();
    // Key E (with false): every place's everpresent flag.
    void set_obj_everpresent_for_all(bool value);
    // After a right click changed dynamic objects' states: publishes the selection again.
    void reselect_place();
    // The level marking's places into the working copy; nothing selected.
    void reload_places();
    // Slot 0: the level chosen in the levels list is loaded (nothing for none, for the current
    // level, or for an index past the list).
    void open_selected_level();
    // Slot 13: selects the place whose id the dialog wrote.
    void select_place_by_id();
    // The image of the object's first presentation as {width, height, anchor x, anchor y} (the
    // anchor as fractions of the size: what PositionDrawingParams::set_size takes); false, with
    // rect unchanged, when the object, its presentation or the image is unknown.
    [[nodiscard]] bool obj_image_rect(const std::string& obj_name, std::array<float, 4>& rect) const;
    // Where the texture quad's corners are measured from, less the place's level point: the
    // corners of a drawing block are relative to the anchor, which is the place's point, so this
    // is (0, 0); "ok" is reported when the place's object has no image rectangle.
    [[nodiscard]] math::Vector2f image_offset(const logic::Place& place) const;
    // Calls the dialog's editor_apply_params; without it, logs the expectation and skips it.
    void apply_params();

    // The current state index of a dynamic object of the game, for Place::position.
    [[nodiscard]] logic::DynObjStateLookup parent_state_lookup() const;
    // The stored position of the place's current state (the first one without a parent, or
    // when the parent is missing); null for a place without positions.
    [[nodiscard]] logic::Position* current_position(logic::Place& place) const;

    [[nodiscard]] GameDesktop* desktop() const { return m_desktop; }
    [[nodiscard]] EditorCallbacks& callbacks() { return m_callbacks; }
    [[nodiscard]] PlacesWithUndo& places_doc() { return m_places; }
    [[nodiscard]] std::uint32_t mode() const { return m_mode; }
    [[nodiscard]] std::uint32_t plane_index() const { return m_plane_index; }
    // Null when nothing is selected.
    [[nodiscard]] logic::Place* selected_place();
    [[nodiscard]] bool has_handle() const { return static_cast<bool>(m_handle); }

    // PlaceEditorView: what the place renderers ask.
    [[nodiscard]] bool draw_unplaced_places() const override { return get_show_all_places(); }
    [[nodiscard]] const logic::Place* first_selected_place() const override;

    // ---- The callbacks record: publishing the selection and building the lists ----

    // Makes the place (or none, with the end) the selection, publishes its parameters and tells
    // the dialog.
    void select_place(PlaceIt place);
    // Rebuilds the level-objects list and selects the first entry of that object name (-1 none).
    void select_level_obj(const std::string& obj_name);
    void fill_levels_list();
    void fill_level_objs_list();
    void fill_files_objs_list();
    void fill_presentations_lists();
    void fill_dyn_objs_list();
    void fill_shadows_list();
    void fill_places_list();

    // ---- Depth ordering of positions on the current plane ----

    void for_each_position_in_rect(math::Rect2f rect, const std::function<void(logic::Position&)>& f);
    void for_each_position_on_plane(const std::function<void(logic::Position&)>& f, std::uint32_t plane);
    void raise_position(logic::Position& position, math::Rect2f rect);
    void lower_position(logic::Position& position, math::Rect2f rect);
    void raise_selected_place();
    void lower_selected_place();
    void raise_selected_state();
    void lower_selected_state();

    // ---- Place selection, planes, drag handles and place renderers ----

    // The place nearest to the mouse on the current plane (the selected one wins within the
    // radius), or the end.
    [[nodiscard]] PlaceIt nearest_place();
    // The first place of that id, or the end / null.
    [[nodiscard]] PlaceIt find_place(std::uint32_t id);
    [[nodiscard]] logic::Place* place_by_id(std::uint32_t id);
    void next_plane();
    void previous_plane();
    void on_select_release();
    void set_mode(std::uint32_t mode);
    void on_context_press();
    void on_context_release();
    void create_place_renderers();
    void remove_place_renderers();
    void clear_selection();
    [[nodiscard]] std::shared_ptr<PlaceRenderer> place_renderer(const logic::Place& place) const;
    [[nodiscard]] obj_drawer::ObjDrawer* place_drawer(const logic::Place& place) const;
    [[nodiscard]] obj_drawer::ObjDrawer* dyn_obj_drawer(const logic::DynamicObj* obj) const;
    [[nodiscard]] math::Rect2f drawer_shape_rect(const obj_drawer::ObjDrawer* drawer) const;
    [[nodiscard]] math::Rect2f place_shape_rect(const logic::Place& place) const;

    // ---- The overlay drawn over the level ----

    void on_draw(Tulo::Graphics& g);
    void draw_brush(Tulo::Graphics& g);
    [[nodiscard]] std::shared_ptr<const lib::BrushMask> make_brush() const;
    void draw_planes_info(Tulo::Graphics& g);
    // How the brush reads and sets the screen's cursor kind; the desktop wires both. Unset, the
    // brush leaves the cursor as it is.
    void set_cursor_access(std::function<int()> cursor_kind, std::function<void(int)> set_cursor_kind);

    // ---- Place parameter callbacks, docking and saving ----

    void apply_position();
    void apply_presentation();
    void apply_shown();
    void apply_creation_flag();
    void apply_place_flag();
    void apply_everpresent();
    void apply_creation_value();
    void apply_effect_flag_1();
    void apply_effect_flag_2();
    void apply_parent();
    void apply_color_on();
    void apply_effect_0();
    void apply_effect_1();
    void apply_effect_2();
    void apply_effect_4();
    void apply_hue();
    void apply_angle();
    void apply_scale();
    void apply_effect2_4();
    void apply_angle2();
    void apply_scale2();
    // Key C: the selected place's first drawing block into the clipboard.
    void copy_drawing_params();
    void select_shadow_name(const std::string& name, bool apply);
    void set_show_all_places(bool show);
    [[nodiscard]] bool get_show_all_places() const;
    // Keys F5 and F7: shows the editor control at the left or the right edge.
    void dock_left();
    void dock_right();
    void save_level_data();
    void save_objs_data();

    // ---- Adding objects and place commands ----

    void add_objs_from_images(const std::vector<std::string>& paths);
    void add_obj_from_animation_3d(const std::vector<std::string>& paths);
    void save_files(lib::objs_from_images::ObjsFromImages& result);
    // Appends a copy with its renderer; no snapshot (callers take it).
    PlaceIt add_place(const logic::Place& place);
    void set_selected_place_obj();
    void set_selected_place_shadow();
    void delete_selected_place();
    void reload_objs_data();
    [[nodiscard]] std::shared_ptr<logic::ObjData> obj_data(const std::string& name) const;
    [[nodiscard]] std::shared_ptr<logic::PresentationData> presentation_data(const std::string& name) const;
    // Binds every callback into the editor, sets the level-objects selection and the selected place id to -1.
    EditorCallbacks* init_callbacks();

    // ---- Press on the level ----

    // Whether a press at the point (screen pixels) is the editor's own: it lands on the visible
    // editor control or on a widget of the game window outside the screens' controls (the
    // editor's dialog is drawn there). Such a press never reaches the level.
    [[nodiscard]] bool take_press(math::Point2<int> point) const;
    void on_level_press();
    // Adds a place at the plane point (bound to a dynamic object under the mouse) and selects it.
    void add_place_at(math::Point2f point);

private:
    // What the editor last saw of the object-data reader, and one display flag.
    struct Revisions {
        std::uint32_t objs_data = 0;
        std::uint32_t objs_files = 0;
        std::uint32_t presentations = 0;
        bool show_all_places = true;
    };

    // ---- Construction, frame step, editor mode (private) ----
    // Binds the dynamic objects' states to their places for one frame.
    void bind_states_to_places();
    // The grab of a texture corner or edge in the texture mode.
    void grab_texture_handle(logic::Place& place, math::Point2f mouse, math::Point2f absolute);
    // The shared steps of undo and redo.
    void step_history(bool back);
    // The first place of that id in list order, or the end.
    [[nodiscard]] PlaceIt place_with_id(std::int64_t id);

    // ---- Data of the editor ----
    std::unique_ptr<Revisions> m_revisions;
    GameDesktop* m_desktop = nullptr;
    std::uint32_t m_plane_index = 0;
    PlaceIt m_it_sel_place;
    std::vector<LevelFiles> m_level_files;
    std::map<const logic::Place*, std::weak_ptr<PlaceRenderer>> m_place_renderers;
    bool m_shadow_drag = false;
    math::Point2f m_shadow_drag_offset;
    math::Point2f m_shadow_drag_mouse;
    PlacesWithUndo m_places;
    std::shared_ptr<MoveablePoint> m_handle;
    std::uint32_t m_mode = mode_places;
    bool m_select_held = false;
    bool m_context_held = false;
    math::Point2<int> m_last_mouse;
    EditorCallbacks m_callbacks;

    // ---- Depth ordering (private) ----
    // raise_position (up) or lower_position; `marking_changed` in every case.
    void step_position_level(logic::Position& position, math::Rect2f rect, bool up);
    // Every level of the current plane above the threshold goes up by one.
    void make_room_above(std::int64_t threshold);
    // The selected place's current position (raise_selected_place, lower_selected_place) or the
    // dialog's chosen dynamic-object state (raise_selected_state, lower_selected_state) one step up or down.
    void move_selected_place_depth(bool up);
    void move_selected_state_depth(bool up);

    // ---- Place selection and handles (private) ----
    // The game when the mouse (given back as floats) lies in level window 0; null otherwise.
    [[nodiscard]] logic::Game* game_with_mouse_in_window_zero(math::Point2f& mouse) const;
    // The topmost place on the current plane whose drawn image holds the mouse (equal levels:
    // the earlier place), or the end; a place without a live renderer is logged and skipped.
    [[nodiscard]] PlaceIt selected_place_by_image();

    // ---- Overlay (private) ----
    // Everything of on_draw that runs only in editor mode.
    void draw_overlay(Tulo::Graphics& g, logic::Game& game);
    [[nodiscard]] bool mouse_over_interface(math::Point2<int> mouse) const;
    void draw_place_squares(Tulo::Graphics& g, logic::Game& game);
    void draw_texture_quad(Tulo::Graphics& g, const logic::Place& place, const logic::Position& position,
                           math::Point2f level_point);
    // The brush stroke from last frame's mouse point to this one into the selected place's mask.
    void paint_mask(logic::Game& game, math::Point2<int> mouse);
    // The mask the session's reader keeps for the place's object; null when none.
    [[nodiscard]] std::shared_ptr<core::MaskData> mask_of(const logic::Place& place) const;
    void show_brush_cursor();
    void restore_cursor();
    [[nodiscard]] Tulo::Font* overlay_font() const;
    void draw_overlay_text(Tulo::Graphics& g, const std::string& text, const std::string& skin_path);
    std::function<int()> m_cursor_kind;
    std::function<void(int)> m_set_cursor_kind;
    std::optional<int> m_cursor_before_brush;  // the kind shown before the brush appeared

    // ---- Place parameter callbacks (private) ----
    using PlaceChange = std::function<void(logic::Place&, logic::Position&)>;
    // Runs the change on the selected place and its current position (nothing without a
    // selection), after an undo snapshot when asked.
    void apply_to_selected_place(bool snapshot, const PlaceChange& change);
    // One effect value of the record into a float of drawing block 0 or 1; no snapshot.
    void apply_effect_value(float EditorCallbacks::*param, float logic::PositionDrawingParams::*value, int block);
    // The angle (or the scale) of the record into drawing block 0 or 1; a refused value is
    // written back into the record as the one in force.
    void apply_turn(float EditorCallbacks::*param, int block, bool angle);
    // The level's objects file (and shadows file) written through the session's reader; false,
    // told to the developer, when one could not be written (the old file then stays).
    bool save_objs_files(bool with_shadows);

    // ---- Adding objects and place commands (private) ----
    // The level path, or its file name alone with "editor/@cut_level_path_for_add_objects_images".
    [[nodiscard]] std::string level_folder_text() const;
    // One above every position on the plane (dynamic-object states and places), at least 1.
    [[nodiscard]] std::uint32_t level_above_plane(std::uint32_t plane) const;
    // The place's current first drawing block takes the size and anchor of the object's image.
    void fit_to_obj_image(logic::Place& place, const std::string& obj_name);

    // ---- Press on the level (private) ----
    // The selected place's object becomes a new mask cut from the picture of the nearest place.
    void create_mask_for_selected_place();
};

// Slot 49: the reaction's action data becomes a new default object of the kind (0 set state,
// 1 cursor type, 2 tooltip, 3 compound set part; any other: none); the kind is stored always.
void set_action_kind(logic::ObjReaction& reaction, int kind);
// The colour made from a hue (0 red, 0.5 violet (127, 0, 255)).
[[nodiscard]] Tulo::Color hue_to_color(float hue);
// Slot 47: appends one default state to the object data.
void add_obj_state(std::shared_ptr<logic::ObjData> obj_data);

}  // namespace kovra::game::gui
