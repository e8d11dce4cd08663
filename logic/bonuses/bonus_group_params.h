#pragma once
// The level's scheduled bonus groups: how many groups of how many elements the player is
// asked to find in order, and the score each group found in order brings.

#include <cstdint>
#include <string_view>

namespace kovra::corvel {
class XmlAttributesReader;
}  // namespace kovra::corvel

namespace kovra::io {
class IStream;
class OStream;
}  // namespace kovra::io

namespace kovra::game::logic {

struct BonusGroupParams {
    bool enabled = false;
    std::uint32_t group_size = 0;
    std::uint32_t groups_num = 0;
    std::int32_t score_prize = 0;

    // Reads path + "/@group_size", "/@groups_num", "/@score_prize". Enabled only when all three
    // exist; otherwise disabled with the numbers left as they were. Returns `enabled`.
    bool load_xml(const corvel::XmlAttributesReader& xml, std::string_view path);

    // u8 version 0, u8 enabled, u32 group_size, u32 groups_num, i32 score_prize. The version
    // is not checked on reading.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const BonusGroupParams&, const BonusGroupParams&) = default;
};

}  // namespace kovra::game::logic
