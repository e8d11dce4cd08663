#pragma once
// The settings of a "pick_lock" game: pictures and hint texts, where the key enters the lock and
// how it may move, the pick iterations with the tolerances of each move, the door handle's
// animation, the 3D lock face, and the callbacks through which the game tells the host of its
// phases (the host turns them into game actions). Read once; read only afterwards.

#include "minigames/common/mini_game_base.h"
#include "minigames/common/text_params.h"
#include "minigames/pick_lock/pick_lock_action.h"
#include "minigames/pick_lock/pick_lock_plane.h"

#include "base/math/movement.h"
#include "base/math/point2.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra::pick_lock {

struct PickIteration {
    float angle = 0.0f;  // radians: the absolute key angle to turn to
    float depth = 0.0f;  // pixels: how much deeper than the previous target to push
};

struct DoorHandleParams {
    math::Point2i position;
    unsigned success_click_frames = 0;  // frames the handle advances at each success click
    unsigned warning_click_frames = 0;  // frames of a warning shake
    game::lib::MovementParams warning_click_movement[2];  // out, back
    game::lib::MovementParams success_click_movement;
    game::lib::MovementParams foul_movement_params;
};

struct PickLockSettings : corvel::MiniGameSettingsBase {
    using PhaseCallback = std::function<void(PickLockAction)>;
    using Callback = std::function<void()>;

    // Reads every value under base_path. A number that does not convert throws an error naming
    // its key; absent values read as empty, 0 or (0, 0), motions and text parameters report them.
    PickLockSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path, MousePosition mouse,
                     PhaseCallback phase_changed, PhaseCallback warning_finished, Callback success_click_finished,
                     Callback foul_finished);

    // The hint text's font id when the main skin does not hold it (an empty id too).
    [[nodiscard]] std::optional<std::string> missing_font() const;

    // The callbacks; an unset one does nothing.
    void phase_changed(PickLockAction action) const { if (on_phase_changed) on_phase_changed(action); }
    void warning_finished(PickLockAction action) const { if (on_warning_finished) on_warning_finished(action); }
    void success_click_finished() const { if (on_success_click_finished) on_success_click_finished(); }
    void foul_finished() const { if (on_foul_finished) on_foul_finished(); }

    PhaseCallback on_phase_changed;
    PhaseCallback on_warning_finished;
    Callback on_success_click_finished;
    Callback on_foul_finished;

    std::string graphics_dir;
    std::string lang_xml_path;
    math::Point2f keyhole_pos;
    math::Point2i background_1_pos;
    std::vector<PickIteration> pick_iterations;
    float key_angle_initial = 0.0f;      // radians
    float key_depth_initial = 0.0f;      // pixels
    float angle_valid_threshold = 0.0f;  // radians
    float angle_warning_threshold = 0.0f;
    float angle_foul_threshold = 0.0f;
    float depth_valid_threshold = 0.0f;  // pixels
    float depth_warning_threshold = 0.0f;
    float depth_foul_threshold = 0.0f;
    math::Point2f key_angle_interval;    // radians, from x to y (may pass 0)
    float key_catch_dist = 0.0f;         // pixels from the key's axis
    game::lib::MovementParams foul_angle_return_params;
    game::lib::MovementParams foul_depth_return_params;
    DoorHandleParams door_handle_params;
    math::Point2i action_hint_image_pos;
    corvel::TextParams action_hint_text;
    PickLockPlane pick_lock_plane;

    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
    [[nodiscard]] std::string background_1_path() const { return graphics_dir + "/background_1"; }
    [[nodiscard]] std::string key_path() const { return graphics_dir + "/key"; }
    [[nodiscard]] std::string door_handle_path() const { return graphics_dir + "/door_handle"; }
    [[nodiscard]] std::string action_hint_image_path(PickLockAction action) const
    {
        return graphics_dir + "/" + action_name(action) + "_hint";
    }
    [[nodiscard]] std::string action_hint_text_path(PickLockAction action) const
    {
        return lang_xml_path + "/" + action_name(action);
    }
};

}  // namespace kovra::pick_lock
