#pragma once
// The record the level editor shares with its dialog module: callbacks into the editor (bound by
// the editor), one callback into the dialog (editor_apply_params, set by the module), the
// published parameters of the selected place and the lists the dialog shows. The dialog writes a
// parameter or a selection index, then calls the slot that applies it. Both sides are built by
// this project, so the record is plain C++ shared by the same compiler.

#include "base/text/str_dup.h"
#include "framework/framework_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
class ObjData;
class PresentationData;
struct ObjReaction;
}  // namespace kovra::game::logic

namespace kovra::game::gui {

struct EditorCallbacks {
    using Command = std::function<void()>;
    using Paths = std::vector<std::string>;

    // {group, object name} of a level-objects or file-objects entry.
    struct ObjEntry {
        std::string group;
        std::string name;
        friend bool operator==(const ObjEntry&, const ObjEntry&) = default;
    };
    // {id, number of states} of a dynamic-objects entry.
    struct DynObjEntry {
        std::string id;
        std::uint32_t state_count = 0;
        friend bool operator==(const DynObjEntry&, const DynObjEntry&) = default;
    };
    // {place id, object name} of a places entry.
    struct PlaceEntry {
        std::int32_t id = 0;
        std::string obj_name;
        friend bool operator==(const PlaceEntry&, const PlaceEntry&) = default;
    };
    // An entry of six words appended by append_default_entry: 0, 0, -1, 0, 0, -1.
    struct DefaultEntry {
        std::int32_t words[6] = {0, 0, -1, 0, 0, -1};
        friend bool operator==(const DefaultEntry&, const DefaultEntry&) = default;
    };
    // A record holding a list of such entries.
    struct DefaultEntries {
        std::vector<DefaultEntry> entries;
    };

    // Where the dialog draws: the game window's widget tree, a font for its texts and the
    // window's size.
    struct DialogHost {
        Tulo::WidgetManager* widgets = nullptr;
        Tulo::Font* font = nullptr;
        int width = 0;
        int height = 0;
    };

    // Callback slots, in slot order (0 to 52).
    Command open_selected_level;                                  // 0
    Command set_mode_places;                                      // 1
    Command set_mode_texture;                                     // 2
    Command set_mode_mask_paint;                                  // 3
    Command set_mode_mask_create;                                 // 4
    Command set_mode_by_image;                                    // 5
    Command noop;                                                 // 6
    Command next_plane;                                           // 7
    Command previous_plane;                                       // 8
    Command reload_objs_data;                                     // 9
    Command save_level_data;                                      // 10
    std::function<void(const Paths&)> add_objs_from_images;       // 11
    std::function<void(const Paths&)> add_obj_from_animation_3d;  // 12
    Command select_place_by_id;                                   // 13
    std::function<void(bool)> set_show_all_places;                // 14
    std::function<bool()> get_show_all_places;                    // 15
    Command set_selected_place_obj;                               // 16
    Command apply_parent;                                         // 17
    Command apply_position;                                       // 18
    Command apply_presentation;                                   // 19
    Command apply_shown;                                          // 20
    Command apply_creation_flag;                                  // 21
    Command apply_place_flag;                                     // 22
    Command apply_everpresent;                                    // 23
    Command apply_creation_value;                                 // 24
    Command raise_selected_place;                                 // 25
    Command lower_selected_place;                                 // 26
    Command delete_selected_place;                                // 27
    Command apply_effect_flag_1;                                  // 28
    Command apply_effect_flag_2;                                  // 29
    Command apply_color_on;                                       // 30
    Command apply_effect_0;                                       // 31
    Command apply_effect_1;                                       // 32
    Command apply_effect_2;                                       // 33
    Command apply_hue;                                            // 34
    Command apply_effect_4;                                       // 35
    Command apply_angle;                                          // 36
    Command apply_scale;                                          // 37
    Command apply_effect2_4;                                      // 38
    Command apply_angle2;                                         // 39
    Command apply_scale2;                                         // 40
    Command set_selected_place_shadow;                            // 41
    Command raise_selected_state;                                 // 42
    Command lower_selected_state;                                 // 43
    // Empty when the level's object-data manager does not hold the name.
    std::function<std::shared_ptr<logic::ObjData>(const std::string&)> obj_data;                    // 44
    std::function<std::shared_ptr<logic::PresentationData>(const std::string&)> presentation_data;  // 45
    std::function<BasicStrDup<char>(const std::string&)> to_pooled_text;                          // 46
    std::function<void(std::shared_ptr<logic::ObjData>)> add_obj_state;                            // 47
    std::function<void(DefaultEntries&)> append_default_entry;                                     // 48
    std::function<void(logic::ObjReaction&, int)> set_action_kind;                                 // 49
    Command save_objs_data;                                                                        // 50
    Command save_objs_data_2;                                                                      // 51
    Command editor_apply_params;  // 52: set by the dialog module, called by the editor

