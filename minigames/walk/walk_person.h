#pragma once
// The moving figures of the walk game: a person walks toward its target at its speed, turns
// toward its target angle the short way, is kept out of the walls by the collisions and is
// drawn centred on its position. The hero follows the held left button; an enemy patrols its
// path and turns to look at the hero when it comes near.

#include "minigames/walk/person_action.h"
#include "minigames/walk/walk_enemy_path.h"
#include "minigames/walk/walk_vision.h"
#include "minigames/walk/walk_world.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::walk {

class WalkPerson : public ActingPerson {
public:
    WalkPerson();
    ~WalkPerson() override = default;
    WalkPerson(const WalkPerson&) = delete;
    WalkPerson& operator=(const WalkPerson&) = delete;

    virtual void update(float dt);
    virtual void draw(Tulo::Graphics* g);
    virtual void lbutton_down() {}
    virtual void lbutton_up() {}
    virtual void rbutton_down() {}
    virtual void rbutton_up() {}
    virtual void restart() {}
    // Null when the picture is missing.
    [[nodiscard]] virtual std::shared_ptr<Tulo::Image> image() = 0;

    // Binds the person to its game and restarts it.
    void bind(WalkWorld* game);
    // The game; reported when the person is not bound.
    [[nodiscard]] WalkWorld* game() const;

    [[nodiscard]] math::Point2<float> position() const override { return m_position; }
    [[nodiscard]] math::Point2<float> target() const { return m_target; }
    [[nodiscard]] float angle() const override { return m_angle; }
    [[nodiscard]] float target_angle() const override { return m_target_angle; }
    [[nodiscard]] float rotation_speed() const { return m_rotation_speed; }
    [[nodiscard]] float rotation_speed_abs() const override { return m_speed_params.rotation_speed_abs; }
    [[nodiscard]] const SpeedParams& speed_params() const { return m_speed_params; }
    [[nodiscard]] WalkVision& vision() { return m_vision; }

    void set_position(math::Point2<float> p) { m_position = p; }
    void set_target(math::Point2<float> p) override { m_target = p; }
    void set_angle(float a);
    void set_target_angle(float a, float rate);
    void set_target_angle(float a) override;
    void set_rotation_speed(float rate) override { m_rotation_speed = rate; }
    void set_speed_params(const SpeedParams& params) { m_speed_params = params; }
    // Standing still at p, facing a.
    void reset(math::Point2<float> p, float a);

private:
    void walk(float dt);
    void turn(float dt);

    WalkWorld* m_game = nullptr;
    WalkVision m_vision;
    SpeedParams m_speed_params;
    math::Point2<float> m_position;
    math::Point2<float> m_target;
    float m_angle = 0.0f;
    float m_target_angle = 0.0f;
    float m_rotation_speed = 0.0f;
};

class WalkHero final : public WalkPerson {
public:
    void update(float dt) override;
    void lbutton_down() override { m_left_held = true; }
    // Stops where it stands.
    void lbutton_up() override;
    // With the developer switch on, in play: jumps to the mouse.
    void rbutton_down() override;
    // Back to the start with the hero's speed.
    void restart() override;
    [[nodiscard]] std::shared_ptr<Tulo::Image> image() override;

private:
    bool m_left_held = false;
};

class WalkEnemy final : public WalkPerson {
public:
    // Stands at the path's first point facing the second; a path without points is reported
    // and the enemy never acts.
    explicit WalkEnemy(const WalkEnemyPath& path);
    void update(float dt) override;
    void restart() override;
    [[nodiscard]] std::shared_ptr<Tulo::Image> image() override;

    [[nodiscard]] int point_index() const { return m_point_index; }
    // A turn toward the hero is under way (the patrol's action put aside).
    [[nodiscard]] bool turning_to_hero() const { return m_turning_to_hero; }

private:
    [[nodiscard]] std::shared_ptr<PersonAction> next_path_action();
    [[nodiscard]] int next_point_index(int i);
    void look_at_hero();

    WalkEnemyPath m_path;
    std::shared_ptr<PersonAction> m_action;
    std::shared_ptr<PersonAction> m_action_prev;
    bool m_path_action_running = false;
    int m_direction = 1;
    int m_point_index = -1;
    int m_rotation_index = -1;
    bool m_turning_to_hero = false;
};

}  // namespace kovra::walk
