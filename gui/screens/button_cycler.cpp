/*
 * Moves a button's picture from one stop to the next while the button itself is hidden. next()
 * picks the stop and starts the movement, update() advances it and calls finish() once it is done,
 * and draw() paints the picture in between. During the slide m_index already names the
 * destination, so the start is the stop before it. init() comes first; without stops next() does
 * nothing.
 */
#include "gui/screens/button_cycler.h"

#include "base/log/report.h"
#include "corvel/controls/image_text_push_button.h"
#include "framework/image/graphics.h"

#include <cmath>

namespace kovra::game::gui {

namespace {

int button_cycler_wrap(int i, int n)
{
    // In C++ the remainder of a negative number is negative: -1 over 2 stops gives -1, then 1, the
    // last stop. n must not be zero.
    const int r = i % n;
    return r < 0 ? r + n : r;
}

float button_cycler_length(math::Point2i d)
{
    return std::sqrt(static_cast<float>(d.x()) * static_cast<float>(d.x()) +
                     static_cast<float>(d.y()) * static_cast<float>(d.y()));
}

}  // namespace

void ButtonCycler::init(corvel::ImageTextPushButton* button, math::Point2i target, const lib::MovementParams& params,
                        bool fractional)
{
    m_button = button;
    m_positions = {button ? button->position() : math::Point2i{}, target};
    m_params = params;
    m_fractional = fractional;
    m_state = resting;
    m_index = 0;
}

math::Point2i ButtonCycler::stop(int index) const
{
    return m_positions[static_cast<std::size_t>(button_cycler_wrap(index, static_cast<int>(m_positions.size())))];
}

void ButtonCycler::next()
{
    if (m_positions.empty())
        return;
    m_state = moving;
    if (m_button)
        m_button->hide();
    m_index = button_cycler_wrap(m_index + 1, static_cast<int>(m_positions.size()));
    const math::Point2i from = stop(m_index - 1);
    const math::Point2i to = stop(m_index);
    // In pixels the movement ends at the distance: stops (10, 20) and (40, 60) give 50. draw() has
    // to read the value in the same unit.
    const float end = m_fractional ? 1.0f : button_cycler_length({to.x() - from.x(), to.y() - from.y()});
    m_movement.start(0.0f, end, m_params);
}

void ButtonCycler::update(float dt)
{
    if (m_state != moving)
        return;
    m_movement.update(dt);
    if (m_movement.finished)
        finish();
}

// Called before the movement is done, this takes the button straight to its destination.
void ButtonCycler::finish()
{
    m_state = resting;
    if (!m_button || m_positions.empty())
        return;
    m_button->set_visible(true);
    m_button->set_position(stop(m_index));
}

void ButtonCycler::draw(Tulo::Graphics& g) const
{
    if (m_state != moving || !m_button)
        return;
    Tulo::Image* image = m_button->state_image(m_button->visual_state());
    if (!image) {
        report_expectation("button_image");
        return;
    }
    const math::Point2i prev = stop(m_index - 1);
    const math::Point2i cur = stop(m_index);
    const float dx = static_cast<float>(cur.x() - prev.x());
    const float dy = static_cast<float>(cur.y() - prev.y());
    const float value = m_movement.value;
    float ox = dx * value;
    float oy = dy * value;
    if (!m_fractional) {
        // Equal stops have no direction: the picture stays on them instead of going to NaN.
        const float length = std::sqrt(dx * dx + dy * dy);
        // The unit direction times the pixels covered: a way of (30, 40) at value 25 gives (15,
        // 20).
        ox = length > 0.0f ? dx / length * value : 0.0f;
        oy = length > 0.0f ? dy / length * value : 0.0f;
    }
    // The stops are in the parent's coordinates; drawing is in the screen's.
    const math::Point2i global = m_button->global_position();
    // The hidden button still has its old position; taking it from the global one leaves the
    // parent's origin.
    const math::Point2i own = m_button->position();
    const float parent_x = static_cast<float>(global.x() - own.x());
    const float parent_y = static_cast<float>(global.y() - own.y());
    g.DrawImageFloat(image, parent_x + static_cast<float>(prev.x()) + ox, parent_y + static_cast<float>(prev.y()) + oy);
}

}  // namespace kovra::game::gui
