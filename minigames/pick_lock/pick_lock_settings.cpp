/*
 * Fills the pick lock's settings from the XML attributes under one base path, in a single pass
 * inside the constructor. Small readers handle the door handle and the numbered iterations, while
 * motions, text parameters and the lock face read themselves from their own sub-elements. The font
 * check is a separate call, since it needs the skin rather than the XML, and the caller decides
 * what a missing font means.
 */
#include "minigames/pick_lock/pick_lock_settings.h"

#include "minigames/common/settings_readers.h"

#include "corvel/skins/skin.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::pick_lock {

// These strings are part of the data format: the settings build the hint's image path and text
// path from them, for example graphics_dir + "/action_rotation_hint", so renaming one means
// renaming the resources too. A value outside the enumeration gives an empty name.
std::string action_name(PickLockAction action)
{
    switch (action) {
    case action_rotation: return "action_rotation";
    case action_pushing: return "action_pushing";
    }
    return {};
}

namespace {

DoorHandleParams read_door_handle(const corvel::XmlAttributesReader& r, const std::string& q)
{
    DoorHandleParams d;
    d.position = parse_point2i(r.value(q + "/@position"));
    d.success_click_frames = read_uint(r, q + "/@success_click_frames");
    d.warning_click_frames = read_uint(r, q + "/@warning_click_frames");
    d.warning_click_movement[0].read(r, q + "/warning_click_movement_0");
    d.warning_click_movement[1].read(r, q + "/warning_click_movement_1");
    d.success_click_movement.read(r, q + "/success_click_movement");
    d.foul_movement_params.read(r, q + "/foul_movement_params");
    return d;
}

// Numbered from 0 without gaps: the list ends at the first index missing either key.
std::vector<PickIteration> read_iterations(const corvel::XmlAttributesReader& r, const std::string& prefix)
{
    std::vector<PickIteration> iterations;
    for (int i = 0;; ++i) {
        const std::string angle_key = prefix + "/@angle_xoy_" + to_string(i);
        const std::string depth_key = prefix + "/@depth_" + to_string(i);
        // With both keys for 0 and 2 but only the angle for 1, the list holds iteration 0 alone
        // and number 2 is never looked at. Without a complete pair 0 the list is empty.
        if (!r.exists(angle_key) || !r.exists(depth_key))
            break;
        iterations.push_back({read_float(r, angle_key), read_float(r, depth_key)});
    }
    return iterations;
}

}  // namespace

PickLockSettings::PickLockSettings(const corvel::XmlAttributesReader& r, const std::string& p, MousePosition mouse,
                                   PhaseCallback phase_changed, PhaseCallback warning_finished,
                                   Callback success_click_finished, Callback foul_finished)
    : on_phase_changed(std::move(phase_changed)), on_warning_finished(std::move(warning_finished)),
      on_success_click_finished(std::move(success_click_finished)), on_foul_finished(std::move(foul_finished))
{
    // An inherited member, so it cannot be set in the initialiser list with the callbacks.
    mouse_position = std::move(mouse);
    graphics_dir = r.value(p + "/@graphics_dir");
    lang_xml_path = r.value(p + "/@lang_xml_path");
    keyhole_pos = parse_point2f(r.value(p + "/@keyhole_pos"));
    key_angle_initial = read_float(r, p + "/@key_angle_initial");
    key_depth_initial = read_float(r, p + "/@key_depth_initial");
    key_angle_interval = parse_point2f(r.value(p + "/@key_angle_interval"));
    key_catch_dist = read_float(r, p + "/@key_catch_dist");
    background_1_pos = parse_point2i(r.value(p + "/@background_1_pos"));
    foul_angle_return_params.read(r, p + "/key/foul_angle_return_params");
    foul_depth_return_params.read(r, p + "/key/foul_depth_return_params");
    door_handle_params = read_door_handle(r, p + "/door_handle");
    action_hint_image_pos = parse_point2i(r.value(p + "/action_hint/image/@position"));
    action_hint_text.read(r, p + "/action_hint/text");
    pick_lock_plane.read(r, p + "/pick_lock_plane");
    // Reading the plane leaves its origin alone, so the keyhole position, read above, has to be
    // passed on here; otherwise the face would stay anchored at (0, 0, 0).
    pick_lock_plane.set_origin(keyhole_pos);
    const std::string iterations = p + "/PickIterations";
    angle_valid_threshold = read_float(r, iterations + "/@angle_valid_threshold");
    angle_warning_threshold = read_float(r, iterations + "/@angle_warning_threshold");
    angle_foul_threshold = read_float(r, iterations + "/@angle_foul_threshold");
    depth_valid_threshold = read_float(r, iterations + "/@depth_valid_threshold");
    depth_warning_threshold = read_float(r, iterations + "/@depth_warning_threshold");
    depth_foul_threshold = read_float(r, iterations + "/@depth_foul_threshold");
    pick_iterations = read_iterations(r, iterations);
    // Equal values pass: a foul threshold of 15 is reported with a starting depth of 10 but not
    // with 15. The check only reports and leaves both values as read.
    if (depth_foul_threshold > key_depth_initial)
        report_expectation("key_depth_initial >= depth_foul_threshold");
}

std::optional<std::string> PickLockSettings::missing_font() const
{
    // Having no skin at all counts as a missing font, so the caller gets the id to name in its
    // error; an empty optional means the font was found.
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin || !skin->try_font(action_hint_text.font_id))
        return action_hint_text.font_id;
    return std::nullopt;
}

}  // namespace kovra::pick_lock
