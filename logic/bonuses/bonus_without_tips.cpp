#include "logic/bonuses/bonus_without_tips.h"

#include "base/factory.h"
#include "logic/game/game.h"

namespace kovra::game::logic {

namespace {
const Factory<BonusWithoutTips, 3> factory("class kovra::game::logic::BonusWithoutTips");

constexpr std::int32_t tip_used_action = 16;
constexpr std::int32_t prize_request_action = 37;
}  // namespace

BonusWithoutTips::BonusWithoutTips()
    : BonusWithParams(tip_used_action, prize_request_action, "action.data<GameActionData_BonusWithoutTips>()")
{
}

std::optional<std::int32_t> BonusWithoutTips::prize(const BonusWithoutTipsParams& params, std::uint32_t tips_used)
{
    if (!params.enabled || tips_used != 0)
        return std::nullopt;
    return params.score_prize;
}

const BonusWithoutTipsParams* BonusWithoutTips::level_params(const Game& game)
{
    return game.play_params().bonus_without_tips_params.get();
}

}  // namespace kovra::game::logic
