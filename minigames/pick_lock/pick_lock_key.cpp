/*
 * Keeps the key's angle and depth and judges them against the current iteration. While held, the
 * key follows the mouse in update(), and the rules then either complete the turn or push, or
 * declare a foul. A foul sends the key back to its initial place and, once the door handle rests
 * too, restarts from the first iteration. Success and foul are passed to the owning game, which
 * moves the handle; the handle in turn reads the key's warning state. The settings must exist
 * before the key is built and while it is used.
 */
#include "minigames/pick_lock/pick_lock_key.h"

#include "minigames/common/image_size.h"
#include "minigames/common/language_texts.h"
#include "minigames/common/minigame_config.h"
#include "minigames/common/minigame_math.h"
#include "minigames/common/point_conversion.h"
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_angles.h"
#include "minigames/pick_lock/pick_lock_door_handle.h"
#include "minigames/pick_lock/pick_lock_settings.h"

#include "framework/image/draw_primitives.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/log/report.h"

#include <cmath>

namespace kovra::pick_lock {

namespace {

math::Point2f operator-(math::Point2f a, math::Point2f b) { return {a.x() - b.x(), a.y() - b.y()}; }
math::Point2f operator+(math::Point2f a, math::Point2f b) { return {a.x() + b.x(), a.y() + b.y()}; }
math::Point2f operator*(math::Point2f a, float s) { return {a.x() * s, a.y() * s}; }
float dot(math::Point2f a, math::Point2f b) { return a.x() * b.x() + a.y() * b.y(); }
float norm(math::Point2f a) { return std::sqrt(dot(a, a)); }
math::Point2f direction(double angle)
{
    const float a = static_cast<float>(angle);
    return {std::cos(a), std::sin(a)};
}

// Every pixel black with the source pixel's alpha.
std::shared_ptr<Tulo::MemoryImage> silhouette(Tulo::Image* source)
{
    // A null picture or one that is not a MemoryImage gives no silhouette, and the key is then
    // drawn without a shadow.
    auto* pixels = dynamic_cast<Tulo::MemoryImage*>(source);
    if (!pixels)
        return nullptr;
    auto shadow = std::make_shared<Tulo::MemoryImage>();
    shadow->SetSize(pixels->GetWidth(), pixels->GetHeight());
    const std::uint32_t* from = pixels->GetBits();
    std::uint32_t* to = shadow->GetBits();
    const std::size_t count = static_cast<std::size_t>(pixels->GetWidth()) * pixels->GetHeight();
    for (std::size_t i = 0; i < count; ++i)
        to[i] = from[i] & 0xFF000000u;
    // The pixels were written directly through the pointer, so the image has to be told that they
    // changed.
    shadow->MarkBitsChanged();
    return shadow;
}

void line(Tulo::Graphics& g, math::Point2f a, math::Point2f b)
{
    const math::Point2i from = math::to_point2i(a);
    const math::Point2i to = math::to_point2i(b);
    g.DrawLine(from.x(), from.y(), to.x(), to.y());
}

void double_arrow(Tulo::Graphics& g, math::Point2f a, math::Point2f b, Tulo::Color c)
{
    draw_arrow(g, a, b, c);
    draw_arrow(g, b, a, c);
}

}  // namespace

PickLockKey::PickLockKey(PickLock& owner) : m_owner(owner)
{
    // Sets the starting place and the first hint, and already calls the settings' phase callback
    // and action during construction.
    reset();
    m_image = m_owner.image(settings().key_path());
    if (!m_image)
        report_expectation("m_image");
    m_shadow = silhouette(m_image.get());
    corvel::apply_text_params(m_hint_text, settings().action_hint_text);
}

const PickLockSettings& PickLockKey::settings() const { return m_owner.settings(); }

math::Point2f PickLockKey::mouse() const
{
    const math::Point2i p = settings().mouse();
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};
}

float PickLockKey::length() const { return m_image ? static_cast<float>(image_size(*m_image).y()) : 0.0f; }

math::Point2f PickLockKey::axis_end() const
{
    // The part outside the lock gets shorter as the key goes in: a length of 200 and a depth of 30
    // put the end 170 from the keyhole.
    return settings().keyhole_pos + direction(m_angle) * (length() - m_depth);
}

math::Point2f PickLockKey::axis_unit() const
{
    const math::Point2f v = axis_end() - settings().keyhole_pos;
    const float l = norm(v);
    return l > 0.0f ? v * (1.0f / l) : direction(m_angle);  // a key pushed in whole has no segment
}

bool PickLockKey::is_open() const { return m_counter >= settings().pick_iterations.size(); }

