/*
 * Moves one gear between lying free, being dragged, sliding onto an axis and turning there, and
 * passes its turning on to the gears it meshes with. Each update follows the mouse, advances the
 * slide and drops outdated contacts; turning starts in rotate and travels outwards through spread
 * and drive. The slide's m_progress, from 0 to 1, also steers the shadow, the opacity and the
 * turning of idle neighbours. Which axis a gear sits on is known to the owner alone, so the owner
 * must outlive its gears and have its settings and shapes ready before one is built.
 */
#include "minigames/gears/gear.h"

#include "minigames/gears/gears.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <cmath>

namespace kovra::gears {

namespace {

using P = math::Point2<float>;

P operator+(P a, P b) { return {a.x() + b.x(), a.y() + b.y()}; }
P operator-(P a, P b) { return {a.x() - b.x(), a.y() - b.y()}; }
P operator*(P a, float k) { return {a.x() * k, a.y() * k}; }

// The side is even, so the centre is a whole pixel with room for the tip radius around it: R =
// 20.7 gives a side of 42 and a centre of 21, and the disk spans pixels 1 to 41.
int side_of(const GearShape& shape)
{
    return 2 * static_cast<int>(std::trunc(shape.R)) + 2;
}

// The stand-in for a missing gear picture: a half-transparent black disk of the tip radius.
std::shared_ptr<Tulo::Image> make_disk(const GearShape& shape)
{
    auto disk = std::make_shared<Tulo::MemoryImage>();
    const int side = side_of(shape);
    disk->SetSize(side, side);
    std::uint32_t* bits = disk->GetBits();
    const float centre = static_cast<float>(side / 2);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            bits[y * side + x] = dx * dx + dy * dy <= shape.R * shape.R ? 150u << 24 : 0u;
        }
    }
    disk->MarkBitsChanged();
    return disk;
}

}  // namespace

Gear::Gear(Gears& owner, unsigned type) : m_owner(owner), m_type(type), m_shape(owner.shape_of(type))
{
    const GearsSettings& settings = owner.settings();
    const std::string path = settings.gears_images_dir + "/" + settings.gear_types[type].image;
    m_image = owner.image(path, true);
    // A missing shadow stays null and draw_shadow skips it. The picture gets the disk below
    // instead, because draw uses it without a check.
    m_shadow = owner.image(path + "_shadow", true);
    if (!m_image)
        m_image = make_disk(m_shape);
}

void Gear::place_attached(P axis)
{
    m_position = axis;
    m_state = gear_attached;
    m_angle = 0.0f;
}

void Gear::place_free(P at)
{
    m_position = at;
    m_state = gear_free;
    m_angle = 0.0f;
}

// The cases join without a jump: attaching starts at the free shift and ends at the attached one,
// lifting runs the other way. With a free shift of 10 and an attached one of 2, an attaching gear
// at progress 0.25 has its shadow 8 pixels off.
P Gear::shadow_position() const
{
    const GearsSettings& s = m_owner.settings();
    const P free = s.shadow_shift_free;
    const P attached = s.shadow_shift_attached;
    switch (m_state) {
    case gear_free:
        return m_position + free;
    case gear_attaching:
        return m_position + free + (attached - free) * m_progress;
    case gear_attached:
        return m_position + attached;
    case gear_lifting:
        return m_position + attached + (free - attached) * m_progress;
    }
    return m_position;
}

// A new record keeps the driver's present position, which update later compares to see whether the
// driver has moved. Being in a list, the returned record stays in place while others are added.
Contact& Gear::contact_about(const std::shared_ptr<Gear>& driver)
{
    for (Contact& contact : m_contacts) {
        if (contact.driver.lock() == driver)
            return contact;
    }
    Contact& contact = m_contacts.emplace_back();
    contact.driver = driver;
    contact.driver_position = driver->position();
    return contact;
}

void Gear::catch_it()
{
    // For a gear that may leave its axis, detach sets the state to lifting and marks the gear
    // caught, so the block below is skipped. The start and finish gears stay put and just make the
    // sound. A gear still attaching or lifting ignores the press.
    if (m_state == gear_attached) {
        if (!m_owner.is_end_axis(m_owner.axis_of(*this)))
            m_owner.detach(*this);
        m_owner.sound("data//sound//game//gears//element_catch_attached");
    }
    if (m_state == gear_free) {
        m_caught = true;
        m_grab_offset = m_position - m_owner.mouse();
        m_owner.sound("data//sound//game//gears//element_catch_free");
    }
}

