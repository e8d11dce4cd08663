/*
 * Runs and draws one board tile as a small state machine: a click takes it from idle to rising,
 * update carries it through turning and lowering back to idle, and draw picks the picture for the
 * current state. The rotation also selects one of four turn animations, number n showing the step
 * from rotation n to n + 1, so a counter-clockwise turn plays the animation of its end position
 * backward. Lighting hangs on the same state, since a tile in motion is dark.
 */
#include "minigames/pipe/pipe_element.h"

#include "minigames/pipe/pipe_connection.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/image_host.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovra::pipe {

namespace {

constexpr float quarter_turn = std::numbers::pi_v<float> / 2.0f;
constexpr float full_activation = 255.0f;

// A missing image host counts as no 3D display, and the lift and set-down then take no frames of
// their own.
bool display_is_3d()
{
    const Tulo::ImageHost* host = Tulo::GetDefaultImageHost();
    return host && host->IsDisplay3D();
}

float cel_area(const Tulo::Image& image)
{
    return static_cast<float>(image.GetCelWidth()) * static_cast<float>(image.GetCelHeight());
}

}  // namespace

// type is moved into m_type, so the body has to read the id from m_type. A fixed piece loads only
// its down and activation pictures.
PipeElement::PipeElement(PipeConnection& owner, math::Point2i cell, PipeElementSettings type, int rotation,
                         bool rotatable)
    : m_owner(owner), m_cell(cell), m_type(std::move(type)), m_rotatable(rotatable), m_rotation(wrap(rotation, 4))
{
    const PipeSettings& settings = owner.settings();
    const std::string stem = settings.cells_images_dir + "/" + m_type.id;
    const int w = settings.element_size.x();
    const int h = settings.element_size.y();
    const math::Point2i corner{settings.pos.x() + m_cell.x() * w, settings.pos.y() + m_cell.y() * h};
    if (m_rotatable) {
        for (int n = 0; n < 4; ++n) {
            m_turn_images[n] = owner.image(stem + "_" + std::to_string(n));
            Tulo::Image* image = m_turn_images[n].get();
            if (!image)
                continue;
            // The row count must be set before the cel size is read for centring: a 10 x 20
            // picture with 2 rows has 10 x 10 frames.
            image->SetCelRows(static_cast<int>(m_type.rows_in_animations));
            corvel::AnimationSpot& spot = m_turn_spots[n];
            spot.set_animation(image);
            spot.set_play_time(m_type.animation_time);
            // Frames larger than a cell are centred on it.
            spot.set_position({corner.x() - (image->GetCelWidth() - w) / 2, corner.y() - (image->GetCelHeight() - h) / 2});
        }
    }
    m_down_image = owner.image(stem + "_down");
    if (m_rotatable) {
        m_up_image = owner.image(stem + "_up");
        if (m_up_image) {
            m_up_spot.set_animation(m_up_image.get());
            m_up_spot.set_loop(true);
            const math::Point2f c = centre();
            m_up_spot.set_subpixel_position({c.x() - static_cast<float>(m_up_image->GetCelWidth()) * 0.5f,
                                             c.y() - static_cast<float>(m_up_image->GetCelHeight()) * 0.5f});
            m_up_spot.play();
        }
    }
    m_activation_image = owner.image(stem + "_activation");
}

void PipeElement::set_rotation(int rotation) { m_rotation = wrap(rotation, 4); }

bool PipeElement::is_target() const { return m_owner.settings().is_target(m_cell); }

// With pos (100, 50) and 10 x 10 cells, cell (1, 0) has its centre at (115, 55).
math::Point2f PipeElement::centre() const
{
    const PipeSettings& settings = m_owner.settings();
    return {static_cast<float>(settings.pos.x()) + (static_cast<float>(m_cell.x()) + 0.5f) * static_cast<float>(settings.element_size.x()),
            static_cast<float>(settings.pos.y()) + (static_cast<float>(m_cell.y()) + 0.5f) * static_cast<float>(settings.element_size.y())};
}

float PipeElement::rest_scale() const
{
    if (!m_up_image || !m_down_image || cel_area(*m_up_image) <= 0.0f || cel_area(*m_down_image) <= 0.0f)
        return 1.0f;
    // The root turns the area ratio into a length ratio: 14 x 14 over 10 x 10 is 1.96, its root
    // 1.4, and the scale about 0.714.
    return 1.0f / std::sqrt(cel_area(*m_up_image) / cel_area(*m_down_image));
}

// Clicks while the tile rises or is set down are refused, so turns queue only during a
// quarter-turn animation. The notification goes out once per turn started, not for queued clicks.
bool PipeElement::turn(int direction)
{
    if (!m_rotatable)
        return false;
    if (m_state == idle) {
        m_turn_direction = direction == counter_clockwise ? counter_clockwise : clockwise;
        m_state = rising;
        m_scale = rest_scale();
        m_queued_turns = 0;
        // Rotation counts clockwise, hence the negative angle; draw uses the same sign for the
        // down picture, so the tile keeps its orientation as it lifts.
        m_up_spot.set_draw_factor_a(-static_cast<float>(m_rotation) * quarter_turn);
        (void)m_owner.media().sound("data//sound//game//pipe//rotation");
        if (m_owner.settings().turn_notification)
            m_owner.settings().turn_notification();
        return true;
    }
    // The opposite direction only empties the queue; the quarter turn under way still runs to its
    // end.
    if (m_state == turning) {
        if (direction == m_turn_direction)
            m_queued_turns = std::min(m_queued_turns + 1, max_queued_turns);
        else
            m_queued_turns = 0;
        return true;
    }
    return false;
}

