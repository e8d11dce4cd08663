/*
 * Fixes the text form of player ids: how 16 bytes become 32 characters, that fresh ids differ, and
 * which strings are accepted. Two checks are compared side by side, one for the stored form and a
 * wider one that also lets a single trailing S through. Path-like strings are among the rejected
 * ones.
 */
#include "core/player/player_id.h"

#include <gtest/gtest.h>

#include <set>

namespace kovra::game::core {
namespace {

TEST(PlayerId, BytesGiveLowDigitThenHighDigitFromTheLowestByteUp)
{
    std::array<std::uint8_t, 16> bytes{};
    // Digit 0 is written "1", 8 is "9", 9 is "0", and 10 to 15 are "A" to "F". Byte 0x01 has low
    // digit 1 and high digit 0, so it becomes "21".
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(player_id_from_bytes(bytes), "11213141516171819101A1B1C1D1E1F1");

    bytes.fill(0xFF);
    EXPECT_EQ(player_id_from_bytes(bytes), std::string(32, 'F'));
    bytes.fill(0x99);
    EXPECT_EQ(player_id_from_bytes(bytes), std::string(32, '0'));  // 9 is the table's "0"
}

TEST(PlayerId, NewIdsHaveTheStoredFormAndDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = new_player_id();
        EXPECT_TRUE(is_stored_player_id(id)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 20 means no id came up twice.
    EXPECT_EQ(seen.size(), 20u);
}

TEST(PlayerId, OnlyTheTableAndOneTrailingSAreAccepted)
{
    const std::string good(32, 'A');
    // Several rejects are exactly 32 characters long, so the length test alone cannot catch them:
    // 30 letters plus "..", or 16 letters, a zero byte and 15 more. The zero byte also shows that
    // checking must not stop at the end of a C string.
    const struct {
        std::string id;
        bool stored;
        bool folder;
    } cases[] = {
        {good, true, true},
        {"11213141516171819101A1B1C1D1E1F1", true, true},
        {good + "S", false, true},
        {good + "SS", false, false},
        {good.substr(1), false, false},
        {good + "1", false, false},
        {"", false, false},
        {"..", false, false},
        {"../../../../etc/passwd", false, false},
        {std::string(30, 'A') + "/.", false, false},
        {std::string(30, 'A') + "..", false, false},
        {std::string(31, 'A') + "a", false, false},  // lower case is not in the table
        {std::string(31, 'A') + "G", false, false},
        {std::string(31, 'A') + "\\", false, false},
        {std::string(16, 'A') + std::string(1, '\0') + std::string(15, 'A'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(is_stored_player_id(c.id), c.stored);
        EXPECT_EQ(is_player_id(c.id), c.folder);
    }
}

}  // namespace
}  // namespace kovra::game::core
