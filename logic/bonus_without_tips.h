#pragma once
// The bonus for finishing a level without a hint: counts the hints used (action 16) and, asked
// with action 37, gives the level's prize when none was used.

#include "logic/bonus_counter.h"
#include "logic/bonus_without_tips_params.h"

#include <memory>
#include <optional>

namespace kovra::game::logic {

class BonusWithoutTips : public BonusCounter {
public:
    BonusWithoutTips();

    // The level's parameters of this bonus; without them the bonus is disabled.
    void set_params(std::shared_ptr<const BonusWithoutTipsParams> params) { m_params = std::move(params); }
    [[nodiscard]] const std::shared_ptr<const BonusWithoutTipsParams>& params() const { return m_params; }

    // The prize for a level played with `tips_used` hints; none when not earned.
    [[nodiscard]] static std::optional<std::int32_t> prize(const BonusWithoutTipsParams& params, std::uint32_t tips_used);

protected:
    [[nodiscard]] bool enabled() const override;
    void on_prize(GameAction& action) override;

private:
    std::shared_ptr<const BonusWithoutTipsParams> m_params;
};

}  // namespace kovra::game::logic
