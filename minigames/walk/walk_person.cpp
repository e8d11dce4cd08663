/*
 * Moves and draws the figures of the walk, update by update. A person first walks toward its
 * stored target and turns toward its stored target angle; then the hero's or enemy's own code
 * picks new ones for the next update. The hero takes them from the mouse, the held keys or the
 * start settings. The enemy runs one action at a time, made from its path, and puts it aside while
 * it turns to a hero who is near. bind() must come before the first update, because collisions,
 * pictures and settings are all reached through the stored game.
 */
#include "minigames/walk/walk_person.h"
#include "minigames/walk/walk_keys.h"

#include "minigames/common/minigame_config.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"


#include <cmath>
#include <numbers>

namespace kovra::walk {

namespace {


corvel::ConfigValueReadOnly<bool> draw_person_circle("debug/@walk_draw_person_circle", false);
corvel::ConfigValueReadOnly<bool> hero_disable_moving_by_mouse("debug/@walk_hero_disable_moving_by_mouse", false);

// Arrow keys.

float direction_angle(math::Point2<float> from, math::Point2<float> to)
{
    return std::atan2(to.y() - from.y(), to.x() - from.x());
}

// A turn that takes no time at all; keeps the action machine unchanged where the settings give
// no positive turning speed (an infinite duration would never finish).
constexpr float instant = 1e-6f;

}  // namespace

WalkPerson::WalkPerson() : m_vision(*this) {}

void WalkPerson::bind(WalkWorld* game)
{
    // The game must be set first: restart() is virtual, and the persons read their settings
    // through game().
    m_game = game;
    restart();
}

WalkWorld* WalkPerson::game() const
{
    if (!m_game)
        report_expectation("m_game");
    return m_game;
}

void WalkPerson::set_angle(float a)
{
    m_angle = normalize_angle(a);
}

void WalkPerson::set_target_angle(float a, float rate)
{
    m_target_angle = normalize_angle(a);
    m_rotation_speed = rate;
}

void WalkPerson::set_target_angle(float a)
{
    m_target_angle = normalize_angle(a);
}

void WalkPerson::reset(math::Point2<float> p, float a)
{
    set_position(p);
    set_target(p);
    set_angle(a);
    set_target_angle(a, 0.0f);
}

void WalkPerson::update(float dt)
{
    ProfileScope scope("WalkPerson::update()");
    walk(dt);
    turn(dt);
}

void WalkPerson::walk(float dt)
{
    if (m_position == m_target)
        return;
    const math::Vector2<float> d = m_target - m_position;
    const float len = d.length();
    const float step = m_speed_params.speed_max_abs * dt;
    // At 100 pixels a second and dt 0.02 the step is 2, so a target 10 away is approached by a
    // fifth of d. The last, shorter step asks for the target itself and not a point near it, which
    // lets the equality test above end the walk.
    const math::Point2<float> wanted = len <= step ? m_target : m_position + d / len * step;
    WalkWorld* world = game();
    if (!world)
        return;
    const std::shared_ptr<Tulo::Image> picture = image();
    m_position = world->collisions().position_dst(picture.get(), m_position, wanted);
}

void WalkPerson::turn(float dt)
{
    if (m_angle == m_target_angle)
        return;
    const float a = normalize_angle(m_angle);
    const float t = normalize_angle(m_target_angle);
    const float diff = t - a;
    // A difference of 6.1 is more than half a turn, so the direction is -1 and dist becomes 2π -
    // 6.1, about 0.18; a difference of 1 gives +1.
    const float direction = (diff >= 0.0f) != (std::fabs(diff) > std::numbers::pi_v<float>) ? 1.0f : -1.0f;
    float dist = std::fabs(m_angle - m_target_angle);
    if (dist > std::numbers::pi_v<float>)
        dist = 2.0f * std::numbers::pi_v<float> - dist;
    const float step = m_rotation_speed * dt;
    if (step < dist)
        set_angle(m_angle + direction * step);
    else
        set_angle(m_target_angle);
}

void WalkPerson::draw(Tulo::Graphics* g)
{
    const std::shared_ptr<Tulo::Image> picture = image();
    if (!picture)
        return;
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    g->DrawImageFloat(picture.get(), m_position.x() - static_cast<float>(w) * 0.5f,
                      m_position.y() - static_cast<float>(h) * 0.5f);
    if (!draw_person_circle.value())
        return;
    // The collision radius: half the picture's diagonal, as 20 segments.
    const float radius = std::sqrt(static_cast<float>(w * w + h * h) * 0.25f);
    const Tulo::Color saved = g->GetColor();
    g->SetColor(Tulo::Color(255, 255, 0));
    for (int i = 0; i < 20; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 20.0f;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / 20.0f;
        g->DrawLine(static_cast<int>(m_position.x() + radius * std::cos(a0)), static_cast<int>(m_position.y() + radius * std::sin(a0)),
                    static_cast<int>(m_position.x() + radius * std::cos(a1)), static_cast<int>(m_position.y() + radius * std::sin(a1)));
    }
    g->SetColor(saved);
}

void WalkHero::update(float dt)
{
    ProfileScope scope("WalkHero::update()");
    WalkPerson::update(dt);
    WalkWorld* world = game();
    if (!world)
        return;
    if (world->mode() == WalkWorld::play) {
        if (!hero_disable_moving_by_mouse.value() && m_left_held) {
            const math::Point2i mouse = world->mouse();
            set_target({static_cast<float>(mouse.x()), static_cast<float>(mouse.y())});
            world->post_action_23();
            // With the mouse exactly on the hero there is no direction to face, so the old one
            // stays.
            if (!(position() == target()))
                set_target_angle(direction_angle(position(), target()), speed_params().rotation_speed_abs);
        }
    } else {
        if (world->mode() != WalkWorld::edit)
            report_expectation("game().mode() == Walk::edit");
        const WalkPersonSettings& settings = world->person_settings();
        // Repeated at each update outside play, so a changed start position or angle shows at
        // once.
        reset(settings.hero_start_position, settings.hero_start_angle);
    }
    if (!minigames::cheating.value())
        return;
    const math::Vector2<float> facing{std::cos(angle()), std::sin(angle())};
    const float stride = speed_params().speed_max_abs * dt;
    const auto held = [world](WalkKeyAction action) { return world->is_key_down(walk_key(action)); };
    // The target lies one stride ahead and is set anew while the key is held, so the walk ends
    // about a step after its release. Back is tested later and wins when both are held.
    if (held(WalkKeyAction::forward))
        set_target(position() + facing * stride);
    if (held(WalkKeyAction::back))
        set_target(position() - facing * stride);
    // 0.66π is about 119 degrees a second. Only the angle changes; with the rotation speed of 0
    // that reset() leaves, turn() does not pull it back to the target angle.
    if (held(WalkKeyAction::turn_left))
        set_angle(angle() - std::numbers::pi_v<float> * 0.66f * dt);
    if (held(WalkKeyAction::turn_right))
        set_angle(angle() + std::numbers::pi_v<float> * 0.66f * dt);
}

void WalkHero::lbutton_up()
{
    m_left_held = false;
    // Without this the hero would walk on to the last mouse place.
    set_target(position());
    set_target_angle(angle(), 0.0f);
}

void WalkHero::rbutton_down()
{
    WalkWorld* world = game();
    if (!world || !minigames::cheating.value() || world->mode() != WalkWorld::play)
        return;
    const math::Point2i mouse = world->mouse();
    reset({static_cast<float>(mouse.x()), static_cast<float>(mouse.y())}, angle());
}

void WalkHero::restart()
{
    WalkWorld* world = game();
    if (!world)
        return;
    const WalkPersonSettings& settings = world->person_settings();
    reset(settings.hero_start_position, settings.hero_start_angle);
    set_speed_params(settings.hero_speed_params);
}

std::shared_ptr<Tulo::Image> WalkHero::image()
{
    WalkWorld* world = game();
    return world ? world->image(world->person_settings().graphics_dir + "/hero") : nullptr;
}

WalkEnemy::WalkEnemy(const WalkEnemyPath& path) : m_path(path)
{
    if (m_path.points.empty()) {
        // m_point_index stays -1 here, and next_path_action() checks for that before it reads a
        // point.
        report_expectation("!m_path.points.empty()");
        return;
    }
    const auto& points = m_path.points;
    const float a = points.size() >= 2 ? direction_angle(points[0].pos, points[1].pos) : 0.0f;
    reset(points[0].pos, a);
    m_point_index = 0;
}

void WalkEnemy::restart()
{
    if (WalkWorld* world = game())
        set_speed_params(world->person_settings().enemy_speed_params);
}

std::shared_ptr<Tulo::Image> WalkEnemy::image()
{
    WalkWorld* world = game();
    return world ? world->image(world->person_settings().graphics_dir + "/enemy") : nullptr;
}

void WalkEnemy::update(float dt)
{
    ProfileScope scope("WalkEnemy::update()");
    WalkPerson::update(dt);
    if (!m_action || m_action->is_done()) {
        // A patrol action put aside for the hero comes back before a new one is taken, and start()
        // is called on it again.
        if (m_action_prev) {
            m_action = std::move(m_action_prev);
            m_action_prev.reset();
        } else {
            m_action = next_path_action();
        }
        m_turning_to_hero = false;
        if (m_action) {
            m_action->start();
            m_path_action_running = true;
        }
    }
    look_at_hero();
}

void WalkEnemy::look_at_hero()
{
    WalkWorld* world = game();
    WalkPerson* hero = world ? world->hero() : nullptr;
    if (!hero)
        return;
    const float radius = world->person_settings().turn_to_hero_radius;
    const math::Vector2<float> to_hero = hero->position() - position();
    // A radius of 0 switches the turning off, since no squared distance is below 0.
    if (!(to_hero.length_squared() < radius * radius))
        return;
    // Put aside only once: while the hero stays near, later updates make new rotations, and
    // without the flag such a rotation would be stored over the patrol's action.
    if (m_path_action_running) {
        if (m_action_prev)
            report_expectation("!m_action_prev");
        m_action_prev = m_action;
    }
    m_path_action_running = false;
    const float delta = std::atan2(to_hero.y(), to_hero.x()) - angle();
    float dist = std::fabs(delta);
    if (dist > std::numbers::pi_v<float>)
        dist = std::fabs(2.0f * std::numbers::pi_v<float> - dist);
    const float speed = world->person_settings().turn_to_hero_speed;
    // The time is that of the shorter way: a delta of 5 gives dist 2π - 5, about 1.28, and at
    // speed 2 about 0.64 seconds.
    const float time = speed > 0.0f ? dist / speed : (dist > 0.0f ? instant : 0.0f);
    if (time != 0.0f) {
        m_action = std::make_shared<PersonActionRotation>(*this, PathRotation{delta, time});
        m_action->start();
        m_turning_to_hero = true;
    }
}

std::shared_ptr<PersonAction> WalkEnemy::next_path_action()
{
    const int n = static_cast<int>(m_path.points.size());
    const int i = m_point_index;
    // The turns of a point come before the move away from it, at the start point too. With two
    // turns m_rotation_index goes from -1 to 0 and 1, and the third call moves on and sets it back
    // to -1.
    if (i >= 0 && i < n && m_rotation_index + 1 < static_cast<int>(m_path.points[i].rotations.size())) {
        ++m_rotation_index;
        return std::make_shared<PersonActionRotation>(*this, m_path.points[i].rotations[m_rotation_index]);
    }
    if (n >= 2) {
        m_point_index = next_point_index(i);
        m_rotation_index = -1;
        return std::make_shared<PersonActionMove>(*this, m_path.points[m_point_index].pos);
    }
    return nullptr;
}

int WalkEnemy::next_point_index(int i)
{
    const int n = static_cast<int>(m_path.points.size());
    if (n < 2)
        return i;
    // An open path of three points is walked 0, 1, 2, 1, 0, 1 and a closed one 0, 1, 2, 0. The
    // test above for fewer than two points keeps n - 2 and 1 valid as indexes.
    int j = i + m_direction;
    if (m_path.closed) {
        if (j == n)
            j = 0;
    } else if (j == n) {
        j = n - 2;
        m_direction = -1;
    } else if (j == -1) {
        m_direction = 1;
        j = 1;
    }
    return j;
}

}  // namespace kovra::walk