// The check for open also guards the index, as the counter then equals the number of iterations.
float PickLockKey::target_angle() const { return is_open() ? 0.0f : settings().pick_iterations[m_counter].angle; }

float PickLockKey::target_depth() const
{
    if (is_open())
        return 0.0f;
    float depth = settings().key_depth_initial;
    // Depths add up over the iterations, and the current one counts only while pushing. With an
    // initial depth of 10 and iteration depths of 20 and 15, the targets are 10 for the first
    // turn, 30 for the first push and the second turn, and 45 for the second push.
    const unsigned done = m_counter + (m_action == action_pushing ? 1 : 0);
    for (unsigned i = 0; i < done; ++i)
        depth += settings().pick_iterations[i].depth;
    return depth;
}

// Around the circle: a key just past 0 is near a target just before it, not a turn away.
float PickLockKey::angle_deviation() const { return angle_distance(static_cast<float>(m_angle), target_angle()); }

float PickLockKey::depth_deviation() const { return std::fabs(m_depth - target_depth()); }

bool PickLockKey::is_mouse_over() const
{
    const math::Point2f k = settings().keyhole_pos;
    const math::Point2f m = mouse();
    const math::Point2f v = axis_end() - k;
    // Finds the nearest point of the segment from the keyhole to the key's end. t is the
    // projection scaled by the segment's length, so it is compared with the squared length. A
    // segment of no length gives t = 0 and takes the first branch, which avoids a division by
    // zero.
    const float t = dot(m - k, v);
    const float l2 = dot(v, v);
    const math::Point2f nearest = t <= 0.0f ? k : t >= l2 ? axis_end() : k + v * (t / l2);
    const math::Point2f d = m - nearest;
    return dot(d, d) < settings().key_catch_dist * settings().key_catch_dist;
}

void PickLockKey::on_lbutton_down()
{
    if (m_state != state_free || !is_mouse_over())
        return;
    m_state = state_held;
    const math::Point2f m = mouse() - settings().keyhole_pos;
    const math::Point2f u = axis_unit();
    // Keeps the part of the grab point that lies across the key's axis, so the key does not jump
    // when caught off its middle line. With the axis along x and the mouse at (100, 5) from the
    // keyhole, the offset is (0, 5).
    m_grab_offset = m - u * dot(m, u);
    // The sum of mouse distance and depth stays constant during the drag: caught at distance 100
    // and depth 10 it is 110, so moving to distance 80 gives depth 30.
    m_depth_offset = norm(m) + m_depth;
}

void PickLockKey::on_lbutton_up()
{
    // A key on its way back after a foul is not affected by the release.
    if (m_state == state_held)
        m_state = state_free;
}

void PickLockKey::update(float dt)
{
    // After the last push the key stays where it is and ignores the mouse, even if the button is
    // still down.
    if (is_open()) {
        m_hint_text.set_visible(false);
        m_action_hint_image.reset();
        return;
    }
    if (m_state == state_held) {
        follow_mouse();
        // With the rules switched off, the key can be dragged freely without a success or a foul.
        if (!minigames::pick_lock_disable_iterations.value())
            apply_rules();
    } else if (m_state == state_returning) {
        m_angle_return.update(dt);
        m_depth_return.update(dt);
        m_angle = m_angle_return.value;
        m_depth = m_depth_return.value;
        const PickLockDoorHandle* handle = m_owner.door_handle();
        // The key may arrive before the handle has fallen back. Both must be done before the
        // player can catch the key again.
        if (m_angle_return.finished && m_depth_return.finished && (!handle || !handle->is_busy())) {
            // Clears the counter as well, so one foul costs the iterations already completed.
            reset();
            settings().foul_finished();
        }
    }
    if (m_state == state_free && is_mouse_over())
        m_owner.set_cursor(corvel::mini_game_cursor_hand);
    else if (m_state == state_held)
        m_owner.set_cursor(corvel::mini_game_cursor_dragging);
}

void PickLockKey::follow_mouse()
{
    const PickLockSettings& s = settings();
    const math::Point2f from_keyhole = mouse() - s.keyhole_pos;
    const math::Point2f v = from_keyhole - m_grab_offset;
    // atan2 answers from -pi to pi; the wrap brings the angle into the range from 0 to 2 pi.
    m_angle = math::wrap(std::atan2(v.y(), v.x()), 0.0f, two_pi);
    m_depth = m_depth_offset - norm(from_keyhole);
    const float angle = static_cast<float>(m_angle);
    // Outside the allowed arc the key stops at the nearer end, while its depth goes on following
    // the mouse.
    if (!angle_in_arc(s.key_angle_interval.x(), s.key_angle_interval.y(), angle))
        m_angle = clamp_to_arc(s.key_angle_interval.x(), s.key_angle_interval.y(), angle);
    if (m_depth < 0.0f)
        m_depth = 0.0f;
}

