/*
 * Runs one tile through rest, lift, turn and settle: press() starts the cycle and update() makes
 * the later transitions. m_orientation keeps its old value until the settle ends, so the target
 * angle is derived from it and m_direction in the meantime. The down pictures are drawn at rest,
 * the spot draws the lift and the settle, and m_turn supplies the angle between them.
 */
#include "minigames/puzzle_rotation/puzzle_rotation_element.h"

#include "minigames/puzzle_rotation/puzzle_rotation.h"
#include "minigames/puzzle_rotation/puzzle_rotation_settings.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/log/report.h"

#include <cmath>

namespace kovra::puzzle_rotation {

float orientation_angle(int orientation)
{
    constexpr float pi = 3.1415927f;
    // The orientation is deliberately not wrapped here: a left turn from 3 ends at 4, or -2 pi, a
    // quarter past -3 pi / 2. Wrapped to 0 first, the tile would spin three quarters back.
    return -(static_cast<float>(orientation) * pi * 0.5f);
}

int direction_step(int direction)
{
    return direction == PuzzleRotationElement::left_turn ? 1 : direction == PuzzleRotationElement::right_turn ? -1 : 0;
}

// The remainder of a negative number is negative in C++: -1 gives -1, then 3 after adding 4. The
// second remainder brings 4 back to 0.
int wrap_orientation(int orientation) { return ((orientation % 4) + 4) % 4; }

PuzzleRotationElement::PuzzleRotationElement(PuzzleRotation& owner, math::Point2<int> cell, int orientation)
    : m_owner(owner), m_cell(cell), m_orientation(orientation)
{
    const PuzzleRotationSettings& s = owner.settings();
    m_image_down = owner.image(s.element_path(cell.x(), cell.y(), "_down"));
    KOVRA_EXPECT(m_image_down);
    m_image_down_active = owner.image(s.element_path(cell.x(), cell.y(), "_down_active"));
    KOVRA_EXPECT(m_image_down_active);
    m_image_up = owner.image(s.element_path(cell.x(), cell.y(), "_up"));
    KOVRA_EXPECT(m_image_up);
    // The spot stays without a picture here; is_usable() then keeps press() from reaching the
    // states that draw it.
    if (!m_image_up)
        return;
    // The spot shows the up picture while the tile lifts and settles; it is never advanced, so
    // it keeps its first frame.
    m_spot.set_animation(m_image_up.get());
    m_spot.set_loop(true);
    // The spot is placed by its top-left corner, so half the picture size is taken off the centre:
    // centre x 120 and width 40 give 100.
    const math::Point2<float> c = center();
    m_spot.set_subpixel_position({c.x() - static_cast<float>(m_image_up->GetCelWidth()) * 0.5f,
                                  c.y() - static_cast<float>(m_image_up->GetCelHeight()) * 0.5f});
    m_spot.play();
}

float PuzzleRotationElement::rest_scale() const
{
    if (!is_usable())
        return 1.0f;
    const float up = static_cast<float>(m_image_up->GetCelWidth()) * static_cast<float>(m_image_up->GetCelHeight());
    const float down =
        static_cast<float>(m_image_down->GetCelWidth()) * static_cast<float>(m_image_down->GetCelHeight());
    // The root turns an area ratio into a side ratio: 80 x 80 over 40 x 40 is 4, so the scale is
    // 0.5. An empty picture gives 1 and avoids a division by zero.
    return up > 0.0f && down > 0.0f ? 1.0f / std::sqrt(up / down) : 1.0f;
}

math::Point2<float> PuzzleRotationElement::center() const
{
    const PuzzleRotationSettings& s = m_owner.settings();
    // The half moves from the cell's corner to its middle: board 100;50 and cells of 40 x 30 put
    // column 1 of row 1 at (160, 95).
    return {static_cast<float>(s.board_pos.x()) + (static_cast<float>(m_cell.x()) + 0.5f) * static_cast<float>(s.cell_size.x()),
            static_cast<float>(s.board_pos.y()) + (static_cast<float>(m_cell.y()) + 0.5f) * static_cast<float>(s.cell_size.y())};
}

bool PuzzleRotationElement::is_under_mouse() const { return m_owner.element_at_mouse() == this; }

void PuzzleRotationElement::press(int direction)
{
    if (m_state != resting || !is_usable())
        return;
    m_direction = direction;
    m_state = lifting;
    // Starting at the rest scale lets the up picture take over from the down picture without a
    // jump in size.
    m_scale = rest_scale();
    m_spot.set_draw_factor_a(orientation_angle(m_orientation));
    m_turn.start(orientation_angle(m_orientation), orientation_angle(m_orientation + direction_step(direction)),
                 m_owner.settings().rotation);
    m_owner.play_sound("data//sound//game//game//rotation");
}

void PuzzleRotationElement::update(float dt)
{
    const PuzzleRotationSettings& s = m_owner.settings();
    const bool display_3d = m_owner.display_3d();
    switch (m_state) {
    case lifting:
        // Linear growth that takes time_up in all: from 0.5 with time_up 0.1, a frame of 0.02 s
        // adds 0.1, so five frames reach 1.
        m_scale += (1.0f - rest_scale()) / s.time_up * dt;
        // On a display without 3D the lift ends at its first update, whatever the scale.
        if (m_scale < 1.0f && display_3d)
            m_spot.set_draw_factor_b(m_scale);
        else
            m_state = turning;
        break;
    case turning:
        m_turn.update(dt);
        if (m_turn.finished) {
            m_state = settling;
            // Drops any overshoot of the lift, so the settle starts at exactly 1.
            m_scale = 1.0f;
            // The spot still holds the angle from before the turn and is about to be drawn again.
            m_spot.set_draw_factor_a(orientation_angle(m_orientation + direction_step(m_direction)));
        }
        break;
    case settling:
        m_scale += (rest_scale() - 1.0f) / s.time_down * dt;
        // The step is negative here, so the settle runs while the scale is still above its resting
        // value.
        if (m_scale > rest_scale() && display_3d) {
            m_spot.set_draw_factor_b(m_scale);
        } else {
            m_state = resting;
            // Changes together with the state, so is_complete() cannot see a resting tile with its
            // old orientation.
            m_orientation = wrap_orientation(m_orientation + direction_step(m_direction));
        }
        break;
    default:
        break;
    }
    // Tested after the switch, so a tile that came to rest in this update asks for the hand at
    // once.
    if (m_state == resting && is_under_mouse())
        m_owner.set_cursor(corvel::mini_game_cursor_hand);
}

void PuzzleRotationElement::draw(Tulo::Graphics* g)
{
    const auto draw_turned = [&](Tulo::Image* image, float angle) {
        const math::Point2<float> c = center();
        const int half_w = image->GetCelWidth() / 2;
        const int half_h = image->GetCelHeight() / 2;
        g->DrawImageRotated(image, static_cast<int>(c.x()) - half_w, static_cast<int>(c.y()) - half_h, angle, half_w,
                            half_h, nullptr);
    };
    switch (m_state) {
    case resting:
        // The active picture may be missing even on a usable tile; nothing is drawn then while the
        // mouse is over it.
        if (Tulo::Image* image = (is_under_mouse() ? m_image_down_active : m_image_down).get())
            draw_turned(image, orientation_angle(m_orientation));
        break;
    case turning:
        draw_turned(m_image_up.get(), m_turn.value);
        break;
    default: {
        // The caller's stretch mode is restored afterwards, so later drawing is not affected.
        const bool quick = g->GetQuickStretch();
        g->SetQuickStretch(false);
        m_spot.draw_if_visible(g);
        g->SetQuickStretch(quick);
        break;
    }
    }
}

}  // namespace kovra::puzzle_rotation
