#pragma once
// The bonus for finishing a level without a hint: counts the hints used (`tip_used`) and, asked
// with `bonus_without_tips_due`, gives the level's prize when none was used.

#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_with_params.h"
#include "logic/level/bonus_params.h"

#include <optional>

namespace kovra::game::logic {

class BonusWithoutTips
    : public BonusWithParams<BonusWithoutTips, BonusWithoutTipsParams, GameActionId::bonus_without_tips_due> {
public:
    BonusWithoutTips();

    // The prize for a level played with `tips_used` hints; none when not earned.
    [[nodiscard]] static std::optional<std::int32_t> prize(const BonusWithoutTipsParams& params, std::uint32_t tips_used);
    // The game's record of this bonus in its play parameters.
    [[nodiscard]] static const BonusWithoutTipsParams* level_params(const LevelContext& game);
};

}  // namespace kovra::game::logic
