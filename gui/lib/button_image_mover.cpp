/*
 * Moves a button between its first position and a destination by hiding it and drawing its image
 * on the way. After setup, start picks the other end, update advances the movement, and arrival
 * puts the real button there and shows it. The next start leads back.
 */
#include "gui/lib/button_image_mover.h"

#include "corvel/controls/image_text_push_button.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <cmath>

namespace kovra::game::gui {

void ButtonImageMover::setup(corvel::ImageTextPushButton* button, math::Point2<int> destination,
                             const lib::MovementParams& params, bool normalised)
{
    // Kept as a bare pointer, so the button must outlive the movement.
    m_button = button;
    m_points = {button ? button->position() : math::Point2<int>{}, destination};
    m_current = 0;
    m_params = params;
    m_normalised = normalised;
    m_running = false;
}

void ButtonImageMover::start()
{
    if (!m_button)
        return;
    const math::Point2<int> from = m_points[m_current];
    // Switched at the start, not on arrival: during the move m_current is already the goal, which
    // arrive and moving_point rely on.
    m_current = (m_current + 1) % m_points.size();
    const math::Point2<int> to = m_points[m_current];
    const float dx = static_cast<float>(to.x() - from.x());
    const float dy = static_cast<float>(to.y() - from.y());
    m_button->hide();
    // From (0, 0) to (30, 40) the value runs from 0 to 50 pixels, or from 0 to 1 when normalised.
    m_movement.start(0.0f, m_normalised ? 1.0f : std::sqrt(dx * dx + dy * dy), m_params);
    m_running = true;
    // A movement can be finished as soon as it starts; without this the button would stay hidden
    // until the next update.
    if (m_movement.finished)
        arrive();
}

void ButtonImageMover::update(float dt)
{
    if (!m_running)
        return;
    m_movement.update(dt);
    if (m_movement.finished)
        arrive();
}

void ButtonImageMover::finish()
{
    if (m_running)
        arrive();
}

void ButtonImageMover::arrive()
{
    m_running = false;
    m_button->set_position(m_points[m_current]);
    m_button->set_visible(true);
}

math::Point2<float> ButtonImageMover::moving_point() const
{
    const math::Point2<int> from = m_points[(m_current + 1) % m_points.size()];
    const math::Point2<int> to = m_points[m_current];
    float t = 1.0f;
    if (m_normalised) {
        // Used as it is, since the value is already a fraction of the way.
        t = m_movement.value;
    } else if (m_movement.target > 0.0f) {
        // 25 of 50 pixels gives 0.5. With both ends equal the target is 0, the division is skipped
        // and t stays 1.
        t = m_movement.value / m_movement.target;
    }
    return {static_cast<float>(from.x()) + static_cast<float>(to.x() - from.x()) * t,
            static_cast<float>(from.y()) + static_cast<float>(to.y() - from.y()) * t};
}

void ButtonImageMover::draw(Tulo::Graphics* g) const
{
    // start does not set m_running without a button, so m_button is not null below.
    if (!m_running || !g)
        return;
    Tulo::Image* image = m_button->state_image(m_button->visual_state());
    if (!image)
        image = m_button->state_image(0);
    if (!image)
        return;
    // The way is in the parent's coordinates; drawing is in the screen's.
    const math::Point2<int> parent = {m_button->global_position().x() - m_button->position().x(),
                                      m_button->global_position().y() - m_button->position().y()};
    const math::Point2<float> at = moving_point();
    g->DrawImageFloat(image, at.x() + static_cast<float>(parent.x()), at.y() + static_cast<float>(parent.y()));
}

}  // namespace kovra::game::gui