void Gear::release()
{
    if (!m_caught)
        return;
    m_caught = false;
    // A gear let go while lifting is not attached; it finishes the lift by itself and is left
    // free. The attaching comes before the sound, because the sound is chosen by the state it
    // leaves.
    if (m_state == gear_free && m_owner.find_attach_axis(*this) >= 0)
        m_owner.attach(*this);
    m_owner.sound(m_state == gear_attaching ? "data//sound//game//gears//element_release_attaching"
                                            : "data//sound//game//gears//element_release_free");
}

// The angle is kept, since idle neighbours are turned to fit it during the approach.
void Gear::start_attach(P axis)
{
    m_move_from = m_position;
    m_move_to = axis;
    m_state = gear_attaching;
    m_progress = 0.0f;
    m_move_speed = m_owner.settings().attach_initial_speed;
}

// The gear rises against the free shadow shift, so with the mouse at rest its shadow ends where
// the gear sat: with a shift of (6, 8), a gear at (100, 100) ends at (94, 92). Its contacts are
// dropped because the teeth have to meet anew on the next axis.
void Gear::lift()
{
    const P shift = m_owner.settings().shadow_shift_free;
    m_move_from = m_position;
    m_move_to = m_position - shift;
    m_caught = true;
    m_grab_offset = m_position - m_owner.mouse();
    m_state = gear_lifting;
    m_progress = 0.0f;
    m_move_speed = m_owner.settings().attach_initial_speed;
    m_contacts.clear();
}

void Gear::update(float dt)
{
    // fmod keeps the sign, so a negative angle needs a turn added: -1 becomes about 5.28.
    m_angle = std::fmod(m_angle, 2.0f * pi);
    if (m_angle < 0.0f)
        m_angle += 2.0f * pi;
    // A tiny negative angle plus a turn can round to the full turn, which lies outside [0, 2 pi).
    if (m_angle >= 2.0f * pi)
        m_angle = 0.0f;

    if (m_caught) {
        if (m_state == gear_free) {
            m_position = m_owner.mouse() + m_grab_offset;
        } else {
            // Both ends of the lift go along with the mouse, or advance_move would pull the gear
            // back to where it was pressed.
            m_move_from = m_owner.mouse() + m_grab_offset;
            m_move_to = m_move_from - m_owner.settings().shadow_shift_free;
        }
    }
    if (m_state == gear_attaching || m_state == gear_lifting)
        advance_move(dt);

    // A record holds for one place of the driver. If it outlived a move, a driver put back on
    // another axis would turn this gear at once, without its tooth having met the gap.
    m_contacts.remove_if([](const Contact& contact) {
        const std::shared_ptr<Gear> driver = contact.driver.lock();
        return !driver || !(driver->position() == contact.driver_position);
    });

    // For a free gear axis_of gives -1, which is no end axis, so free gears show the hand while
    // the start and finish gears do not.
    if (m_caught) {
        m_owner.set_cursor(corvel::mini_game_cursor_dragging);
    } else if ((m_state == gear_free || m_state == gear_attached) && m_owner.gear_under_mouse().get() == this &&
               !m_owner.is_end_axis(m_owner.axis_of(*this))) {
        m_owner.set_cursor(corvel::mini_game_cursor_hand);
    }
    update_alpha();
}

void Gear::advance_move(float dt)
{
    const GearsSettings& s = m_owner.settings();
    const float speed = m_move_speed;
    const float b = s.attach_back_acceleration;
    const float t_stop = speed / b;
    // The way needed to stop, v * v / (2 * b), as a part of the whole move: a speed of 2 with a
    // braking of 4 needs 0.5, so the braking begins half way.
    const float stop = speed * t_stop - t_stop * t_stop * b * 0.5f;
    if (m_progress + stop < 1.0f) {
        m_move_speed += s.attach_acceleration * dt;
        if (m_move_speed >= s.attach_speed_max)
            m_move_speed = s.attach_speed_max;
    } else {
        m_move_speed -= b * dt;
    }
    const float step = m_move_speed * dt;
    m_progress = std::min(m_progress + step, 1.0f);
    m_position = m_move_from + (m_move_to - m_move_from) * m_progress;

    // The state changes after this call. While the gear is still attaching, a turning neighbour
    // does not pass its turn to it, so the angle the neighbours are fitted to holds still.
    if (m_state == gear_attaching)
        align_idle_neighbours(step);
    if (m_progress >= 1.0f) {
        // The shadow shift is now part of the position. With the old offset the gear, once free,
        // would jump back by that shift on the next update.
        if (m_state == gear_lifting)
            m_grab_offset = m_position - m_owner.mouse();
        m_state = m_state == gear_attaching ? gear_attached : gear_free;
    }
}