void PickLockKey::apply_rules()
{
    const PickLockSettings& s = settings();
    if (m_action == action_rotation) {
        // The foul is tested before the success, so a key that reaches the right angle at a wrong
        // depth still fouls. A turn must keep the depth reached so far.
        if (depth_deviation() > s.depth_foul_threshold)
            return foul();
        if (angle_deviation() <= s.angle_valid_threshold) {
            // The action changes before the calls below, because update_hint() picks its picture
            // and text by it. It also moves target_depth() on to this iteration's depth.
            m_action = action_pushing;
            m_owner.on_key_success();
            s.phase_changed(action_pushing);
            update_hint();
        }
        return;
    }
    // During a push the roles swap: the angle must hold while the depth is judged.
    if (angle_deviation() > s.angle_foul_threshold)
        return foul();
    if (depth_deviation() <= s.depth_valid_threshold) {
        ++m_counter;
        m_action = action_rotation;
        m_owner.on_key_success();
        s.phase_changed(action_rotation);
        // After the last iteration no new hint is made; the next update() hides the old one.
        if (!is_open())
            update_hint();
    }
}

void PickLockKey::foul()
{
    const PickLockSettings& s = settings();
    m_state = state_returning;
    const float angle = static_cast<float>(m_angle);
    // The end is given as start plus shortest turn, since the movement runs between plain numbers.
    // From 6.2 to an initial angle of 0.1 it ends near 6.38 instead of turning back almost a full
    // circle.
    m_angle_return.start(angle, angle + angle_delta(angle, s.key_angle_initial), s.foul_angle_return_params);
    m_depth_return.start(m_depth, s.key_depth_initial, s.foul_depth_return_params);
    m_owner.on_key_foul();
}

void PickLockKey::reset()
{
    const PickLockSettings& s = settings();
    m_angle = s.key_angle_initial;
    m_depth = s.key_depth_initial;
    m_state = state_free;
    m_counter = 0;
    m_action = action_rotation;
    s.phase_changed(action_rotation);
    update_hint();
}

void PickLockKey::update_hint()
{
    const PickLockSettings& s = settings();
    m_action_hint_image = m_owner.image(s.action_hint_image_path(m_action));
    if (!m_action_hint_image)
        report_expectation("m_action_hint_image");
    m_hint_text.set_text(minigames::language_text(s.action_hint_text_path(m_action)));
    // Text, visibility and dimensions are set before the line count is asked for, so the layout
    // uses the new values.
    m_hint_text.set_visible(true);
    m_hint_text.set_dimensions(s.action_hint_text.dimensions);
    (void)m_hint_text.line_count();  // lays the text out
    s.post_action_23();
}

bool PickLockKey::is_warning() const
{
    if (m_state != state_held)
        return false;
    const PickLockSettings& s = settings();
    // A turn warns about depth and a push about angle. Both limits are exclusive: with a warning
    // threshold of 5 and a foul threshold of 20, a deviation of 12 warns, while exactly 20 neither
    // warns nor fouls.
    if (m_action == action_rotation)
        return s.depth_warning_threshold < depth_deviation() && depth_deviation() < s.depth_foul_threshold;
    return s.angle_warning_threshold < angle_deviation() && angle_deviation() < s.angle_foul_threshold;
}

float PickLockKey::warning_level() const
{
    if (!is_warning())
        return 0.0f;
    const PickLockSettings& s = settings();
    // The whole deviation is divided by the width of the warning band, so the level starts above 0
    // for a positive warning threshold and can pass 1: with thresholds 5 and 20, a deviation of 12
    // gives 0.8 and 19 about 1.27. The divisor is positive, because a warning needs a deviation
    // strictly between the two.
    if (m_action == action_rotation)
        return depth_deviation() / (s.depth_foul_threshold - s.depth_warning_threshold);
    return angle_deviation() / (s.angle_foul_threshold - s.angle_warning_threshold);
}

