#pragma once
// The bonus for finishing a level with few bad clicks: counts the bad clicks (`bad_click`) and,
// asked with `bonus_good_clicks_due`, gives the prize of the first row of the level's table that still
// allows that many.

#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_with_params.h"
#include "logic/level/bonus_params.h"

#include <optional>

namespace kovra::game::logic {

class BonusGoodClicks : public BonusWithParams<BonusGoodClicks, BonusGoodClicksParams, GameActionId::bonus_good_clicks_due> {
public:
    BonusGoodClicks();

    // The prize for a level played with `bad_clicks` bad clicks; none when not earned.
    [[nodiscard]] static std::optional<std::int32_t> prize(const BonusGoodClicksParams& params, std::uint32_t bad_clicks);
    // The game's record of this bonus in its play parameters.
    [[nodiscard]] static const BonusGoodClicksParams* level_params(const LevelContext& game);
};

}  // namespace kovra::game::logic
