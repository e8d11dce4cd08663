/*
 * Turns the number of bad clicks into a prize looked up in the level's table. The constructor
 * gives the base class the action to count and the one that asks for the prize; on_prize() passes
 * the count to the static prize() and writes the result into the request's payload.
 */
#include "logic/bonus_good_clicks.h"

#include "base/factory.h"
#include "base/report.h"
#include "logic/game_action_payloads.h"

namespace kovra::game::logic {

namespace {
const Factory<BonusGoodClicks, 3> factory("class kovra::game::logic::BonusGoodClicks");

constexpr std::int32_t bad_click_action = 25;
constexpr std::int32_t prize_request_action = 36;
}  // namespace

BonusGoodClicks::BonusGoodClicks() : BonusCounter(bad_click_action, prize_request_action) {}

std::optional<std::int32_t> BonusGoodClicks::prize(const BonusGoodClicksParams& params, std::uint32_t bad_clicks)
{
    if (!params.enabled)
        return std::nullopt;
    // With rows 2 -> 500 and 5 -> 200, 3 clicks find the row of 5 and bring 200; 6 clicks find
    // none.
    const auto row = params.prizes.lower_bound(bad_clicks);  // first row allowing that many
    if (row == params.prizes.end())
        return std::nullopt;
    return row->second;
}

bool BonusGoodClicks::enabled() const
{
    return m_params && m_params->enabled;
}

void BonusGoodClicks::on_prize(GameAction& action)
{
    const auto data = action.data<GameActionData_BonusGoodClicks>();
    if (!data) {
        (void)report_expectation("action.data<GameActionData_BonusGoodClicks>()");
        return;
    }
    if (!m_params)
        return;
    if (const auto earned = prize(*m_params, count()))
        data->prize = *earned;
}

}  // namespace kovra::game::logic
