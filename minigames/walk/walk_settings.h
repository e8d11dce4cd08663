#pragma once
// The settings of a "walk" game, read from its entry in the mini-game table: the pictures'
// folder, the speeds of the hero and the enemies, how near the hero must come before an enemy
// turns to look, and the hero's start and finish.

#include "minigames/walk/walk_world.h"

#include "minigames/common/mini_game_base.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::walk {

struct WalkSettings : corvel::MiniGameSettingsBase {
    // Absent keys read as empty texts and zeros; a value that does not convert throws with its
    // key.
    WalkSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path, MousePosition mouse);

    // graphics_dir, speeds, enemy turn, hero start: what the persons read.
    WalkPersonSettings persons;
    math::Point2<float> hero_finish_position;
    float hero_finish_radius = 0.0f;          // pixels
    float hero_finish_animation_play_time = 0.0f;  // seconds

    [[nodiscard]] const std::string& graphics_dir() const { return persons.graphics_dir; }
    [[nodiscard]] std::string path(const char* name) const { return persons.graphics_dir + "/" + name; }
};

}  // namespace kovra::walk
