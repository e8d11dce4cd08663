#pragma once
// The part the end-of-level bonuses share on top of counting: the level's parameters of the
// bonus (without them it is disabled) and the answer to the play screen's prize request. Kind
// gives the prize rule as a static `prize(params, count)` answering nothing when not earned;
// Payload is the prize request's payload, whose `prize` is set only when earned.

#include "base/report.h"
#include "logic/bonus_counter.h"

#include <memory>

namespace kovra::game::logic {

template <class Kind, class Params, class Payload>
class BonusWithParams : public BonusCounter {
public:
    void set_params(std::shared_ptr<const Params> params) { m_params = std::move(params); }
    [[nodiscard]] const std::shared_ptr<const Params>& params() const { return m_params; }

protected:
    // payload_check: the condition reported when a request comes without its payload.
    BonusWithParams(std::int32_t counted_action, std::int32_t prize_action, const char* payload_check)
        : BonusCounter(counted_action, prize_action), m_payload_check(payload_check)
    {
    }

    [[nodiscard]] bool enabled() const override { return m_params && m_params->enabled; }

    void on_prize(GameAction& action) override
    {
        const auto data = action.data<Payload>();
        if (!data) {
            (void)report_expectation(m_payload_check);
            return;
        }
        if (!m_params)
            return;
        if (const auto earned = Kind::prize(*m_params, count()))
            data->prize = *earned;
    }

private:
    std::shared_ptr<const Params> m_params;
    const char* m_payload_check;
};

}  // namespace kovra::game::logic
