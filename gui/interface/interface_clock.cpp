/*
 * Moves a displayed play time toward the real total and turns times and scores into text. The
 * update must run before the text is read for the clock to follow the total.
 */
#include "gui/interface/interface_clock.h"

#include <cstdint>

namespace kovra::game::gui {

namespace {

std::string clock_field(std::int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

void InterfaceClock::update(float total, float dt, float speed_max)
{
    if (m_displayed < 0.0f) {
        m_displayed = total;
        return;
    }
    // With 10 shown, dt 0.5 and speed_max 4, the limit is 12: a total of 30 shows 12, a total of 8
    // shows 8.
    const float limit = m_displayed + dt * speed_max;
    m_displayed = total > limit ? limit : total;
}

std::string InterfaceClock::text() const
{
    return format_clock(m_displayed);
}

std::string format_clock(float seconds)
{
    // 3725.9 is cut to 3725 and gives "01:02:05"; zero and negative times give "00:00:00".
    const std::int64_t s = seconds > 0.0f ? static_cast<std::int64_t>(seconds) : 0;
    return clock_field(s / 3600) + ":" + clock_field(s / 60 % 60) + ":" + clock_field(s % 60);
}

std::u16string score_text(const std::u16string& skin_text, int score, bool mission_failed)
{
    const std::string number = std::to_string(mission_failed ? 0 : score);
    const std::u16string value(number.begin(), number.end());
    const std::u16string key = u"%value%";
    std::u16string text = skin_text;
    for (auto at = text.find(key); at != std::u16string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

}  // namespace kovra::game::gui
