/*
 * Awards the level's score prize when no hint was used: the base class counts tip_used messages,
 * and prize() turns that count and the level's record into a score or nothing.
 */
#include "logic/bonuses/bonus_without_tips.h"

#include "base/objects/factory.h"
#include "logic/bonuses/bonus_context.h"
#include "logic/level/play_params.h"

namespace kovra::game::logic {

namespace {
const Factory<BonusWithoutTips, 3> bonus_without_tips_factory("class kovra::game::logic::BonusWithoutTips");

}  // namespace

BonusWithoutTips::BonusWithoutTips()
    : BonusWithParams(GameActionId::tip_used, "action.data<GameActionData_BonusWithoutTips>()")
{
}

std::optional<std::int32_t> BonusWithoutTips::prize(const BonusWithoutTipsParams& params, std::uint32_t tips_used)
{
    // A single hint is enough to lose the prize; further hints change nothing.
    if (!params.enabled || tips_used != 0)
        return std::nullopt;
    return params.score_prize;
}

const BonusWithoutTipsParams* BonusWithoutTips::level_params(const LevelContext& game)
{
    return game.play_params().bonus_without_tips_params.get();
}

}  // namespace kovra::game::logic
