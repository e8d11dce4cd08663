#pragma once
// The steps an enemy takes while it patrols: walk to a point, or turn on the spot by an angle
// in a given time. An action only sets the person's targets; the person's own update moves and
// turns it onto them exactly, and the enemy asks the action at each update whether it is done.

#include "base/math/point2.h"
#include "minigames/walk/walk_enemy_path.h"

namespace kovra::walk {

// What the actions read and set of the person that performs them. Angles are radians kept in
// [0, 2*pi); the rotation speed is in radians per second.
class ActingPerson {
public:
    virtual ~ActingPerson() = default;
    [[nodiscard]] virtual math::Point2<float> position() const = 0;
    [[nodiscard]] virtual float angle() const = 0;
    [[nodiscard]] virtual float target_angle() const = 0;
    // The rotation speed of the person's speed parameters.
    [[nodiscard]] virtual float rotation_speed_abs() const = 0;
    virtual void set_target(math::Point2<float> target) = 0;
    virtual void set_target_angle(float angle) = 0;
    virtual void set_rotation_speed(float speed) = 0;
};

class PersonAction {
public:
    // The person is not owned and must outlive the action.
    explicit PersonAction(ActingPerson& person) : m_person(&person) {}
    virtual ~PersonAction() = default;
    virtual void start() = 0;
    [[nodiscard]] virtual bool is_done() const = 0;

protected:
    [[nodiscard]] ActingPerson& person() const { return *m_person; }

private:
    ActingPerson* m_person;
};

// Walk to `target`, first turning toward it at the person's own rotation speed.
class PersonActionMove final : public PersonAction {
public:
    PersonActionMove(ActingPerson& person, math::Point2<float> target) : PersonAction(person), m_target(target) {}
    void start() override;
    // The position equals the target exactly.
    [[nodiscard]] bool is_done() const override;

private:
    math::Point2<float> m_target;
};

// Turn by the rotation's angle in its time; a time not above 0 is reported and turns at once.
class PersonActionRotation final : public PersonAction {
public:
    PersonActionRotation(ActingPerson& person, PathRotation rotation) : PersonAction(person), m_rotation(rotation) {}
    void start() override;
    // The angle equals the target angle exactly.
    [[nodiscard]] bool is_done() const override;

private:
    PathRotation m_rotation;
};

// The angle brought into [0, 2*pi) by adding 2*pi while below 0, then subtracting it while at
// or above (2*pi being twice the float pi, so exactly 2*pi becomes 0).
[[nodiscard]] float normalize_angle(float angle);

}  // namespace kovra::walk