void PipeElement::play_quarter_turn(bool backward)
{
    corvel::AnimationSpot& spot = m_turn_spots[m_rotation];
    spot.stop();
    spot.set_direction(backward ? 1 : 0);
    spot.play();
    // A backward pass starts at its own end, however long the animation is.
    spot.set_time(backward ? spot.play_time() : 0.0f);
}

void PipeElement::start_turn()
{
    // Counter-clockwise steps the rotation first, because the animation between r - 1 and r has
    // number r - 1: from 0 the tile takes rotation 3 and plays animation 3 backward. Clockwise
    // keeps the old rotation until its animation is over.
    if (m_turn_direction == counter_clockwise)
        m_rotation = wrap(m_rotation - 1, 4);
    play_quarter_turn(m_turn_direction == counter_clockwise);
    m_state = turning;
}

void PipeElement::finish_quarter_turn()
{
    // For a clockwise turn this step books the quarter just finished; for a counter-clockwise one
    // it books the quarter about to play. Either way m_rotation then names the next animation.
    if (m_queued_turns > 0) {
        m_rotation = wrap(m_rotation + (m_turn_direction == clockwise ? 1 : -1), 4);
        play_quarter_turn(m_turn_direction == counter_clockwise);
        --m_queued_turns;
        return;
    }
    m_state = lowering;
    m_scale = 1.0f;
    // A clockwise quarter is not yet in m_rotation here, so the picture needs the angle one step
    // on: from 3 it comes to rest at 0.
    const int resting = m_turn_direction == clockwise ? wrap(m_rotation + 1, 4) : m_rotation;
    m_up_spot.set_draw_factor_a(-static_cast<float>(resting) * quarter_turn);
}

void PipeElement::update(float dt)
{
    const PipeSettings& settings = m_owner.settings();
    const bool d3d = display_is_3d();
    const float s0 = rest_scale();
    switch (m_state) {
    case rising:
        // A phase time of 0 ends the phase at once rather than dividing by it.
        m_scale = settings.time_up > 0.0f ? m_scale + (1.0f - s0) / settings.time_up * dt : 1.0f;
        // Without a 3D display the first update ends the rise, whatever the scale.
        if (m_scale >= 1.0f || !d3d)
            start_turn();
        else
            m_up_spot.set_draw_factor_b(m_scale);
        break;
    case turning:
        m_turn_spots[m_rotation].update(dt);
        if (!m_turn_spots[m_rotation].is_playing()) {
            finish_quarter_turn();
            // The extra pass with no time runs the lowering case in the same call, so without a 3D
            // display the tile is idle at once. If a queued turn has just begun, the state is
            // still turning and the pass advances nothing.
            if (!d3d)
                update(0.0f);
        }
        break;
    case lowering:
        m_scale = settings.time_down > 0.0f ? m_scale + (s0 - 1.0f) / settings.time_down * dt : s0;
        if (m_scale > s0 && d3d) {
            m_up_spot.set_draw_factor_b(m_scale);
        } else {
            m_state = idle;
            m_queued_turns = 0;
            // The last clockwise quarter counts only now. Until this point flow() reports the tile
            // as not idle, so the old rotation lets no water through.
            if (m_turn_direction == clockwise)
                m_rotation = wrap(m_rotation + 1, 4);
        }
        break;
    case idle:
        break;
    }
    // Runs after the state step, so a tile set down in this update can already light up.
    update_activation(dt);
    if (m_rotatable && m_state == idle && m_owner.element_under_mouse() == this)
        m_owner.set_cursor(corvel::mini_game_cursor_hand);
}

void PipeElement::update_activation(float dt)
{
    const PipeSettings& settings = m_owner.settings();
    if (m_state != idle || !m_owner.is_supplied(m_cell)) {
        m_activation = 0.0f;
    } else if (is_target() || settings.time_activation <= 0.0f) {
        m_activation = full_activation;
    } else {
        // With time_activation 0.5, a step of 0.25 s adds 127.5; the cap keeps the level within
        // the alpha range used by draw.
        m_activation = std::min(full_activation, m_activation + full_activation / settings.time_activation * dt);
    }
}

void PipeElement::draw(Tulo::Graphics* g)
{
    switch (m_state) {
    case idle: {
        const math::Point2f c = centre();
        const double angle = -static_cast<double>(m_rotation) * std::numbers::pi / 2.0;
        const auto draw_resting = [&](Tulo::Image* image) {
            const int cw = image->GetCelWidth();
            const int ch = image->GetCelHeight();
            const Tulo::Rect cel{0, 0, cw, ch};
            g->DrawImageRotated(image, static_cast<int>(c.x()) - cw / 2, static_cast<int>(c.y()) - ch / 2, angle,
                                cw / 2, ch / 2, &cel);
        };
        if (m_down_image)
            draw_resting(m_down_image.get());
        if (m_activation_image && m_activation != 0.0f) {
            // Colour and tinting belong to the shared graphics object, so both are put back or
            // later drawing would fade too.
            const Tulo::Color saved_color = g->GetColor();
            const bool saved_tint = g->GetTintImages();
            g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_activation)));
            g->SetTintImages(true);
            draw_resting(m_activation_image.get());
            g->SetColor(saved_color);
            g->SetTintImages(saved_tint);
        }
        break;
    }
    case rising:
    case lowering: {
        const bool saved = g->GetQuickStretch();
        g->SetQuickStretch(false);
        m_up_spot.draw(g);
        g->SetQuickStretch(saved);
        break;
    }
    case turning:
        m_turn_spots[m_rotation].draw(g);
        break;
    }
}

}  // namespace kovra::pipe
