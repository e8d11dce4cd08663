/*
 * Holds the prize rule and the parameter lookup that the shared bonus template needs for bad
 * clicks.
 */
#include "logic/bonuses/bonus_good_clicks.h"

#include "base/objects/factory.h"
#include "logic/bonuses/bonus_context.h"
#include "logic/level/play_params.h"

namespace kovra::game::logic {

namespace {
const Factory<BonusGoodClicks, 3> bonus_good_clicks_factory("class kovra::game::logic::BonusGoodClicks");

}  // namespace

BonusGoodClicks::BonusGoodClicks() : BonusWithParams(GameActionId::bad_click, "action.data<GameActionData_BonusGoodClicks>()") {}

std::optional<std::int32_t> BonusGoodClicks::prize(const BonusGoodClicksParams& params, std::uint32_t bad_clicks)
{
    if (!params.enabled)
        return std::nullopt;
    // With rows 0 -> 300 and 4 -> 100, a single click gets 100 and five get nothing.
    const auto row = params.prizes.lower_bound(bad_clicks);  // first row allowing that many
    if (row == params.prizes.end())
        return std::nullopt;
    return row->second;
}

// The pointer is borrowed from the game's play parameters, and is null when they hold no such
// record.
const BonusGoodClicksParams* BonusGoodClicks::level_params(const LevelContext& game)
{
    return game.play_params().bonus_good_clicks_params.get();
}

}  // namespace kovra::game::logic
