/*
 * Reads three kinds of level bonus from XML attributes and moves them to and from binary records.
 * Each load_xml first decides from the attributes present whether the bonus is enabled, then
 * converts their text through xml_u32 and xml_i32. Saving and loading share write_head and
 * read_head for the first two bytes, after which the fields must be read in the order they were
 * written.
 */
#include "logic/level/bonus_params.h"

#include "base/io/stream_values.h"
#include "base/xml/xml_attributes_reader.h"
#include "logic/level/bonus_params_xml.h"

#include <string>
#include <utility>

namespace kovra::game::logic {

namespace {

constexpr std::size_t row_size = 8;  // a good-clicks row: u32 bad_clicks_max, i32 score_prize

void write_head(io::OStream& out, bool enabled)
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<1>(out, enabled);
}

void read_head(io::IStream& in, bool& enabled)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<1>(in, enabled);
}

}  // namespace

bool BonusGroupParams::load_xml(const corvel::XmlAttributesReader& xml, std::string_view path)
{
    const std::string size_key = std::string(path) + "/@group_size";
    const std::string num_key = std::string(path) + "/@groups_num";
    const std::string prize_key = std::string(path) + "/@score_prize";
    // Only the presence of the attributes counts. Text without a number still enables the bonus,
    // with 0 as the value.
    enabled = xml.contains(size_key) && xml.contains(num_key) && xml.contains(prize_key);
    if (enabled) {
        group_size = xml_u32(xml, size_key);
        groups_num = xml_u32(xml, num_key);
        score_prize = xml_i32(xml, prize_key);
    }
    return enabled;
}

void BonusGroupParams::save(io::OStream& out) const
{
    // The numbers are written even when the bonus is disabled, so the record is 14 bytes long
    // either way.
    write_head(out, enabled);
    io::write_pod<4>(out, group_size);
    io::write_pod<4>(out, groups_num);
    io::write_pod<4>(out, score_prize);
}

void BonusGroupParams::load(io::IStream& in)
{
    read_head(in, enabled);
    io::read_pod<4>(in, group_size);
    io::read_pod<4>(in, groups_num);
    io::read_pod<4>(in, score_prize);
}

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
    write_head(out, enabled);
    io::write_pod<4>(out, score_prize);
}

void BonusWithoutTipsParams::load(io::IStream& in)
{
    read_head(in, enabled);
    io::read_pod<4>(in, score_prize);
}

bool BonusGoodClicksParams::load_xml(const corvel::XmlAttributesReader& xml, std::string_view path)
{
    // Rows are numbered without gaps: with prize0 and prize2 present, the loop ends at prize1 and
    // prize2 is not read.
    for (std::uint32_t n = 0;; ++n) {
        const std::string row = std::string(path) + "/prize" + std::to_string(n);
        const std::string max_key = row + "/@bad_clicks_max";
        const std::string prize_key = row + "/@score_prize";
        if (!xml.contains(max_key) || !xml.contains(prize_key))
            break;
        // A negative maximum is clamped to 0 and so shares the key of a row for no bad clicks.
        prizes[xml_u32(xml, max_key)] = xml_i32(xml, prize_key);
    }
    enabled = !prizes.empty();
    return enabled;
}

void BonusGoodClicksParams::save(io::OStream& out) const
{
    write_head(out, enabled);
    // The map is walked by ascending key, so equal tables give equal bytes whatever the order of
    // their rows in the XML.
    io::write_container(out, prizes, [](io::OStream& o, const std::pair<const std::uint32_t, std::int32_t>& row) {
        io::write_pod<4>(o, row.first);
        io::write_pod<4>(o, row.second);
    });
}

void BonusGoodClicksParams::load(io::IStream& in)
{
    read_head(in, enabled);
    io::read_container(
        in, prizes,
        [](io::IStream& i) {
            // The key is not const here, unlike in the map's own pairs, so that it can be read
            // into. Starting from zeros keeps the row defined if a read fails.
            std::pair<std::uint32_t, std::int32_t> row{0, 0};
            io::read_pod<4>(i, row.first);
            io::read_pod<4>(i, row.second);
            return row;
        },
        row_size);
}

}  // namespace kovra::game::logic