    // Parameters of the selected place: published by the editor, written by the dialog before
    // the slot that applies them.
    float param_x = 0.0f;
    float param_y = 0.0f;
    std::string param_presentation;
    std::string param_parent_id;
    std::uint8_t param_place_flag = 0;
    std::uint8_t param_everpresent = 0;
    std::uint8_t param_shown = 0;
    std::uint8_t param_creation_flag = 0;
    std::uint8_t param_effect_flag_1 = 0;
    std::uint8_t param_effect_flag_2 = 0;
    std::uint8_t param_color_on = 0;
    std::int32_t param_creation_value = 0;
    float param_effect_0 = 0.0f;
    float param_effect_1 = 0.0f;
    float param_effect_2 = 0.0f;
    float param_hue = 0.0f;
    float param_effect_4 = 0.0f;
    float param_angle = 0.0f;
    float param_scale = 0.0f;
    float param_effect2_4 = 0.0f;
    float param_angle2 = 0.0f;
    float param_scale2 = 0.0f;
    float param_brush_size = 0.0f;  // written by the dialog only

    // Published lists; a selection of -1 means none.
    std::vector<std::string> levels;
    std::int32_t levels_selection = -1;
    std::vector<ObjEntry> level_objs;
    std::int32_t level_objs_selection = -1;
    std::vector<DynObjEntry> dyn_objs;
    std::string selected_dyn_obj;       // a dynamic object's id, written by the dialog
    std::uint32_t selected_state = 0;   // a state index of it, written by the dialog
    std::vector<std::string> presentations;
    std::vector<std::string> shadows;
    std::int32_t shadows_selection = -1;
    std::vector<ObjEntry> files_objs;
    std::vector<std::string> files_presentations;
    std::vector<PlaceEntry> places;
    std::int32_t selected_place_id = -1;

    // Set by the desktop; the dialog asks it when it is first shown.
    std::function<DialogHost()> dialog_host;
};

// The text "<empty>" that stands for no object and no shadow in the lists.
inline constexpr const char* editor_empty_entry = "<empty>";

// Logs a selection index that lies past its list's end.
void report_selection_past_end(const char* list_name, std::int64_t index, std::size_t size);

// The entry at a selection index written by the dialog: null for a negative index, and for an
// index past the list's end (logged, never read).
template <class List>
[[nodiscard]] const typename List::value_type* selected_entry(const List& list, std::int32_t index,
                                                              const char* list_name)
{
    if (index < 0)
        return nullptr;
    if (static_cast<std::size_t>(index) >= list.size()) {
        report_selection_past_end(list_name, index, list.size());
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

// Slot 46: the pooled text of the same characters.
[[nodiscard]] BasicStrDup<char> to_pooled_text(const std::string& text);
// Slot 48: appends one entry 0, 0, -1, 0, 0, -1.
void append_default_entry(EditorCallbacks::DefaultEntries& record);

}  // namespace kovra::game::gui
