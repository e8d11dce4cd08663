/*
 * Reads the bonus group settings from XML attributes and keeps them in a small binary record.
 * load_xml() decides whether the bonus is enabled; save() and load() carry that decision along
 * with the numbers.
 */
#include "logic/bonuses/bonus_group_params.h"

#include "base/io/stream_values.h"
#include "base/xml_attributes_reader.h"
#include "logic/bonuses/bonus_params_xml.h"

#include <string>

namespace kovra::game::logic {

bool BonusGroupParams::load_xml(const corvel::XmlAttributesReader& xml, std::string_view path)
{
    const std::string size_key = std::string(path) + "/@group_size";
    const std::string num_key = std::string(path) + "/@groups_num";
    const std::string prize_key = std::string(path) + "/@score_prize";
    // All three attributes are checked before any is read, so a partial set never changes the
    // numbers.
    enabled = xml.contains(size_key) && xml.contains(num_key) && xml.contains(prize_key);
    if (enabled) {
        group_size = xml_u32(xml, size_key);
        groups_num = xml_u32(xml, num_key);
        score_prize = xml_i32(xml, prize_key);
    }
    return enabled;
}

// The numbers are written even when disabled, so the record always takes 14 bytes; load() must
// read the same fields in the same order.
void BonusGroupParams::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<1>(out, enabled);
    io::write_pod<4>(out, group_size);
    io::write_pod<4>(out, groups_num);
    io::write_pod<4>(out, score_prize);
}

void BonusGroupParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<1>(in, enabled);
    io::read_pod<4>(in, group_size);
    io::read_pod<4>(in, groups_num);
    io::read_pod<4>(in, score_prize);
}

}  // namespace kovra::game::logic