void Gear::align_idle_neighbours(float step)
{
    // An idle train next to the arriving gear is turned during the approach so that its teeth
    // fit when the gear arrives; a driven one is met by the contact instead.
    for (const std::shared_ptr<Gear>& n : m_owner.neighbours(*this, false)) {
        if (n->state() != gear_attached || m_owner.is_driven(*n))
            continue;
        // Both phases are taken for the place of arrival rather than the present position, so the
        // goal does not drift during the approach.
        float corr = required_phase(m_shape, n->shape(), n->position(), m_move_to, m_angle) -
                     gap_phase(n->shape(), n->angle(), n->position(), m_move_to);
        // The neighbour takes this step's share of the way that was left before it: at progress
        // 0.6 after a step of 0.1 that is 0.1 / 0.5, a fifth. The last step takes the whole
        // remainder.
        if (m_progress < 1.0f)
            corr = corr * step / (1.0f - (m_progress - step));
        n->rotate(corr);
        // The teeth fit now, so both directions are engaged and either gear can drive the other
        // from here on.
        if (m_progress >= 1.0f) {
            contact_about(n).engaged = true;
            n->contact_about(shared_from_this()).engaged = true;
        }
    }
}

void Gear::update_alpha()
{
    const float alpha_min = m_owner.settings().alpha_min;
    switch (m_state) {
    case gear_free: {
        const int axis = m_owner.nearest_free_axis(*this);
        const float l2 = axis < 0 ? 0.0f : squared_distance(m_position, m_owner.axes()[axis].position);
        // Within the tip radius of the nearest free axis the gear fades with the distance: with
        // alpha_min 55 and R 40, a gear 10 pixels away gets 105. At R the formula reaches 255, so
        // there is no jump.
        if (axis < 0 || l2 >= m_shape.R * m_shape.R)
            m_alpha = 255.0f;
        else
            m_alpha = std::sqrt(l2) * (255.0f - alpha_min) / m_shape.R + alpha_min;
        break;
    }
    case gear_attaching:
        m_alpha = (255.0f - alpha_min) * m_progress + alpha_min;
        break;
    case gear_attached:
        m_alpha = 255.0f;
        break;
    case gear_lifting:
        m_alpha = (1.0f - m_progress) * (255.0f - alpha_min) + alpha_min;
        break;
    }
}

// The angle before the turn is handed on, so that a neighbour can work out how far its driver
// went. It is not wrapped here but in update, or the difference could be off by a whole turn.
void Gear::rotate(float delta)
{
    const float old = m_angle;
    m_angle += delta;
    spread(old, nullptr, 0);
}

void Gear::spread(float old_angle, const Gear* from, unsigned depth)
{
    // Rings of meshing gears are refused at attach time; the depth bound keeps data that holds
    // one anyway from recursing without end.
    if (depth > m_owner.gear_count())
        return;
    for (const std::shared_ptr<Gear>& n : m_owner.neighbours(*this, true)) {
        // Leaving out the gear the turn came from keeps it from being sent straight back.
        if (n.get() != from && n->state() == gear_attached)
            n->drive(*this, old_angle, depth + 1);
    }
}

// Takes over the driver's turn from angle q to its present angle. Without an engaged contact the
// gear stays still, and so does the train behind it.
void Gear::drive(Gear& driver, float q, unsigned depth)
{
    const float saved = m_angle;
    bool snapped = false;
    float delta = 0.0f;
    Contact& contact = contact_about(driver.shared_from_this());
    if (!contact.engaged) {
        // The phase the gap needs is worked out for the driver's angle before and after the turn,
        // so the contact can judge the tooth's path against where the gap lies.
        const float p = required_phase(driver.shape(), m_shape, m_position, driver.position(), q);
        const float c2 = required_phase(driver.shape(), m_shape, m_position, driver.position(), driver.angle());
        const float act = gap_phase(m_shape, m_angle, m_position, driver.position());
        contact.update(act, p, c2);
        if (contact.engaged) {
            snapped = true;
            // On engaging, the gear goes straight to the phase that fits the driver's new angle,
            // so no offset between tooth and gap is left over from this frame.
            delta = c2 - act;
            m_owner.sound("data//sound//game//gears//gears_connected");
        }
    }
    if (contact.engaged) {
        // Meshing gears pass equal numbers of teeth in opposite directions: a driver of 20 teeth
        // turning by 0.1 turns a gear of 10 teeth by -0.2.
        if (!snapped)
            delta = -(driver.angle() - q) * static_cast<float>(driver.shape().n) / static_cast<float>(m_shape.n);
        m_angle += delta;
    }
    if (m_angle != saved)
        spread(saved, &driver, depth);
}

