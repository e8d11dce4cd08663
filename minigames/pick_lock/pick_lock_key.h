#pragma once
// The pick lock's key: taken with the left button, turned about the keyhole and pushed in or
// pulled out while held. Each pick iteration is two moves, a turn to its angle keeping the depth,
// then a push to its depth keeping the angle; straying too far in the kept coordinate is a foul,
// after which the key slides back to its start and every iteration begins again. The key also
// shows the current move's hint, draws its shadow on the tilted lock face and tells the door
// handle when to rattle.

#include "minigames/pick_lock/pick_lock_action.h"

#include "corvel/controls/text_spot.h"

#include "base/math/movement.h"
#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::pick_lock {

class PickLock;
struct PickLockSettings;

class PickLockKey {
public:
    using Action = PickLockAction;
    enum State : int { state_free = 0, state_held = 1, state_returning = 2 };

    // Starts at the settings' angle and depth and announces the first move.
    explicit PickLockKey(PickLock& owner);

    void update(float dt);
    void draw(Tulo::Graphics* graphics);
    void on_lbutton_down();
    void on_lbutton_up();

    // While held, whether the kept coordinate strays into its warning band, and how far
    // (the deviation over the band's width; 0 outside it).
    [[nodiscard]] bool is_warning() const;
    [[nodiscard]] float warning_level() const;

    [[nodiscard]] unsigned counter() const { return m_counter; }
    [[nodiscard]] Action action() const { return m_action; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] double angle() const { return m_angle; }
    [[nodiscard]] float depth() const { return m_depth; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& hint_image() const { return m_action_hint_image; }
    [[nodiscard]] const corvel::TextSpot& hint_text() const { return m_hint_text; }

    // The move's target: the iteration's angle, and the starting depth plus the depths of the
    // iterations done (and of the current one while pushing); 0 once the lock is open.
    [[nodiscard]] float target_angle() const;
    [[nodiscard]] float target_depth() const;
    // The kept coordinates' distances from their targets; the angle's around the circle.
    [[nodiscard]] float angle_deviation() const;
    [[nodiscard]] float depth_deviation() const;
    [[nodiscard]] bool is_mouse_over() const;

private:
    [[nodiscard]] const PickLockSettings& settings() const;
    [[nodiscard]] math::Point2f mouse() const;
    [[nodiscard]] float length() const;  // the image's height in pixels, 0 without the image
    [[nodiscard]] math::Point2f axis_end() const;
    [[nodiscard]] math::Point2f axis_unit() const;
    [[nodiscard]] bool is_open() const;
    void follow_mouse();
    void apply_rules();
    void foul();
    void reset();
    void update_hint();
    void draw_shadow(Tulo::Graphics& g) const;
    void draw_debug(Tulo::Graphics& g) const;

    PickLock& m_owner;
    State m_state = state_free;
    std::shared_ptr<Tulo::Image> m_image;
    std::shared_ptr<Tulo::MemoryImage> m_shadow;
    double m_angle = 0.0;
    float m_depth = 0.0f;
    math::Point2f m_grab_offset;
    float m_depth_offset = 0.0f;
    unsigned m_counter = 0;
    Action m_action = action_rotation;
    game::lib::Movement m_angle_return;
    game::lib::Movement m_depth_return;
    corvel::TextSpot m_hint_text;
    std::shared_ptr<Tulo::Image> m_action_hint_image;
};

}  // namespace kovra::pick_lock
