#pragma once
// A player of one shared animation with a time of its own, so that several screens, buttons
// or objects can show one loaded animation, each at its own time. The time never wraps by
// itself; looping is the caller's business (Animation::duration).

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>

namespace kovra::corvel::a3d {

class Animation;

class AnimationRender {
public:
    AnimationRender() = default;

    // Replaces the animation; the time stays.
    void set_animation(std::shared_ptr<Animation> animation) { m_animation = std::move(animation); }
    [[nodiscard]] const std::shared_ptr<Animation>& animation() const { return m_animation; }
    [[nodiscard]] bool has_animation() const { return m_animation != nullptr; }

    void set_time(float t) { m_time = t; }
    [[nodiscard]] float time() const { return m_time; }
    // time + dt (seconds), backwards too.
    void advance(float dt) { m_time += dt; }
    [[nodiscard]] bool is_finished() const { return false; }

    // The animation at the player's time with its origin at (x, y); nothing without one.
    void render(Tulo::Graphics* g, float x, float y);
    // The colour drawn at p at the player's time; 0 without animation.
    [[nodiscard]] std::uint32_t get_pixel(math::Point2<int> p);

private:
    float m_time = 0;
    std::shared_ptr<Animation> m_animation;
};

}  // namespace kovra::corvel::a3d