bool Gear::contains(P p) const
{
    const P v = p - m_position;
    if (!m_image)
        return v.x() * v.x() + v.y() * v.y() <= m_shape.r * m_shape.r;
    auto* pixels = dynamic_cast<Tulo::MemoryImage*>(m_image.get());
    if (!pixels)
        return v.x() * v.x() + v.y() * v.y() <= m_shape.r * m_shape.r;
    const float length = std::sqrt(v.x() * v.x() + v.y() * v.y());
    // The point is turned back by the gear's angle into the unturned picture; adding half the
    // width and height then moves the origin from the centre to the corner.
    const float a = std::atan2(v.y(), v.x()) - m_angle;
    const int qx = static_cast<int>(std::cos(a) * length + static_cast<float>(m_image->GetWidth()) / 2.0f);
    const int qy = static_cast<int>(std::sin(a) * length + static_cast<float>(m_image->GetHeight()) / 2.0f);
    if (qx < 0 || qy < 0 || qx >= m_image->GetWidth() || qy >= m_image->GetHeight())
        return false;
    // Nearly full opacity is asked for, so a soft edge does not count as a hit.
    const std::uint32_t pixel = pixels->GetBits()[qy * m_image->GetWidth() + qx];
    return (pixel >> 24) >= 250;
}

// The position is the picture's centre: one 64 pixels wide drawn at x = 100 begins at 68. Colour
// and tint are put back, or this gear's opacity would carry over to what is drawn next.
void Gear::draw_picture(Tulo::Graphics* g, Tulo::Image* image, P at)
{
    const Tulo::Color saved_color = g->GetColor();
    const bool saved_tint = g->GetTintImages();
    g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(std::trunc(m_alpha))));
    g->SetTintImages(true);
    g->DrawImageRotatedFloat(image, at.x() - static_cast<float>(image->GetWidth()) / 2.0f,
                             at.y() - static_cast<float>(image->GetHeight()) / 2.0f, -m_angle, nullptr);
    g->SetColor(saved_color);
    g->SetTintImages(saved_tint);
}

void Gear::draw_shadow(Tulo::Graphics* g)
{
    if (m_shadow)
        draw_picture(g, m_shadow.get(), shadow_position());
}

void Gear::draw(Tulo::Graphics* g)
{
    draw_picture(g, m_image.get(), m_position);
    if (!m_owner.outlines())
        return;
    // Built at first need and then kept, as the shape does not change after construction.
    if (!m_outline)
        build_outline();
    g->DrawImageRotatedFloat(m_outline.get(), m_position.x() - static_cast<float>(m_outline->GetWidth()) / 2.0f,
                             m_position.y() - static_cast<float>(m_outline->GetHeight()) / 2.0f, -m_angle, nullptr);
}

// Tooth k starts at angle k * p and fills a, and the gap fills the rest. The phase functions
// reckon with the same layout, so the outline shows where the meshing takes the teeth to be,
// whatever the picture looks like.
void Gear::build_outline()
{
    auto outline = std::make_shared<Tulo::MemoryImage>();
    const int side = side_of(m_shape);
    outline->SetSize(side, side);
    outline->ClearToTransparent();
    Tulo::Graphics g(outline.get());
    g.SetColor(Tulo::Color(255, 255, 255, 255));
    const ToothGeometry& tooth = m_owner.settings().tooth;
    const float c = static_cast<float>(side) / 2.0f;
    const auto on_circle = [c](float radius, float angle) { return P{c + radius * std::cos(angle), c + radius * std::sin(angle)}; };
    const auto line = [&g](P a, P b) {
        g.DrawLine(static_cast<int>(a.x()), static_cast<int>(a.y()), static_cast<int>(b.x()), static_cast<int>(b.y()));
    };
    for (unsigned k = 0; k < m_shape.n; ++k) {
        const float start = static_cast<float>(k) * m_shape.p;
        const P base0 = on_circle(m_shape.r, start);
        const P base1 = on_circle(m_shape.r, start + m_shape.a);
        // The top: width l1, h above the middle of the base chord.
        const P middle = (base0 + base1) * 0.5f;
        const float mid_angle = start + m_shape.a * 0.5f;
        const P out{std::cos(mid_angle), std::sin(mid_angle)};
        // This is the outward direction turned a quarter towards growing angles, so top0 lies on
        // the side of base0 and the flanks do not cross.
        const P along{-out.y(), out.x()};
        const P top_middle = middle + out * tooth.h;
        const P top0 = top_middle - along * (tooth.l1 * 0.5f);
        const P top1 = top_middle + along * (tooth.l1 * 0.5f);
        line(base0, top0);
        line(top0, top1);
        line(top1, base1);
        line(base1, on_circle(m_shape.r, start + m_shape.p));
    }
    m_outline = std::move(outline);
}

}  // namespace kovra::gears
