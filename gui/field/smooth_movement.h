#pragma once
// A point that wanders along smooth random paths inside a movement area at an even speed, and
// can be sent to a fixed point at the end, where it stops. A point that starts outside the area
// flies into it and from then on stays inside it while it wanders. The hint fairy flies with it.

#include "gui/field/even_speed_path.h"
#include "gui/field/movement_area.h"

namespace kovra::game::gui {

class SmoothMovement {
public:
    // sampling_step: the smallest time step used when measuring a new path's length.
    explicit SmoothMovement(float sampling_step) : m_sampling_step(sampling_step) {}

    // The parallelogram a, b, c, a + c - b; the current path is dropped.
    void set_area(math::Vector2<float> a, math::Vector2<float> b, math::Vector2<float> c);
    void set_area(float left, float top, float right, float bottom);
    void set_position(math::Vector2<float> position) { m_position = position; }
    // Path length (pixels) gained per second.
    void set_speed(float speed) { m_speed = speed; }
    void set_speed_and_points(float speed, unsigned num_points);
    // The next path goes straight from the current position to the target, made at once, and is
    // the last one.
    void fly_to(math::Vector2<float> target);
    // The last path has been flown (or has no keys).
    [[nodiscard]] bool is_arrived() const;
    [[nodiscard]] bool is_finished() const { return is_arrived(); }
    // Whether fly_to was called.
    [[nodiscard]] bool has_target() const { return m_go_to_target; }

    void update(float dt);

    [[nodiscard]] math::Vector2<float> position() const { return m_position; }
    [[nodiscard]] const math::Vector2<float>* position_ptr() const { return &m_position; }
    [[nodiscard]] const Path2& path() const { return m_path; }
    [[nodiscard]] float speed() const { return m_speed; }

private:
    void make_new_path();
    [[nodiscard]] float last_key_time() const;

    MovementArea m_area;
    math::Vector2<float> m_position;
    float m_speed = 0.0f;
    Path2 m_path;
    float m_path_time = 0.0f;
    unsigned m_num_points = 2;
    bool m_final = false;
    float m_sampling_step = 0.0f;
    bool m_go_to_target = false;
    math::Vector2<float> m_target;
    bool m_entered = false;  // the point has been inside the area since it was set
};

}  // namespace kovra::game::gui
