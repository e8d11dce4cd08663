/*
 * Crosses lines of text out and then fades them. update first raises one progress value to 1 over
 * the crossing time, then lowers two alphas to their targets, and is_finished reports when both
 * have landed. crossed_width and draw share the progress out over the lines. draw also stores the
 * stroke's tip in a member that draw_instrument reads, so the lines have to be drawn before the
 * instrument.
 */
#include "gui/interface/disappearance_by_cross.h"

#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "gui/lib/drawing_functions.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

bool DisappearanceByCrossParams::read(corvel::Skin& skin, const std::string& path)
{
    for (const char* name : {"cross_time", "alpha_dst", "alpha_speed"})
        if (!skin.attribute_exist(path, name))
            return false;
    cross_time = skin.float_value(path, "cross_time", 1.0f);
    alpha_dst = skin.float_value(path, "alpha_dst", 0.0f);
    alpha_speed = skin.float_value(path, "alpha_speed", 255.0f);
    // The text's fade values are the fallbacks here, so they must have been read already.
    instrument_alpha_dst = skin.float_value(path, "instrument_alpha_dst", alpha_dst);
    instrument_alpha_speed = skin.float_value(path, "instrument_alpha_speed", alpha_speed);
    std::string shift = "0;0";
    (void)skin.try_string_value(path, "instrument_shift", shift);
    const math::Vector2<int> v = lib::str_to_vector2i(shift);
    instrument_shift = {v.x(), v.y()};
    return true;
}

DisappearanceByCross::DisappearanceByCross(math::Dimensions2i cell, Images lines,
                                           std::shared_ptr<Tulo::Image> cross_image,
                                           std::shared_ptr<Tulo::Image> instrument_image,
                                           const DisappearanceByCrossParams& params)
    : m_cell(cell), m_lines(std::move(lines)), m_cross_image(std::move(cross_image)),
      m_instrument_image(std::move(instrument_image)), m_params(params)
{
    if (!m_cross_image) {
        report_expectation("cross_image");
        return;
    }
    // A line wider than the cross is only reported, because crossed_width stops at the cross's
    // width: a 300-pixel line under a 200-pixel cross is struck for 200 pixels.
    for (const auto& line : m_lines)
        if (line && line->GetWidth() > m_cross_image->GetWidth())
            report_expectation("Ширина картинки перечеркивания дожна быть не меньше ширины строк");
}

void DisappearanceByCross::update(float dt)
{
    if (m_state == 0) {
        // A zero crossing time crosses everything at once instead of dividing by zero.
        m_progress += m_params.cross_time > 0.0f ? dt / m_params.cross_time : 2.0f;
        // The test is strict, so a progress of exactly 1 stays in the crossing for one more
        // update. Time left over from the last step is dropped, and the fade starts with the next
        // update.
        if (m_progress > 1.0f) {
            m_progress = 1.0f;
            m_state = 1;
        }
        return;
    }
    // The maximum lands exactly on the target: alpha 10 less 255 * 0.1 would give -15.5 but is
    // held at a target of 0. is_finished relies on this.
    m_alpha = std::max(m_alpha - m_params.alpha_speed * dt, m_params.alpha_dst);
    m_instrument_alpha =
        std::max(m_instrument_alpha - m_params.instrument_alpha_speed * dt, m_params.instrument_alpha_dst);
}

bool DisappearanceByCross::is_finished() const
{
    return m_state == 1 && m_alpha <= m_params.alpha_dst && m_instrument_alpha <= m_params.instrument_alpha_dst;
}

int DisappearanceByCross::crossed_width(std::size_t k) const
{
    if (!m_cross_image || k >= m_lines.size() || !m_lines[k])
        return 0;
    const float n = static_cast<float>(m_lines.size());
    const float f = std::clamp(n * (m_progress - static_cast<float>(k) / n), 0.0f, 1.0f);
    return std::min(m_cross_image->GetWidth(), static_cast<int>(static_cast<float>(m_lines[k]->GetWidth()) * f));
}

void DisappearanceByCross::draw(Tulo::Graphics& g, math::Point2<int> position)
{
    draw(g, math::Point2<float>{static_cast<float>(position.x()), static_cast<float>(position.y())});
}

void DisappearanceByCross::draw(Tulo::Graphics& g, math::Point2<float> position)
{
    // Judged by the position handed in, not by the centred points below, which fall on half pixels
    // when cell and line widths differ by an odd number.
    const bool whole = std::floor(position.x()) == position.x() && std::floor(position.y()) == position.y();
    int total_height = 0;
    for (const auto& line : m_lines)
        if (line)
            total_height += line->GetHeight();
    float y = position.y() + static_cast<float>((m_cell.height() - total_height) / 2);
    const int alpha = static_cast<int>(m_alpha);
    const float n = static_cast<float>(m_lines.size());
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        if (!m_lines[k])
            continue;
        Tulo::Image& line = *m_lines[k];
        const math::Point2<float> point{position.x() + static_cast<float>(m_cell.width() - line.GetWidth()) * 0.5f, y};
        lib::draw_image_alpha_at(g, line, point, alpha, whole);
        if (m_cross_image) {
            const float f = std::clamp(n * (m_progress - static_cast<float>(k) / n), 0.0f, 1.0f);
            const int w = crossed_width(k);
            if (w > 0)
                lib::draw_image_alpha_at(g, *m_cross_image, point, alpha, whole,
                                         Tulo::Rect{0, 0, w, m_cross_image->GetHeight()});
            // The last line already begun wins, as lines are visited top down. Testing f and not w
            // moves the tip to a new line even before a whole pixel is crossed.
            if (f > 0.0f)
                m_instrument_position = {point.x() + static_cast<float>(w),
                                         point.y() + static_cast<float>(m_cross_image->GetHeight()) * 0.5f};
        }
        y += static_cast<float>(line.GetHeight());
    }
}

void DisappearanceByCross::draw_instrument(Tulo::Graphics& g, math::Point2<float> /*position*/, bool /*whole_pixels*/)
{
    if (!m_instrument_image || m_progress <= 0.0f)
        return;
    const math::Point2<float> at{m_instrument_position.x() + static_cast<float>(m_params.instrument_shift.x()),
                                 m_instrument_position.y() + static_cast<float>(m_params.instrument_shift.y())};
    lib::draw_image_alpha_at(g, *m_instrument_image, at, static_cast<int>(m_instrument_alpha), false);
}

}  // namespace kovra::game::gui
