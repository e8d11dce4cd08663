#pragma once
// The level's bonus parameters, as its description gives them and its saved game keeps them.
// Each record reads itself from the description (load_xml, answering `enabled`) and writes and
// reads itself as u8 version 0 (not checked on reading), u8 enabled, then its own fields.

#include "base/base_fwd.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace kovra::game::logic {

// The level's scheduled bonus groups: how many groups of how many elements the player is
// asked to find in order, and the score each group found in order brings.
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

// The bonus for finishing a level without a hint: whether the level offers it and its score.
struct BonusWithoutTipsParams {
    bool enabled = false;
    std::int32_t score_prize = 0;

    // Reads path + "/@score_prize"; enabled when it exists (the prize then read), otherwise
    // disabled with the prize left as it was. Returns `enabled`.
    bool load_xml(const corvel::XmlAttributesReader& xml, std::string_view path);

    // u8 version 0, u8 enabled, i32 score_prize. The version is not checked on reading.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const BonusWithoutTipsParams&, const BonusWithoutTipsParams&) = default;
};

// The bonus for finishing a level with few bad clicks: a table from the largest number of bad
// clicks still rewarded to the score it brings.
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
