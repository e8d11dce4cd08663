#pragma once
// The bonus for finishing a level with few bad clicks: counts the bad clicks (action 25) and,
// asked with action 36, gives the prize of the first row of the level's table that still
// allows that many.

#include "logic/bonus_counter.h"
#include "logic/bonus_good_clicks_params.h"

#include <memory>
#include <optional>

namespace kovra::game::logic {

class BonusGoodClicks : public BonusCounter {
public:
    BonusGoodClicks();

    // The level's parameters of this bonus; without them the bonus is disabled.
    void set_params(std::shared_ptr<const BonusGoodClicksParams> params) { m_params = std::move(params); }
    [[nodiscard]] const std::shared_ptr<const BonusGoodClicksParams>& params() const { return m_params; }

    // The prize for a level played with `bad_clicks` bad clicks; none when not earned.
    [[nodiscard]] static std::optional<std::int32_t> prize(const BonusGoodClicksParams& params, std::uint32_t bad_clicks);

protected:
    [[nodiscard]] bool enabled() const override;
    void on_prize(GameAction& action) override;

private:
    std::shared_ptr<const BonusGoodClicksParams> m_params;
};

}  // namespace kovra::game::logic
