/*
 * Grants a fixed prize when the count of used hints is still zero. The constructor names the
 * counted action and the request action for the base class, and on_prize() runs the static prize()
 * rule on the count and answers through the payload.
 */
#include "logic/bonus_without_tips.h"

#include "base/factory.h"
#include "base/report.h"
#include "logic/game_action_payloads.h"

namespace kovra::game::logic {

namespace {
const Factory<BonusWithoutTips, 3> factory("class kovra::game::logic::BonusWithoutTips");

constexpr std::int32_t tip_used_action = 16;
constexpr std::int32_t prize_request_action = 37;
}  // namespace

BonusWithoutTips::BonusWithoutTips() : BonusCounter(tip_used_action, prize_request_action) {}

std::optional<std::int32_t> BonusWithoutTips::prize(const BonusWithoutTipsParams& params, std::uint32_t tips_used)
{
    if (!params.enabled || tips_used != 0)
        return std::nullopt;
    return params.score_prize;
}

bool BonusWithoutTips::enabled() const
{
    return m_params && m_params->enabled;
}

void BonusWithoutTips::on_prize(GameAction& action)
{
    const auto data = action.data<GameActionData_BonusWithoutTips>();
    if (!data) {
        (void)report_expectation("action.data<GameActionData_BonusWithoutTips>()");
        return;
    }
    if (!m_params)
        return;
    // When nothing was earned, the payload keeps the value the sender put there.
    if (const auto earned = prize(*m_params, count()))
        data->prize = *earned;
}

}  // namespace kovra::game::logic
