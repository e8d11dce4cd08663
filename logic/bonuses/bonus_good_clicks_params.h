#pragma once
// The bonus for finishing a level with few bad clicks: a table from the largest number of bad
// clicks still rewarded to the score it brings.

#include <cstdint>
#include <map>
#include <string_view>

namespace kovra::corvel {
class XmlAttributesReader;
}  // namespace kovra::corvel

namespace kovra::io {
class IStream;
class OStream;
}  // namespace kovra::io

namespace kovra::game::logic {

struct BonusGoodClicksParams {
    bool enabled = false;
    std::map<std::uint32_t, std::int32_t> prizes;  // bad_clicks_max -> score_prize

    // Reads the rows path + "/prize0", "/prize1", ... each with "/@bad_clicks_max" and
    // "/@score_prize", up to the first row that lacks either; a later row with the same
    // maximum replaces an earlier one. Enabled when the table is not empty. Returns `enabled`.
    bool load_xml(const corvel::XmlAttributesReader& xml, std::string_view path);

    // u8 version 0, u8 enabled, u32 row count, then per row in ascending order u32
    // bad_clicks_max and i32 score_prize. The version is not checked on reading.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const BonusGoodClicksParams&, const BonusGoodClicksParams&) = default;
};

}  // namespace kovra::game::logic
