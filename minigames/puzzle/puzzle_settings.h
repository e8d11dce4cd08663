#pragma once
// Everything one game of "puzzle" is made of, read once from its element of the mini-game
// settings table: the picture, the mask it is cut along and the board under the pieces, where
// they lie on the screen, and the tuning of the shadows and of a piece snapping onto its place.

#include "minigames/common/mini_game_base.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::puzzle {

struct PuzzleSettings : corvel::MiniGameSettingsBase {
    // Reads every key below the base path; an absent key reads as empty, (0, 0) or 0; a present
    // unsigned or float value that does not convert throws the conversion's error. on_attach is
    // called each time a piece snaps onto its place (the host posts `gears_event_2`).
    PuzzleSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path, MousePosition mouse,
                   Action on_attach);
    // Every field given; no attach callback.
    PuzzleSettings(std::string image_fname, std::string mask_fname, std::string back_fname,
                   math::Point2<int> screen_size, math::Point2<int> image_pos, MousePosition mouse,
                   math::Point2<int> shadow_shift, unsigned shadow_alpha, unsigned attach_distance,
                   float attach_initial_speed, float attach_acceleration);

    // Empty: the game can be played with these values (what the type table's maker asks).
    [[nodiscard]] std::string problem() const { return {}; }

    std::string image_fname;           // the picture cut into pieces
    std::string mask_fname;            // the cutting mask, the picture's size
    std::string back_fname;            // the board drawn under the pieces
    math::Point2<int> screen_size;     // the area loose pieces are scattered in, from (0, 0)
    math::Point2<int> image_pos;       // top-left of the board and of the picture
    Action attach;
    math::Point2<int> shadow_shift;    // a loose piece's shadow offset
    unsigned shadow_alpha = 0;         // times the picture's alpha, / 256
    unsigned attach_distance = 0;      // pixels between a dropped piece's corner and its place
    float attach_initial_speed = 0.0f; // of the snapping, in parts of the way per second
    float attach_acceleration = 0.0f;  // per second

    void post_attach() const
    {
        if (attach)
            attach();
    }
};

}  // namespace kovra::puzzle
