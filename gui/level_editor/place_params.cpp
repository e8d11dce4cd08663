// Place parameter callbacks: each copies one parameter of the record into the selected place;
// beside them copying a drawing block, the shadow name choice, docking and the save commands.

#include "gui/level_editor/editor_interface.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "core/session/session.h"
#include "framework/image/color.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/drawing_params_clipboard.h"
#include "gui/level_editor/moveable_point.h"
#include "logic/game/game.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects_data/obj_action_data_compound_set_part.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/objects_data/obj_action_set_state.h"
#include "logic/objects_data/obj_action_tooltip.h"
#include "logic/objects_data/obj_reaction.h"
#include "logic/objects_data/objs_data_reader.h"
#include "platform/message_box.h"

#include <cmath>

namespace kovra::game::gui {

namespace {

// A value written by the dialog module; one that is no number is refused (logged) and nothing
// changes, so a broken field never reaches the marking file.
bool place_param_is_number(float value) { return KOVRA_EXPECT(std::isfinite(value)); }

// Changes the colour alone: whether the tint is on and the stored hue are left to the callers. The
// colour's alpha is not carried over.
void set_color_from_hue(logic::PositionDrawingParams& block, float hue)
{
    const Tulo::Color color = hue_to_color(hue);
    block.tint_color = {color.GetRed(), color.GetGreen(), color.GetBlue()};
}

}  // namespace

// The common path of the callbacks that edit a place: it finds the selected place and its current
// position and hands both to the change. With no place selected, or no current position, the
// change is not run, so the callbacks need no null tests of their own.
void EditorInterface::apply_to_selected_place(bool snapshot, const PlaceChange& change)
{
    logic::Place* place = selected_place();
    if (!place)
        return;
    // Saved before the change runs, so that the state kept is the one from before the edit.
    if (snapshot)
        m_places.save_state();
    logic::Position* position = current_position(*place);
    if (!position)
        return;
    change(*place, *position);
}

void EditorInterface::apply_position()
{
    // Both coordinates are tested before anything happens: a bad y also keeps a good x from being
    // applied, and no state is saved.
    if (!place_param_is_number(m_callbacks.param_x) || !place_param_is_number(m_callbacks.param_y))
        return;
    apply_to_selected_place(true, [this](logic::Place&, logic::Position& position) {
        position.set_point({m_callbacks.param_x, m_callbacks.param_y});
    });
}

void EditorInterface::apply_presentation()
{
    apply_to_selected_place(true, [this](logic::Place&, logic::Position& position) {
        position.set_presentation_name(m_callbacks.param_presentation);
    });
}

void EditorInterface::apply_shown()
{
    apply_to_selected_place(true, [this](logic::Place&, logic::Position& position) {
        // Whatever non-zero value the dialog sends is stored as 1.
        position.set_flag(m_callbacks.param_shown != 0 ? 1 : 0);
    });
}

void EditorInterface::apply_creation_flag()
{
    apply_to_selected_place(true, [this](logic::Place& place, logic::Position&) {
        place.obj_creation_data().lit = m_callbacks.param_creation_flag != 0;
    });
}

void EditorInterface::apply_place_flag()
{
    apply_to_selected_place(true, [this](logic::Place& place, logic::Position&) {
        place.set_editor_flag(m_callbacks.param_place_flag != 0);
    });
}

void EditorInterface::apply_everpresent()
{
    apply_to_selected_place(true, [this](logic::Place& place, logic::Position&) {
        place.set_obj_everpresent(m_callbacks.param_everpresent != 0);
    });
}

void EditorInterface::apply_creation_value()
{
    apply_to_selected_place(true, [this](logic::Place& place, logic::Position&) {
        place.obj_creation_data().score_group = static_cast<std::uint32_t>(m_callbacks.param_creation_value);
    });
}

void EditorInterface::apply_effect_flag_1()
{
    apply_to_selected_place(true, [this](logic::Place&, logic::Position& position) {
        // Block 0 is the main drawing block that most callbacks here edit; block 1 is reached
        // through the callbacks with a 2 after "effect", "angle" or "scale".
        position.drawing_params(0).flip_horizontal = m_callbacks.param_effect_flag_1 != 0;
    });
}

void EditorInterface::apply_effect_flag_2()
{
    apply_to_selected_place(true, [this](logic::Place&, logic::Position& position) {
        position.drawing_params(0).flip_vertical = m_callbacks.param_effect_flag_2 != 0;
    });
}

// Does not go through apply_to_selected_place(), because it needs the running game to look up the
// parent and works on the place without a current position. An empty id removes the parent.
void EditorInterface::apply_parent()
{
    logic::Place* place = selected_place();
    logic::Game* game = m_desktop->game();
    if (!place || !game)
        return;
    m_places.save_state();
    if (m_callbacks.param_parent_id.empty()) {
        place->clear_parent();
        return;
    }
    // A name of no live dynamic object leaves the parent as it was; the emptied field tells the
    // dialog so.
    const auto parent = logic::dyn_obj(*game, m_callbacks.param_parent_id);
    if (!parent) {
        m_callbacks.param_parent_id.clear();
        return;
    }
    // The number of the parent's states is passed along with its id, as counted at this moment.
    place->set_parent(parent->id(), parent->states().size());
}

// The colour is written even when the tint is being turned off, so it matches the hue field in
// either case. The block's own hue is left alone here; apply_hue() is what stores it.
void EditorInterface::apply_color_on()
{
    if (!place_param_is_number(m_callbacks.param_hue))
        return;
    apply_to_selected_place(false, [this](logic::Place&, logic::Position& position) {
        logic::PositionDrawingParams& block = position.drawing_params(0);
        block.tint = m_callbacks.param_color_on != 0;
        set_color_from_hue(block, m_callbacks.param_hue);
    });
}

// Takes the source field and the target field as member pointers, so the callbacks below differ
// only in the pair they name and the block. No state is saved for these edits.
void EditorInterface::apply_effect_value(float EditorCallbacks::*param, float logic::PositionDrawingParams::*value,
                                         int block)
{
    const float given = m_callbacks.*param;
    if (!place_param_is_number(given))
        return;
    apply_to_selected_place(false, [&](logic::Place&, logic::Position& position) {
        position.drawing_params(block).*value = given;
    });
}

void EditorInterface::apply_effect_0()
{
    apply_effect_value(&EditorCallbacks::param_effect_0, &logic::PositionDrawingParams::brightness, 0);
}

void EditorInterface::apply_effect_1()
{
    apply_effect_value(&EditorCallbacks::param_effect_1, &logic::PositionDrawingParams::contrast, 0);
}

void EditorInterface::apply_effect_2()
{
    apply_effect_value(&EditorCallbacks::param_effect_2, &logic::PositionDrawingParams::saturation, 0);
}

void EditorInterface::apply_effect_4()
{
    apply_effect_value(&EditorCallbacks::param_effect_4, &logic::PositionDrawingParams::alpha, 0);
}

// Writes the same field as apply_effect_4(), but in block 1, so the two alphas are set
// independently.
void EditorInterface::apply_effect2_4()
{
    apply_effect_value(&EditorCallbacks::param_effect2_4, &logic::PositionDrawingParams::alpha, 1);
}

void EditorInterface::apply_hue()
{
    if (!place_param_is_number(m_callbacks.param_hue))
        return;
    // The hue and the colour made from it are stored together; changing one without the other
    // would leave the block contradicting itself. The tint switch is not touched.
    apply_to_selected_place(false, [this](logic::Place&, logic::Position& position) {
        logic::PositionDrawingParams& block = position.drawing_params(0);
        block.hue = m_callbacks.param_hue;
        set_color_from_hue(block, m_callbacks.param_hue);
    });
}

void EditorInterface::apply_turn(float EditorCallbacks::*param, int block, bool angle)
{
    // A reference and not a copy, because a refused value is overwritten in the callback record
    // itself. If the angle in force is 30 and the new one is refused, the field reads 30 again.
    float& given = m_callbacks.*param;
    if (!place_param_is_number(given))
        return;
    apply_to_selected_place(false, [&](logic::Place&, logic::Position& position) {
        logic::PositionDrawingParams& params = position.drawing_params(block);
        // A refused value is shown back to the dialog as the one in force.
        if (angle ? !params.set_angle(given) : !params.set_scale(given))
            given = angle ? params.angle : params.scale;
    });
}

void EditorInterface::apply_angle() { apply_turn(&EditorCallbacks::param_angle, 0, true); }
void EditorInterface::apply_scale() { apply_turn(&EditorCallbacks::param_scale, 0, false); }
void EditorInterface::apply_angle2() { apply_turn(&EditorCallbacks::param_angle2, 1, true); }
void EditorInterface::apply_scale2() { apply_turn(&EditorCallbacks::param_scale2, 1, false); }

void EditorInterface::copy_drawing_params()
{
    apply_to_selected_place(false, [](logic::Place&, logic::Position& position) {
        // A fresh copy is stored, so later edits of the place do not change what was copied. With
        // nothing selected the clipboard keeps its earlier content.
        drawing_params_clipboard() = std::make_shared<logic::PositionDrawingParams>(position.drawing_params(0));
    });
}

void EditorInterface::select_shadow_name(const std::string& name, bool apply)
{
    // Stays at -1 when the name is not in the list. With equal names the first one is selected.
    m_callbacks.shadows_selection = -1;
    const auto& shadows = m_callbacks.shadows;
    for (std::size_t i = 0; i < shadows.size(); ++i)
        if (shadows[i] == name) {
            m_callbacks.shadows_selection = static_cast<std::int32_t>(i);
            break;
        }
    // Runs after the selection is set, and also when no name matched, so the parameters are then
    // applied with the selection at -1.
    if (apply)
        apply_params();
}

void EditorInterface::set_show_all_places(bool show) { m_revisions->show_all_places = show; }
bool EditorInterface::get_show_all_places() const { return m_revisions->show_all_places; }

void EditorInterface::dock_left()
{
    set_visible(true);
    set_position({0, 0});
}

void EditorInterface::dock_right()
{
    set_visible(true);
    // The panel's right edge meets the screen's: with a screen 1024 wide and a panel 300 wide, x
    // is 724.
    set_position({desktop_config::screen_lx.value() - dimensions().width(), 0});
}

bool EditorInterface::save_objs_files(bool with_shadows)
{
    core::ObjsDataReader* reader = m_desktop->session() ? m_desktop->session()->objs_data_reader() : nullptr;
    if (!KOVRA_EXPECT(reader))
        return false;
    const logic::LevelDataFiles files = logic::LevelMarking::level_data_files(m_desktop->level_files().base_path());
    // Holds the path of the first file that failed; empty means success. Shadows are written only
    // when asked for and only after the objects were saved, so one call reports at most one file.
    std::string failed;
    if (!reader->save_objs(files.objs_data_file_path))
        failed = files.objs_data_file_path;
    else if (with_shadows && !reader->save_shadows(files.shadows_data_file_path))
        failed = files.shadows_data_file_path;
    if (failed.empty())
        return true;
    // The old file stays as it was; the developer learns it at once rather than from the log.
    const std::string text = "Could not write the level file \"" + failed + "\".";
    error_log << text << std::endl;
    (void)platform::message_box(text.c_str(), "Error", platform::mb_ok | platform::mb_iconerror);
    return false;
}

void EditorInterface::save_level_data()
{
    // The marking names the level's objects: it is written only after their files were.
    if (!save_objs_files(true))
        return;
    logic::Game* game = m_desktop->game();
    if (!KOVRA_EXPECT(game))
        return;
    // The editor works on its own list of places, which has to be handed to the marking before
    // save_marking(), or the edits would be missing from what is saved.
    game->marking().set_places(m_places.places());
    // A failed write arrives as an exception. It is logged and shown here and goes no further, so
    // the editor keeps running with its places intact.
    try {
        game->marking().save_marking();
    } catch (const std::exception& e) {
        error_log << e.what() << std::endl;
        (void)platform::message_box(e.what(), "Error", platform::mb_ok | platform::mb_iconerror);
    }
}

// Writes the objects file alone, leaving the shadows and the marking as they are.
void EditorInterface::save_objs_data() { (void)save_objs_files(false); }

void set_action_kind(logic::ObjReaction& reaction, int kind)
{
    // Cleared first, so that an unknown kind ends with no data at all and not with the data of the
    // previous action.
    reaction.action_data.reset();
    switch (kind) {
    case 0:
        reaction.action_data = std::make_shared<logic::ObjActionSetState>();
        break;
    case 1:
        reaction.action_data = std::make_shared<logic::ObjActionData_CursorType>();
        break;
    case 2:
        reaction.action_data = std::make_shared<logic::ObjActionTooltip>();
        break;
    case 3:
        reaction.action_data = std::make_shared<logic::ObjActionDataCompoundSetPart>();
        break;
    default:
        // A kind the module should not send: kept as the invalid action, which the object files
        // can hold, rather than a number that names no action.
        reaction.action_type = logic::ObjActionId::invalid;
        return;
    }
    // The number is used twice, to choose the data class above and as the action id here, so the
    // case labels must agree with the values of ObjActionId. A new kind needs both.
    reaction.action_type = static_cast<logic::ObjActionId>(kind);
}

// Walks the colour circle for a hue from 0 to 2, where 0 is red, 2/3 blue and 4/3 green. In each
// sixth of the circle one channel is full, one is zero and one slides between them.
Tulo::Color hue_to_color(float hue)
{
    // The sign is turned because the branches below run the other way round the circle. One added
    // turn of 2 is enough for hues from 0 to 2: 0.5 becomes -0.5 and then 1.5.
    float h = -hue;
    if (h < 0.0f)
        h += 2.0f;
    // Stretches the circle to six units and shifts it by one, so that red falls on v = 1. For h =
    // 1.5 this gives 5.5, and values above 6 wrap once: h = 1.9 gives 6.7 and then 0.7.
    float v = 3.0f * h + 1.0f;
    if (v > 6.0f)
        v -= 6.0f;
    // Cuts off the fraction, so a half gives 127. For v = 5.5 the last branch makes red 127 and
    // blue 255, a violet.
    const auto part = [](float f) { return static_cast<std::int32_t>(f * 255.0f); };
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    // Neighbouring branches give the same colour where they meet, so it does not matter which of
    // them takes the border value: v = 2 is red 255 and green 255 from either side.
    if (v <= 1.0f) {
        red = 255;
        blue = part(1.0f - v);
    } else if (v <= 2.0f) {
        red = 255;
        green = part(v - 1.0f);
    } else if (v <= 3.0f) {
        red = part(3.0f - v);
        green = 255;
    } else if (v <= 4.0f) {
        green = 255;
        blue = part(v - 3.0f);
    } else if (v <= 5.0f) {
        green = part(5.0f - v);
        blue = 255;
    } else {
        red = part(v - 5.0f);
        blue = 255;
    }
    return {red, green, blue, 255};
}

}  // namespace kovra::game::gui
