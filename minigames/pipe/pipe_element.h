#pragma once
// One piece of the pipe board: its cell, type, orientation and whether the player may turn it.
// A turn lifts the tile (its "up" picture grows from the resting size), plays one quarter-turn
// animation per quarter turn (clicks in the same direction queue up to three more) and sets it
// down. A resting piece the water reaches shows its activation picture; the piece asks for the
// hand cursor while the mouse is over it and it can be turned.

#include "minigames/pipe/pipe_flow.h"
#include "minigames/pipe/pipe_settings.h"

#include "corvel/controls/animation_spot.h"
#include "framework/framework_fwd.h"

#include <array>
#include <memory>

namespace kovra::pipe {

class PipeConnection;

class PipeElement {
public:
    enum State : int { idle = 0, rising = 1, turning = 2, lowering = 3 };
    static constexpr int clockwise = 0;
    static constexpr int counter_clockwise = 1;
    static constexpr int max_queued_turns = 3;

    // rotation is taken modulo 4. Loads the piece's pictures through the owner's cache.
    PipeElement(PipeConnection& owner, math::Point2i cell, PipeElementSettings type, int rotation, bool rotatable);

    // A click: true when it was taken (starts a turn, or queues or cancels further quarter turns).
    bool turn(int direction);
    void update(float dt);
    void draw(Tulo::Graphics* g);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] int rotation() const { return m_rotation; }
    void set_rotation(int rotation);
    [[nodiscard]] bool is_rotatable() const { return m_rotatable; }
    [[nodiscard]] const PipeElementSettings& type() const { return m_type; }
    [[nodiscard]] math::Point2i cell() const { return m_cell; }
    [[nodiscard]] int queued_turns() const { return m_queued_turns; }
    [[nodiscard]] int turn_direction() const { return m_turn_direction; }
    [[nodiscard]] float activation_level() const { return m_activation; }
    [[nodiscard]] float scale() const { return m_scale; }

    [[nodiscard]] FlowPiece flow() const { return {&m_type, m_rotation, m_state == idle}; }
    [[nodiscard]] bool is_target() const;

    [[nodiscard]] math::Point2f centre() const;
    // The scale at which the up picture covers the area of the down picture (1 without both).
    [[nodiscard]] float rest_scale() const;

private:
    // Starts the quarter-turn animation of turn spot [rotation], forward or backward.
    void play_quarter_turn(bool backward);
    void start_turn();
    void finish_quarter_turn();
    void update_activation(float dt);

    PipeConnection& m_owner;
    math::Point2i m_cell;
    PipeElementSettings m_type;
    bool m_rotatable = false;
    std::array<std::shared_ptr<Tulo::Image>, 4> m_turn_images;
    std::shared_ptr<Tulo::Image> m_down_image;
    std::shared_ptr<Tulo::Image> m_up_image;
    std::shared_ptr<Tulo::Image> m_activation_image;
    std::array<corvel::AnimationSpot, 4> m_turn_spots;
    corvel::AnimationSpot m_up_spot;
    int m_rotation = 0;
    State m_state = idle;
    float m_scale = 0.0f;
    int m_queued_turns = 0;
    int m_turn_direction = clockwise;
    float m_activation = 0.0f;
};

}  // namespace kovra::pipe