void PickLockKey::draw(Tulo::Graphics* graphics)
{
    // A pause drops a held key where it is; the player has to catch it again afterwards.
    if (m_owner.is_paused() && m_state == state_held)
        m_state = state_free;
    if (m_image && graphics) {
        draw_shadow(*graphics);
        const float w = static_cast<float>(m_image->GetWidth());
        // The pivot is the picture's point at the keyhole: halfway across and as far from the top
        // as the key sticks out. The top row therefore lies at the outer end, and the quarter turn
        // below points it along the axis at angle 0.
        const math::Point2f c{w * 0.5f, length() - m_depth};
        const math::Point2f at = settings().keyhole_pos - c;
        graphics->DrawImageRotatedFloat(m_image.get(), at.x(), at.y(), -(pi * 0.5) - m_angle, c.x(), c.y(), nullptr);
        if (minigames::cheating.value())
            draw_debug(*graphics);
    }
    if (m_action_hint_image && graphics)
        graphics->DrawImage(m_action_hint_image.get(), settings().action_hint_image_pos.x(),
                            settings().action_hint_image_pos.y());
    m_hint_text.draw_if_visible(graphics);
}

void PickLockKey::draw_shadow(Tulo::Graphics& g) const
{
    if (!m_shadow)
        return;
    const PickLockPlane& plane = settings().pick_lock_plane;
    const math::Point2f k = settings().keyhole_pos;
    const math::Point2f e = axis_end();
    const math::Point2f u = axis_unit();
    // Half the key's width, at a right angle to the axis; adding and subtracting it gives the long
    // edges of the shadow.
    const math::Point2f w = math::Point2f{u.y(), -u.x()} * (static_cast<float>(m_image->GetWidth()) / 2.0f);
    const float h = length();
    if (h < norm(e - k))
        report_expectation("s.length() <= image_length");
    const math::Point2f c[4] = {plane.project_shadow(k - w), plane.project_shadow(e - w),
                                plane.project_shadow(e + w), plane.project_shadow(k + w)};
    // Cuts off the part inside the lock: a length of 200 and a depth of 50 give 0.75, so the
    // lowest quarter of the silhouette is left out.
    const float v_in = h > 0.0f ? 1.0f - m_depth / h : 0.0f;
    // The alpha falls from 255 at the keyhole to 100 at the outer end, so the shadow fades along
    // the key.
    constexpr std::uint32_t near_keyhole = 0xFF000000u, at_tip = 0x64000000u;
    const Tulo::TriVertex corner[4] = {{c[0].x(), c[0].y(), 1.0f, v_in, near_keyhole},
                                       {c[1].x(), c[1].y(), 1.0f, 0.0f, at_tip},
                                       {c[2].x(), c[2].y(), 0.0f, 0.0f, at_tip},
                                       {c[3].x(), c[3].y(), 0.0f, v_in, near_keyhole}};
    // Two triangles sharing the diagonal from corner 1 to corner 3 cover the quad.
    const Tulo::TriVertex triangles[6] = {corner[0], corner[1], corner[3], corner[1], corner[2], corner[3]};
    g.DrawTrianglesTex(m_shadow.get(), triangles, 2);
}

void PickLockKey::draw_debug(Tulo::Graphics& g) const
{
    const PickLockSettings& s = settings();
    const math::Point2f k = s.keyhole_pos;
    g.SetColor(Tulo::Color(255, 255, 255));
    line(g, k, axis_end());
    // An open lock has no target left to mark.
    if (is_open())
        return;
    const float l = length() - m_depth;
    // The distance of the key's end from the keyhole at the wanted depth: a length of 200 and a
    // target of 30 give 170. The depth limits are drawn around it along the key.
    const float d = length() - target_depth();
    const float target = target_angle();
    const auto at = [&](double angle, float r) { return k + direction(angle) * r; };
    const Tulo::Color red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    // The marks follow apply_rules(): green is the range that completes the move, and blue and red
    // are the warning and foul limits of the value that must hold still.
    if (m_action == action_rotation) {
        draw_arrow(g, k, at(target - s.angle_valid_threshold, l), green);
        draw_arrow(g, k, at(target + s.angle_valid_threshold, l), green);
        double_arrow(g, at(m_angle, d - s.depth_warning_threshold), at(m_angle, d + s.depth_warning_threshold), blue);
        double_arrow(g, at(m_angle, d - s.depth_foul_threshold), at(m_angle, d + s.depth_foul_threshold), red);
    } else {
        draw_arrow(g, k, at(target - s.angle_warning_threshold, l), blue);
        draw_arrow(g, k, at(target + s.angle_warning_threshold, l), blue);
        draw_arrow(g, k, at(target - s.angle_foul_threshold, l), red);
        draw_arrow(g, k, at(target + s.angle_foul_threshold, l), red);
        double_arrow(g, at(m_angle, d - s.depth_valid_threshold), at(m_angle, d + s.depth_valid_threshold), green);
    }
}

}  // namespace kovra::pick_lock
