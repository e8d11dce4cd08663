#pragma once
// One tile of the rotation puzzle: a cell of the picture shown turned by a number of quarter
// turns. A press lifts it (it grows to its "up" picture's size), turns it a quarter turn with
// an accelerated movement and settles it back; only a resting tile takes a press.

#include "base/math/movement.h"

#include "corvel/controls/animation_spot.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::puzzle_rotation {

class PuzzleRotation;

class PuzzleRotationElement {
public:
    enum State : int { resting = 0, lifting = 1, turning = 2, settling = 3 };
    enum Direction : int { left_turn = 0, right_turn = 1 };

    // Loads the tile's three pictures (each missing one is reported); a tile without its down or
    // up picture stays at rest and ignores presses.
    PuzzleRotationElement(PuzzleRotation& owner, math::Point2<int> cell, int orientation);

    // Starts a quarter turn (left: +1, right: -1) when resting; plays the rotation sound.
    void press(int direction);
    void update(float dt);
    void draw(Tulo::Graphics* g);

    [[nodiscard]] math::Point2<int> cell() const { return m_cell; }
    [[nodiscard]] int orientation() const { return m_orientation; }
    void set_orientation(int orientation) { m_orientation = orientation; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] float scale() const { return m_scale; }
    [[nodiscard]] float turn_angle() const { return m_turn.value; }
    [[nodiscard]] bool is_usable() const { return m_image_down && m_image_up; }
    // The scale at which the up picture covers the area of the down picture.
    [[nodiscard]] float rest_scale() const;
    // The cell's centre on the screen.
    [[nodiscard]] math::Point2<float> center() const;

private:
    [[nodiscard]] bool is_under_mouse() const;

    PuzzleRotation& m_owner;
    math::Point2<int> m_cell;  // x column, y row
    std::shared_ptr<Tulo::Image> m_image_down;
    std::shared_ptr<Tulo::Image> m_image_down_active;
    std::shared_ptr<Tulo::Image> m_image_up;
    corvel::AnimationSpot m_spot;
    int m_orientation = 0;  // 0..3, 0 the home orientation
    int m_state = resting;
    float m_scale = 0.0f;
    int m_direction = left_turn;
    game::lib::Movement m_turn;
};

// -(o x pi / 2): orientation 1 is drawn a quarter turn in the negative angle direction.
[[nodiscard]] float orientation_angle(int orientation);
// +1 for a left turn, -1 for a right turn, 0 otherwise.
[[nodiscard]] int direction_step(int direction);
// Into 0..3.
[[nodiscard]] int wrap_orientation(int orientation);

}  // namespace kovra::puzzle_rotation
