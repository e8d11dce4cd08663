// The game's hint: its charge and its use.

#include "base/log/report.h"
#include "core/skin/skin_values.h"
#include "logic/game/game.h"
#include "logic/objects/material_obj.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kovra::game::logic {

namespace {

constexpr const char* tip_prices_section = "menu/game/tips/buy";

}  // namespace

std::vector<std::shared_ptr<MaterialObj>> Game::use_tip()
{
    // The exact comparison works because add_tip_charge caps the sum at exactly 1.0f.
    if (m_tip_charge != 1.0f)
        return {};
    remove_marked_objs();
    std::vector<std::shared_ptr<MaterialObj>> candidates;
    if (!KOVRA_EXPECT(m_tasks_list))
        return candidates;
    m_tasks_list->hint_objs(m_objects, candidates);
    // With nothing to point at, the hint costs nothing: charge and use count stay as they were.
    if (candidates.empty())
        return candidates;
    // Raises the index tip_cost looks up, so the next hint may have another price.
    ++m_tips_used;
    if (!tips_infinity.value())
        m_tip_charge = 0.0f;
    post_action(GameAction(GameActionId::tip_used));
    return candidates;
}

void Game::add_tip_charge(float amount)
{
    // A charge of 0.75 plus 0.5 becomes 1.0, not 1.25; the excess is lost.
    m_tip_charge = std::min(m_tip_charge + amount, 1.0f);
}

std::int32_t Game::tip_cost() const
{
    return tip_price(m_tips_used);
}

std::vector<int> read_tip_prices()
{
    std::vector<int> prices;
    const core::SkinValues* skin = core::common_skin_values();
    if (!skin)
        return prices;
    // Reads cost0, cost1 and so on; the next number is the count read so far, so the first gap
    // ends the list.
    for (std::string name = "cost0"; skin->attribute_exists(tip_prices_section, name);
         name = "cost" + std::to_string(prices.size()))
        prices.push_back(skin->int_value(tip_prices_section, name));
    return prices;
}

std::int32_t tip_price(const std::vector<int>& prices, std::int32_t n)
{
    if (prices.empty())
        return 0;
    // Clamped at both ends: with prices 10, 20, 30, an n of 5 gives 30 and an n of -1 gives 10.
    const std::size_t index = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), prices.size() - 1);
    return prices[index];
}

std::int32_t tip_price(std::int32_t n)
{
    // Read once, at the first call; later skin changes do not alter the prices.
    static const std::vector<int> prices = read_tip_prices();
    return tip_price(prices, n);
}

}  // namespace kovra::game::logic
