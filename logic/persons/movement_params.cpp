/*
 * Fills the three movement magnitudes from XML, the skin or a saved game, and writes them to a
 * save. The sources differ in what an absent value becomes: 0 from XML, 100 from the skin.
 */
#include "logic/persons/movement_params.h"

#include "base/io/stream_values.h"
#include "base/xml_attributes_reader.h"
#include "core/game_lib_strings.h"
#include "logic/game/skin_queries.h"

#include <string>

namespace kovra::game::lib {

void MovementParams::read(const corvel::XmlAttributesReader& xml, const std::string_view& key)
{
    // The key comes without a trailing slash: "a/b" looks up "a/b/@accel_abs".
    const std::string base(key);
    accel_abs = required_float(xml, base + "/@accel_abs");
    speed_max_abs = required_float(xml, base + "/@speed_max_abs");
    back_accel_abs = required_float(xml, base + "/@back_accel_abs");
}

void MovementParams::read_skin(const std::string& path)
{
    constexpr float absent = 100.0f;
    // Each value falls back by itself: a skin with only accel_abs 30 gives 30, 100, 100.
    accel_abs = logic::skin_float_value(path, "accel_abs").value_or(absent);
    speed_max_abs = logic::skin_float_value(path, "speed_max_abs").value_or(absent);
    back_accel_abs = logic::skin_float_value(path, "back_accel_abs").value_or(absent);
}

void MovementParams::save(io::OStream& out) const
{
    // Keep the order equal to load's: all three are floats, so a swap would go unnoticed.
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, accel_abs);
    io::write_pod<4>(out, speed_max_abs);
    io::write_pod<4>(out, back_accel_abs);
}

void MovementParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, accel_abs);
    io::read_pod<4>(in, speed_max_abs);
    io::read_pod<4>(in, back_accel_abs);
}

}  // namespace kovra::game::lib
