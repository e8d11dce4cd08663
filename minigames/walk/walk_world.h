#pragma once
// What the walk persons and their visions need of the walk game: its mode, pictures, walls,
// hero, mouse, keys and the values of its settings that concern them. The walk game implements
// it; tests give a small scene of their own.

#include "minigames/walk/walk_collisions.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::walk {

class WalkPerson;

// Four floats of one settings element; the persons use speed_max_abs (pixels per second) and
// rotation_speed_abs (radians per second).
struct SpeedParams {
    float speed_max_abs = 0.0f;
    float acceleration_abs = 0.0f;
    float back_acceleration_abs = 0.0f;
    float rotation_speed_abs = 0.0f;
};

// The settings values the persons read.
struct WalkPersonSettings {
    std::string graphics_dir;
    SpeedParams hero_speed_params;
    SpeedParams enemy_speed_params;
    float turn_to_hero_radius = 0.0f;  // pixels
    float turn_to_hero_speed = 0.0f;   // radians per second
    math::Point2<float> hero_start_position;
    float hero_start_angle = 0.0f;
};

class WalkWorld {
public:
    enum Mode : int { play = 0, edit = 1 };

    virtual ~WalkWorld() = default;
    [[nodiscard]] virtual int mode() const = 0;
    [[nodiscard]] virtual const WalkPersonSettings& person_settings() const = 0;
    // Through the game's image cache; null when the picture is missing.
    [[nodiscard]] virtual std::shared_ptr<Tulo::Image> image(const std::string& path) = 0;
    [[nodiscard]] virtual WalkCollisions& collisions() = 0;
    // Null while there is no hero.
    [[nodiscard]] virtual WalkPerson* hero() = 0;
    [[nodiscard]] virtual math::Point2i mouse() const = 0;
    // The host's `mini_game_event_1`: the hero is being steered.
    virtual void post_action_23() = 0;
    [[nodiscard]] virtual bool is_key_down(std::uint32_t virtual_key) const = 0;
};

}  // namespace kovra::walk
