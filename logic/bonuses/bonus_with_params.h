#pragma once
// The part the end-of-level bonuses share on top of counting: the level's parameters of the
// bonus, taken from the game's play parameters (without a game it is disabled), and the answer
// to the play screen's prize request. Kind gives the prize rule as a static
// `prize(params, count)` answering nothing when not earned, and its record of the game's play
// parameters as a static `level_params(game)`; PrizeAction is the play screen's prize request,
// whose payload's `prize` is set only when earned.

#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_counter.h"

namespace kovra::game::logic {

class LevelContext;

template <class Kind, class Params, GameActionId PrizeAction>
class BonusWithParams : public BonusCounter {
public:
    // The game's record of this bonus; null without a game.
    [[nodiscard]] const Params* params() const
    {
        const auto* level = game_as<LevelContext>();
        return level ? Kind::level_params(*level) : nullptr;
    }

protected:
    // payload_check: the condition reported when a request comes without its payload.
    BonusWithParams(GameActionId counted_action, const char* payload_check)
        : BonusCounter(counted_action, PrizeAction), m_payload_check(payload_check)
    {
    }

    [[nodiscard]] bool enabled() const override
    {
        const Params* level = params();
        return level && level->enabled;
    }

    void on_prize(GameAction& action) override
    {
        const auto data = action.data<PrizeAction>();
        if (!data) {
            (void)report_expectation(m_payload_check);
            return;
        }
        const Params* level = params();
        if (!level)
            return;
        if (const auto earned = Kind::prize(*level, count()))
            data->prize = *earned;
    }

private:
    const char* m_payload_check;
};

}  // namespace kovra::game::logic
