#pragma once
// What the game rules and the play screen see of a player's campaign progress: the items,
// the fouls left, a counter and the scores with their events. The game data core implements
// it (CampaignProgressBase); it lives here, below the game rules that read it.

#include "base/text/str_dup.h"

#include <cstdint>
#include <vector>

namespace kovra::game::logic {

using PooledName = BasicStrDup<char, std::char_traits<char>>;

struct ProgressItem {
    PooledName name;
    std::uint32_t count = 0;  // at least 1 while the entry exists

    friend bool operator==(const ProgressItem&, const ProgressItem&) = default;
};

// Score kinds: 0 to 4 raise the scores (0-2 level complete, 3 bonus task, 4 coins), 5 and 6
// lower them (5 a foul), 7 spends the spendable score only.
class CampaignProgressData {
public:
    virtual ~CampaignProgressData() = default;

    // The first argument of the next nine is not used by the campaign progress.
    [[nodiscard]] virtual const std::vector<ProgressItem>& items(std::uint32_t) const = 0;
    virtual void add_item(std::uint32_t, PooledName name) = 0;
    // False when no item has the name.
    virtual bool remove_item(std::uint32_t, PooledName name) = 0;
    [[nodiscard]] virtual std::uint32_t counter(std::uint32_t) const = 0;
    virtual std::uint32_t add_counter(std::uint32_t, std::uint32_t n) = 0;
    virtual std::uint32_t reduce_counter(std::uint32_t, std::uint32_t n) = 0;
    // 0 ends the mission.
    [[nodiscard]] virtual std::uint32_t fouls_left(std::uint32_t) const = 0;
    virtual std::uint32_t add_fouls_left(std::uint32_t, std::uint32_t n) = 0;
    virtual std::uint32_t reduce_fouls_left(std::uint32_t, std::uint32_t n) = 0;
    // Kind 0: the current level's score; 1: the spendable score; 2: the total score; else 0.
    [[nodiscard]] virtual std::int32_t score(std::uint32_t kind) const = 0;
    virtual void inc_score(std::int32_t amount, std::uint32_t kind) = 0;
    virtual void dec_score(std::int32_t amount, std::uint32_t kind) = 0;
};

}  // namespace kovra::game::logic
