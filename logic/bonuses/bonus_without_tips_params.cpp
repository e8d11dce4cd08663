/*
 * Reads the no-hint bonus from the level's XML and stores it as a small binary record; the
 * presence of the prize attribute alone decides whether the bonus is on.
 */
#include "logic/bonuses/bonus_without_tips_params.h"

#include "base/io/stream_values.h"
#include "base/xml_attributes_reader.h"
#include "logic/bonuses/bonus_params_xml.h"

#include <string>

namespace kovra::game::logic {

bool BonusWithoutTipsParams::load_xml(const corvel::XmlAttributesReader& xml, std::string_view path)
{
    const std::string prize_key = std::string(path) + "/@score_prize";
    enabled = xml.contains(prize_key);
    if (enabled)
        score_prize = xml_i32(xml, prize_key);
    return enabled;
}

void BonusWithoutTipsParams::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<1>(out, enabled);
    // Written even when the bonus is off, so the record is always 6 bytes (1 + 1 + 4) and load
    // needs no branch.
    io::write_pod<4>(out, score_prize);
}

void BonusWithoutTipsParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<1>(in, enabled);
    io::read_pod<4>(in, score_prize);
}

}  // namespace kovra::game::logic
