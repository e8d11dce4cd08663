/*
 * Makes player ids from random bytes and checks the form of ids given as text.
 */
#include "core/player/player_id.h"

#include <random>

namespace kovra::game::core {

std::string player_id_from_bytes(const std::array<std::uint8_t, 16>& bytes)
{
    std::string id;
    id.reserve(kPlayerIdLength);
    for (std::size_t word = 0; word < 4; ++word) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= std::uint32_t{bytes[word * 4 + i]} << (8 * i);
        // With 0x1A as the first byte the id begins "A2": the low group 10 is "A", then 1 is "2",
        // because the table starts with "1".
        for (int group = 0; group < 8; ++group, value >>= 4)
            id += kPlayerIdDigits[value & 0xF];
    }
    return id;
}

std::string new_player_id()
{
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t value = source();
        // Low byte first, the order in which player_id_from_bytes joins them again.
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(value >> (8 * j));
    }
    return player_id_from_bytes(bytes);
}

bool is_stored_player_id(std::string_view id)
{
    return id.size() == kPlayerIdLength && id.find_first_not_of(kPlayerIdDigits) == std::string_view::npos;
}

bool is_player_id(std::string_view id)
{
    // Only one "S" is taken off; as it is no digit of the table, a second one fails the check.
    if (id.size() == kPlayerIdLength + 1 && id.back() == 'S')
        id.remove_suffix(1);
    return is_stored_player_id(id);
}

}  // namespace kovra::game::core
