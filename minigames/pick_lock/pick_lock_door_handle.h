#pragma once
// The door handle beside the pick lock: a frame animation whose shown frame is moved by a
// Movement. It rests on clicks x success frames + warning frames, shakes out and back when the
// key warns (faster the farther the key strays), clicks forward at each completed move and falls
// back to its first rest frame after a foul.

#include "corvel/controls/animation_spot.h"

#include "base/math/movement.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::pick_lock {

class PickLock;

class PickLockDoorHandle {
public:
    enum State : int { state_resting = 0, state_warning = 1, state_success_click = 2, state_foul = 3 };

    explicit PickLockDoorHandle(PickLock& owner);

    void update(float dt);
    void draw(Tulo::Graphics* graphics);
    void start_success_click();
    void start_foul();
    [[nodiscard]] bool is_busy() const { return m_state != state_resting; }

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] unsigned clicks() const { return m_clicks; }
    [[nodiscard]] int current_frame() const { return m_drawer.current_frame(); }
    [[nodiscard]] int frame_count() const { return m_drawer.frame_count(); }

private:
    [[nodiscard]] float base() const;
    // From frame a to frame b, each shown exactly at its end.
    void move(float from, float to, const game::lib::MovementParams& params);
    void show_frame(float frame);
    void advance(float dt);

    PickLock& m_owner;
    State m_state = state_resting;
    std::shared_ptr<Tulo::Image> m_image;
    corvel::AnimationSpot m_drawer;
    game::lib::Movement m_movement;
    int m_warning_stage = 0;
    unsigned m_clicks = 0;
};

}  // namespace kovra::pick_lock
