#pragma once
// Everything one game of "pipe_move" is made of, read once from its element of the mini-game
// settings table: the three images the elements are cut from, the zones they are scattered
// over, and the tuning of catching, attaching, detaching, shadows, colours and leaks.

#include "minigames/common/mini_game_base.h"
#include "base/math/movement.h"
#include "minigames/common/zones.h"

#include "base/math/point2.h"
#include "framework/image/color.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::pipe_move {

struct PipeMoveSettings : corvel::MiniGameSettingsBase {
    // Reads every key below the base path; a present number that does not convert throws the
    // conversion's error, an absent one reads as 0. No creation zone is reported.
    PipeMoveSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                     MousePosition mouse);

    std::string graphics_dir;
    unsigned int attach_radius = 0;        // pixels, compared squared
    float attaching_time = 0.0f;           // seconds of welding
    float attaching_animation_play_time = 0.0f;
    std::string attaching_animation_image_path;
    math::Point2<int> down_shadow_shift;   // shadow offset of an element lying in the pipe
    math::Point2<int> up_shadow_shift;     // shadow offset of a free element
    std::string pipe_relative_path;
    std::string cutting_mask_relative_path;
    std::string marking_mask_relative_path;
    unsigned int visible_pixel_alpha = 0;  // overlap threshold when looking for a place
    int element_shadow_alpha = 0;          // shadow alpha = this x pixel alpha / 256
    ZoneCompound elements_creation_zones;
    float leak_spots_per_sec = 0.0f;
    float leak_spot_play_time = 0.0f;
    math::Point2<float> leak_spot_speed_interval;  // lowest, highest
    std::string leak_image_path;
    game::lib::MovementParams shift_mover_params;
    int detach_radius = 0;
    float up_scale = 0.0f;
    float color_change_time = 0.0f;
    Tulo::Color not_attached_color;
    Tulo::Color connected_with_begin_color;
    Tulo::Color connected_with_end_color;
    Tulo::Color connected_with_begin_and_end_color;

    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
    [[nodiscard]] std::string pipe_path() const { return graphics_dir + "/" + pipe_relative_path; }
    [[nodiscard]] std::string cutting_mask_path() const { return graphics_dir + "/" + cutting_mask_relative_path; }
    [[nodiscard]] std::string marking_mask_path() const { return graphics_dir + "/" + marking_mask_relative_path; }
};

}  // namespace kovra::pipe_move
