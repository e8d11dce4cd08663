/*
 * Adds an error amount per missed click, drains it over time and answers when a click reaches the
 * threshold. With the amounts below, three quick clicks give 2, 4, 6 and the third is a foul.
 */
#include "logic/game/bad_clicks_meter.h"

#include "base/config/config_value.h"
#include "base/io/stream_values.h"

#include <cstdint>

namespace kovra::game::logic {

namespace {
const corvel::ConfigValueReadOnly<float> click_error("bad_clicks/@click_error", 2.0f);
const corvel::ConfigValueReadOnly<float> error_fall_speed("bad_clicks/@error_fall_speed", 1.0f);
const corvel::ConfigValueReadOnly<float> error_for_foul("bad_clicks/@error_for_foul", 5.0f);
}  // namespace

bool BadClicksMeter::add_click(bool reset_on_foul)
{
    m_error = m_error + click_error.value();
    if (m_error >= error_for_foul.value()) {  // false when unordered (NaN)
        // Without the reset the value stays at or above the threshold, so another quick click is a
        // foul again.
        if (reset_on_foul)
            m_error = 0.0f;
        return true;
    }
    return false;
}

void BadClicksMeter::fall(float dt)
{
    m_error = m_error - error_fall_speed.value() * dt;
    if (m_error < 0.0f)
        m_error = 0.0f;
}

void BadClicksMeter::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m_error);
}

void BadClicksMeter::load(io::IStream& in)
{
    std::uint8_t version = 0;
    // The byte must be consumed even though it is not used, or the float would be read from the
    // wrong offset.
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, m_error);
}

}  // namespace kovra::game::logic
