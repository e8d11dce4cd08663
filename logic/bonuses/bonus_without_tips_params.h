#pragma once
// The bonus for finishing a level without a hint: whether the level offers it and its score.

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

}  // namespace kovra::game::logic
