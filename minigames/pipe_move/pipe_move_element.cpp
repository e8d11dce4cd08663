/*
 * Moves one pipe element through its life: loose, sliding into a joint, snapped in place, welded,
 * and sliding off again. grab and release record what the player does, while update makes the
 * state changes, runs the weld, fades the tint and moves the picture and its shadow. Movers and
 * mouse followers both add small steps to the same two points, so their motions sum up.
 * m_image_state says where the picture is, whereas m_attached becomes true only once a weld is
 * done (or the element is fixed). The board supplies the neighbours, the draw orders and the links
 * between connections.
 */
#include "minigames/pipe_move/pipe_move_element.h"

#include "minigames/common/minigame_config.h"
#include "minigames/pipe_move/pipe_board.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/log/report.h"

#include <cmath>
#include <limits>

namespace kovra::pipe_move {

namespace {

const char* const sound_catch = "data//sound//game//PipeMove//element_catch";
const char* const sound_start_attaching = "data//sound//game//PipeMove//element_start_attaching";
const char* const sound_attached = "data//sound//game//PipeMove//element_attached";
const char* const sound_start_welding = "data//sound//game//PipeMove//element_start_welding";
const char* const sound_start_detaching = "data//sound//game//PipeMove//element_start_detaching";
const char* const sound_detached = "data//sound//game//PipeMove//element_detached";

math::Point2<int> add(math::Point2<int> a, math::Point2<int> b) { return {a.x() + b.x(), a.y() + b.y()}; }
math::Point2<int> sub(math::Point2<int> a, math::Point2<int> b) { return {a.x() - b.x(), a.y() - b.y()}; }
math::Point2<float> to_float(math::Point2<int> p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }
math::Point2<float> add(math::Point2<float> a, math::Point2<float> b) { return {a.x() + b.x(), a.y() + b.y()}; }

math::Point2<int> round_half_up(math::Point2<float> p)
{
    // The cast cuts off the fraction, so adding a half first rounds coordinates from zero up: 12.4
    // gives 12 and 12.5 gives 13.
    return {static_cast<int>(p.x() + 0.5f), static_cast<int>(p.y() + 0.5f)};
}

void start_spot(corvel::AnimationSpot& spot, Tulo::Image* image)
{
    spot.set_animation(image);
    spot.set_play_time(1.0f);
    spot.set_suppressed(false);
    spot.play();
}

}  // namespace

math::Point2<int> PipeMoveElement::side_direction(int side)
{
    // Up, left, down, right, with y growing downwards; sides two apart are opposite.
    static const math::Point2<int> directions[side_count] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    return directions[static_cast<std::size_t>(side) % side_count];
}

// The followers are bound to this element's own position members, so later changes to those
// members reach them without another call.
PipeMoveElement::PipeMoveElement(PipeBoard& owner, std::shared_ptr<Tulo::MemoryImage> image,
                                 std::shared_ptr<Tulo::MemoryImage> shadow, math::Point2<int> position, int order)
    : m_owner(owner), m_image(std::move(image)), m_shadow(std::move(shadow)),
      m_position_follower(owner, m_position), m_shadow_follower(owner, m_shadow_position)
{
    m_position = to_float(position);
    m_shadow_position = to_float(add(position, owner.settings().up_shadow_shift));
    m_order = order;
    for (int i = 0; i < side_count; ++i)
        m_sides[i].direction = side_direction(i);
    // m_attached has to be false here: target_color then returns before shared_from_this, which
    // throws while no shared_ptr owns the object yet.
    m_color = target_color();
    start_spot(m_image_spot, m_image.get());
    start_spot(m_shadow_spot, m_shadow.get());
}

PipeMoveElement::~PipeMoveElement() = default;

math::Point2<int> PipeMoveElement::pixel_position() const { return round_half_up(m_position); }
math::Point2<int> PipeMoveElement::shadow_pixel_position() const { return round_half_up(m_shadow_position); }

// Hit test on the picture's own pixels at its rounded position, without the draw scale. The bounds
// are checked first because the pixel index is not; the top byte is alpha, and a value below 10
// counts as a hole that the mouse passes through.
bool PipeMoveElement::contains(math::Point2<int> point) const
{
    if (!m_image)
        return false;
    const math::Point2<int> local = sub(point, pixel_position());
    if (local.x() < 0 || local.y() < 0 || local.x() >= m_image->GetWidth() || local.y() >= m_image->GetHeight())
        return false;
    return (m_image->GetBits()[local.y() * m_image->GetWidth() + local.x()] >> 24) >= 10;
}

void PipeMoveElement::set_order(int order)
{
    m_order = order;
    // Each order change is checked at once, so callers must update the caught flag or the state
    // before they raise an element.
    m_owner.check_order();
}

void PipeMoveElement::set_fixed()
{
    m_image_state = image_state_attached;
    m_attached = true;
    m_fixed = true;
}

void PipeMoveElement::set_position(math::Point2<int> p) { m_position = to_float(p); }
void PipeMoveElement::set_shadow_position(math::Point2<int> p) { m_shadow_position = to_float(p); }

// Neither index is checked, so both must come from an existing connection. The reference points
// into a vector and may dangle after add_connection.
PipeMoveElement::Connection& PipeMoveElement::connection(int side, int index)
{
    return m_sides[static_cast<std::size_t>(side)].connections[static_cast<std::size_t>(index)];
}

// Files the connection under the side whose direction equals the given one. A direction that
// matches no side, such as a diagonal, is reported and nothing is added.
void PipeMoveElement::add_connection(math::Point2<int> begin, math::Point2<int> end, const Tulo::Color& color,
                                     math::Point2<int> direction)
{
    for (Side& s : m_sides) {
        if (s.direction == direction) {
            s.connections.push_back({begin, end, color, {}});
            return;
        }
    }
    report_expectation("success");
}

Tulo::Color PipeMoveElement::target_color() const
{
    const PipeMoveSettings& s = m_owner.settings();
    const auto begin = m_owner.begin_element();
    const auto end = m_owner.end_element();
    // A snapped element whose weld is not finished still has m_attached false, so it keeps the
    // unattached colour until on_welded.
    if (!m_attached || !begin || !end)
        return s.not_attached_color;
    const auto self = std::const_pointer_cast<PipeMoveElement>(shared_from_this());
    const bool with_begin = m_owner.are_connected(self, begin);
    const bool with_end = m_owner.are_connected(self, end);
    if (with_begin && with_end)
        return s.connected_with_begin_and_end_color;
    if (with_begin)
        return s.connected_with_begin_color;
    return with_end ? s.connected_with_end_color : s.not_attached_color;
}

float PipeMoveElement::draw_scale() const
{
    const double s = m_owner.settings().up_scale;
    const double p = m_position_mover.progress();
    switch (m_image_state) {
    case image_state_not_attached:
        return m_catched ? static_cast<float>(s) : 1.0f;
    case image_state_attached:
        return 1.0f;
    case image_state_attaching:
        return static_cast<float>((1.0 - s) * p + s);
    case image_state_detaching:
        return static_cast<float>((s - 1.0) * p + 1.0);
    }
    return 1.0f;
}

void PipeMoveElement::update(float dt)
{
    const PipeMoveSettings& s = m_owner.settings();
    switch (m_image_state) {
    case image_state_not_attached:
        if (m_catched) {
            m_attach_target.pairs.clear();
            const AttachResult candidates = m_owner.attach_candidates(*this, s.attach_radius);
            // Only the first candidate place is used, with all its pairs. The scan comes back
            // empty while the board is busy, so a held element then simply keeps following the
            // mouse.
            if (!candidates.empty())
                start_attaching({candidates.begin()->first, candidates.begin()->second});
        }
        break;
    case image_state_attached:
        // set_weld_pending only marks the element; the weld starts here, on the target it already
        // holds.
        if (m_weld_pending) {
            start_welding(m_attach_target);
            m_weld_pending = false;
        }
        if (m_catched) {
            const math::Point2<int> pull = sub(m_owner.mouse_position(), m_catch_point);
            // Squares are compared to avoid a root, in long long so that large distances do not
            // overflow. With a detach_radius of 30, a pull of (18, 24) gives 324 + 576 = 900 and
            // just detaches.
            const long long length_squared =
                static_cast<long long>(pull.x()) * pull.x() + static_cast<long long>(pull.y()) * pull.y();
            if (length_squared >= static_cast<long long>(s.detach_radius) * s.detach_radius)
                start_detaching();
        }
        break;
    case image_state_attaching:
        if (m_position_mover.finished() && m_shadow_mover.finished()) {
            // The slide was summed from float steps, so the exact place is set at its end.
            m_position = to_float(m_attach_target.place);
            // The pull is measured anew from here; otherwise mouse movement made during the slide
            // could tear the element off as soon as it arrives.
            m_catch_point = m_owner.mouse_position();
            // Pending means the button was let go during the slide, so the weld follows directly.
            // Otherwise the element is only snapped: still held, not yet welded, and free to be
            // pulled off.
            if (m_weld_pending) {
                start_welding(m_attach_target);
                m_weld_pending = false;
            } else {
                on_attached(m_attach_target);
            }
        }
        break;
    case image_state_detaching:
        if (m_position_mover.finished() && m_shadow_mover.finished())
            on_detached(pixel_position());
        break;
    }

    if (is_welding()) {
        // No welding time in the settings: welded at once (never 0 / 0).
        m_weld_progress = s.attaching_time > 0.0f ? m_weld_progress + dt / s.attaching_time : 1.0f;
        if (m_weld_progress >= 1.0f) {
            m_sparks.clear();
            on_welded(m_attach_target);
        } else {
            for (const auto& spark : m_sparks)
                spark->update(dt);
        }
    }

    update_color(dt);
    m_position_mover.update(dt);
    m_shadow_mover.update(dt);
    m_position_follower.update();
    m_shadow_follower.update();

    // Running water holds back only the cursor requests below; the states, movers and tint above
    // go on as usual.
    if (m_owner.is_water_running())
        return;
    if (m_catched) {
        m_owner.set_cursor(2);
    } else if (!m_fixed
               && (m_image_state == image_state_not_attached || m_image_state == image_state_attached)
               && !m_owner.is_busy() && m_owner.element_under_mouse().get() == this) {
        m_owner.set_cursor(1);
    }
}

// Moves each colour channel towards the target at a rate of 255 per color_change_time. With 2 s
// and a dt of 0.1 the step is 12.75, so a channel going from 100 to 200 becomes 112 after
// truncation; a remaining distance within one step lands exactly on the target.
void PipeMoveElement::update_color(float dt)
{
    const Tulo::Color t = target_color();
    const float time = m_owner.settings().color_change_time;
    // No change time (or a frame of no time): the tint jumps, instead of dividing by zero.
    const float step = time > 0.0f ? dt * 255.0f / time : std::numeric_limits<float>::infinity();
    const auto channel = [step](int c, int target) {
        const float d = static_cast<float>(target - c);
        if (step >= std::fabs(d))
            return target;
        return static_cast<int>(static_cast<float>(c) + (d > 0 ? step : -step));
    };
    m_color = Tulo::Color(channel(m_color.GetRed(), t.GetRed()), channel(m_color.GetGreen(), t.GetGreen()),
                          channel(m_color.GetBlue(), t.GetBlue()), channel(m_color.GetAlpha(), t.GetAlpha()));
}

void PipeMoveElement::set_followers_active(bool active)
{
    m_position_follower.set_active(active);
    m_shadow_follower.set_active(active);
}

// A loose element follows the mouse from the moment it is caught. A welded one stays where it is
// and only notes the catch point, since update detaches it once the pull is long enough. An
// element that is sliding, or snapped but not welded, ignores the call.
void PipeMoveElement::grab()
{
    if (!m_attached) {
        if (m_image_state != image_state_not_attached)
            return;
        if (!KOVRA_EXPECT(!m_catched))
            return;
        m_catched = true;
        set_order(m_owner.top_order() + 1);
        set_followers_active(true);
        m_owner.play_sound(sound_catch);
        return;
    }
    if (!m_owner.is_busy() && !m_fixed) {
        // The caught flag goes first: set_order runs check_order, which reports raised elements
        // that are neither free nor caught.
        m_catched = true;
        set_order(m_owner.top_order() + 1);
        m_catch_point = m_owner.mouse_position();
    }
}

// Letting go welds a snapped element at once and marks a sliding one to weld on arrival. A loose
// element just stays where it was dropped, and a detaching one finishes its slide.
void PipeMoveElement::release()
{
    if (!m_catched)
        return;
    if (m_image_state == image_state_attached)
        start_welding(m_attach_target);
    else if (m_image_state == image_state_attaching)
        set_weld_pending();
    m_catched = false;
    set_followers_active(false);
}

// Puts the element in the layer of the first pair's partner. With no pairs, or a partner that no
// longer exists, the order stays as it is.
void PipeMoveElement::set_order_of_partner(const AttachTarget& entry)
{
    if (entry.pairs.empty())
        return;
    if (const auto partner = entry.pairs.front().second.element.lock())
        set_order(partner->order());
}

// Sets the exact resting place, with the shadow at its lowered offset: place (100, 50) and a down
// shift of (2, 3) put the shadow at (102, 53).
void PipeMoveElement::rest_at(math::Point2<int> place)
{
    m_position = to_float(place);
    m_shadow_position = to_float(add(place, m_owner.settings().down_shadow_shift));
}

void PipeMoveElement::start_attaching(const AttachTarget& entry)
{
    const PipeMoveSettings& s = m_owner.settings();
    m_attach_target = entry;
    KOVRA_EXPECT(m_attached == false);
    m_attached = false;
    m_image_state = image_state_attaching;
    const math::Point2<float> way{static_cast<float>(entry.place.x()) - m_position.x(),
                                  static_cast<float>(entry.place.y()) - m_position.y()};
    // The shadow must also close in from its raised offset to its lowered one. With up shift (10,
    // 12), down shift (2, 3) and a way of (5, -4), the picture moves (5, -4) and the shadow (-3,
    // -13), which leaves them (2, 3) apart.
    const math::Point2<float> sink = to_float(sub(s.down_shadow_shift, s.up_shadow_shift));
    m_position_mover.start(way, s.shift_mover_params);
    m_shadow_mover.start(add(sink, way), s.shift_mover_params);
    set_order_of_partner(entry);
    m_owner.play_sound(sound_start_attaching);
    // From here the mover alone leads; a follower still adding mouse steps would make the slide
    // miss its place.
    set_followers_active(false);
    s.post_action_23();
}

// Runs on arrival and again from on_welded, so the attached sound is played at both moments. It
// leaves m_attached alone.
void PipeMoveElement::on_attached(const AttachTarget& entry)
{
    m_image_state = image_state_attached;
    set_order_of_partner(entry);
    rest_at(entry.place);
    m_owner.play_sound(sound_attached);
}

// The entry is taken by value because callers pass m_attach_target itself, which is then assigned
// from it.
void PipeMoveElement::start_welding(AttachTarget entry)
{
    m_attach_target = std::move(entry);
    m_image_state = image_state_attached;
    set_order_of_partner(m_attach_target);
    rest_at(m_attach_target.place);
    m_weld_progress = 0.0f;
    m_owner.play_sound(sound_start_welding);
    m_sparks.clear();
    // One spark for each joined pair; the sparks refer to this element, which keeps them in its
    // own list.
    for (const ConnectionPair& pair : m_attach_target.pairs)
        m_sparks.push_back(std::make_shared<AttachingEffect>(*this, pair));
    m_owner.weld_next_in_place(*this);
}

void PipeMoveElement::on_welded(AttachTarget entry)
{
    m_attach_target = std::move(entry);
    m_attached = true;
    on_attached(m_attach_target);
    // These links join the element to its neighbours in the graph that are_connected walks, so the
    // begin and end tints depend on them.
    m_owner.link_connections(*this, m_attach_target.pairs);
}

void PipeMoveElement::start_detaching()
{
    const PipeMoveSettings& s = m_owner.settings();
    m_attached = false;
    m_image_state = image_state_detaching;
    // The element has stayed put during the pull, so the slide makes up the whole distance at
    // once. The shadow moves by the pull, and the picture by the pull plus its lift: with shifts
    // up (10, 12) and down (2, 3), a pull of (18, 24) moves the shadow (18, 24) and the picture
    // (10, 15), widening their gap from (2, 3) to (10, 12).
    const math::Point2<float> shift = to_float(sub(m_owner.mouse_position(), m_catch_point));
    m_position_mover.start(add(shift, to_float(sub(s.down_shadow_shift, s.up_shadow_shift))), s.shift_mover_params);
    m_shadow_mover.start(shift, s.shift_mover_params);
    m_sparks.clear();
    // The followers start from the current mouse position, so they add only movement made after
    // this pull, on top of the slide.
    set_followers_active(true);
    m_owner.play_sound(sound_start_detaching);
    s.post_action_23();
}

// Makes the element loose on top of the others and gives up its links, which last through the
// detaching slide. The caught flag is kept, so an element still held goes on following the mouse
// and looks for a new joint.
void PipeMoveElement::on_detached(math::Point2<int> p)
{
    m_image_state = image_state_not_attached;
    m_attached = false;
    set_order(m_owner.top_order() + 1);
    m_position = to_float(p);
    m_owner.play_sound(sound_detached);
    m_sparks.clear();
    m_owner.unlink_element(*this);
}

// Detaches without a slide: the shadow jumps from its lowered offset to the raised one, as no
// mover will bring it there.
void PipeMoveElement::drop_off(math::Point2<int> p)
{
    const PipeMoveSettings& s = m_owner.settings();
    m_shadow_position = add(m_shadow_position, to_float(sub(s.up_shadow_shift, s.down_shadow_shift)));
    on_detached(p);
}

void PipeMoveElement::draw(Tulo::Graphics* g)
{
    const bool quick = g->GetQuickStretch();
    g->SetQuickStretch(false);
    m_image_spot.set_draw_factor_b(draw_scale());
    m_image_spot.set_color(m_color);
    // At rest the picture sits on whole pixels; during a slide it uses the fractional position so
    // that slow movement does not jerk.
    if (m_image_state == image_state_not_attached || m_image_state == image_state_attached)
        m_image_spot.set_position(pixel_position());
    else
        m_image_spot.set_subpixel_position(m_position);
    m_image_spot.draw_if_visible(g);
    // The graphics object is shared, so the caller's stretch mode is put back before anything else
    // is drawn.
    g->SetQuickStretch(quick);
    if (!minigames::debug_out.value())
        return;
    const math::Point2<int> at = pixel_position();
    for (const Side& s : m_sides) {
        for (const Connection& c : s.connections) {
            g->SetColor(c.is_free() ? Tulo::Color(255, 0, 0) : Tulo::Color(255, 255, 0));
            g->DrawLine(at.x() + c.begin.x(), at.y() + c.begin.y(), at.x() + c.end.x(), at.y() + c.end.y());
        }
    }
}

void PipeMoveElement::draw_shadow(Tulo::Graphics* g)
{
    m_shadow_spot.set_draw_factor_b(draw_scale());
    // The same choice as in draw, so the shadow and the picture switch between whole and
    // fractional pixels together.
    if (m_image_state == image_state_not_attached || m_image_state == image_state_attached)
        m_shadow_spot.set_position(shadow_pixel_position());
    else
        m_shadow_spot.set_subpixel_position(m_shadow_position);
    m_shadow_spot.draw_if_visible(g);
}

void PipeMoveElement::draw_effects(Tulo::Graphics* g)
{
    for (const auto& spark : m_sparks)
        spark->draw(g);
}

// Runs a value from 0 to 1 and adds only its change, times the vector, to the point. For a vector
// of (10, 0), values of 0.3 and then 0.7 add 3 and 4 pixels. Adding rather than setting lets a
// follower move the same point meanwhile.
void PipeMoveElement::ShiftMover::start(math::Point2<float> vector, const game::lib::MovementParams& params)
{
    m_last = 0.0f;
    m_vector = vector;
    m_movement.start(0.0f, 1.0f, params);
}

void PipeMoveElement::ShiftMover::update(float dt)
{
    if (m_movement.finished)
        return;
    m_movement.update(dt);
    const float step = m_movement.value - m_last;
    m_point = {m_point.x() + m_vector.x() * step, m_point.y() + m_vector.y() * step};
    m_last = m_movement.value;
}

void PipeMoveElement::Follower::set_active(bool active)
{
    m_active = active;
    // Taking the mouse position on each switch keeps movement made while inactive from arriving as
    // one jump.
    m_last_mouse = m_board.mouse_position();
}

void PipeMoveElement::Follower::update()
{
    if (!m_active)
        return;
    const math::Point2<int> mouse = m_board.mouse_position();
    m_point = {m_point.x() + static_cast<float>(mouse.x() - m_last_mouse.x()),
               m_point.y() + static_cast<float>(mouse.y() - m_last_mouse.y())};
    m_last_mouse = mouse;
}

// Keeps the side and index instead of a reference, and looks the connection up anew in each
// update.
PipeMoveElement::AttachingEffect::AttachingEffect(PipeMoveElement& element, const ConnectionPair& pair)
    : m_element(element), m_side(pair.first.side), m_index(pair.first.index)
{
    const PipeMoveSettings& s = element.m_owner.settings();
    const auto image = element.m_owner.image(s.attaching_animation_image_path);
    m_spot.set_animation(image.get());  // none: the spot has no frame and draws nothing
    m_spot.set_play_time(s.attaching_animation_play_time);
    m_spot.set_loop(true);
    m_spot.set_suppressed(false);
}

void PipeMoveElement::AttachingEffect::update(float dt)
{
    if (!m_spot.is_playing())
        m_spot.play();
    const float t = m_element.weld_progress();
    const Connection& c = m_element.connection(m_side, m_index);
    const math::Dimensions2i frame = m_spot.dimensions();
    const math::Point2<float> at = m_element.position();
    // The spark's centre runs from the connection's begin to its end as the weld progresses. For
    // an element at (100, 50), a line from (0, 10) to (40, 10), t of 0.25 and a 16 by 16 frame,
    // the corner is at (102, 52).
    m_spot.set_subpixel_position(
        {at.x() + static_cast<float>(c.begin.x()) + static_cast<float>(c.end.x() - c.begin.x()) * t
             - static_cast<float>(frame.width()) * 0.5f,
         at.y() + static_cast<float>(c.begin.y()) + static_cast<float>(c.end.y() - c.begin.y()) * t
             - static_cast<float>(frame.height()) * 0.5f});
    m_spot.update(dt);
}

void PipeMoveElement::AttachingEffect::draw(Tulo::Graphics* g)
{
    // Without a picture nothing is drawn, and the spark is not counted either.
    if (!m_spot.image())
        return;
    m_spot.draw_if_visible(g);
    m_element.m_owner.count_spark();
}

}  // namespace kovra::pipe_move
