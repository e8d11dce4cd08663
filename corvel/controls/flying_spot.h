#pragma once
// An animated spot thrown across the screen: it keeps its centre, velocity and acceleration in
// screen pixels and seconds and lives for a given time (for ever when it loops). The effects'
// stars and the pipe game's leaking drops are made of it; each decides itself when to draw.

#include "corvel/controls/animation_spot.h"

#include "base/math/point2.h"

namespace kovra::corvel {

class FlyingSpot {
public:
    struct Motion {
        math::Point2<float> position;      // the centre
        float angle = 0.0f;                // radians
        math::Point2<float> velocity;      // pixels per second
        math::Point2<float> acceleration;  // pixels per second squared
    };

    FlyingSpot(const Motion& motion, float life);

    // The animation is set up by the owner; the spot is centred on its frame size from then on.
    [[nodiscard]] AnimationSpot& spot() { return m_spot; }
    [[nodiscard]] const AnimationSpot& spot() const { return m_spot; }
    void set_frame_size(float width, float height);
    // A spot that loops never finishes.
    void set_endless();

    // The velocity takes the acceleration, then the centre the velocity; the animation runs on.
    void fly(float dt);
    void move_by(math::Point2<float> delta);

    [[nodiscard]] bool is_finished() const { return m_life <= 0.0f; }
    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    [[nodiscard]] math::Point2<float> velocity() const { return m_velocity; }
    [[nodiscard]] float life() const { return m_life; }

private:
    void place();

    AnimationSpot m_spot;
    math::Point2<float> m_position;
    math::Point2<float> m_half_size;
    math::Point2<float> m_velocity;
    math::Point2<float> m_acceleration;
    float m_life = 0.0f;
};

}  // namespace kovra::corvel
