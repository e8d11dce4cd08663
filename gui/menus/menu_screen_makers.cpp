/*
 * Builds each box as a shared_ptr and hands it back without pushing it. Where a box reports
 * through a callback, the callback is moved in after construction and before the return, so the
 * caller never holds a box still waiting for it; the hint offer and the player list get all they
 * are given in the constructor.
 */
#include "gui/menus/menu_screen_makers.h"

#include "gui/menus/new_player_screen.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/menus/select_player_screen.h"

#include "core/campaign/campaign_player.h"

namespace kovra::game::gui {

// An empty answer is allowed: OptionsScreen tests its callback before calling it, so the box then
// reports nothing.
std::shared_ptr<OptionsScreen> make_options_screen(ScreenSystem& system, std::function<void(int)> answer)
{
    auto screen = std::make_shared<OptionsScreen>(&system);
    screen->set_callback(std::move(answer));
    return screen;
}

std::shared_ptr<NewPlayerScreen> make_new_player_screen(ScreenSystem& system, bool may_cancel,
                                                        std::function<void(const std::string&)> answer)
{
    auto screen = std::make_shared<NewPlayerScreen>(&system, may_cancel);
    screen->set_callback(std::move(answer));
    return screen;
}

std::shared_ptr<SelectPlayerScreen> make_select_player_screen(ScreenSystem& system)
{
    return std::make_shared<SelectPlayerScreen>(&system);
}

std::shared_ptr<TipBuyScreen> make_tip_buy_screen(ScreenSystem& system, logic::Game& game,
                                                  std::shared_ptr<core::CampaignPlayer> player)
{
    return std::make_shared<TipBuyScreen>(&system, game, std::move(player));
}

std::shared_ptr<TrophyBuyScreen> make_trophy_buy_screen(ScreenSystem& system, const core::Trophy& trophy,
                                                        std::function<void(const core::Trophy&)> buy)
{
    auto screen = std::make_shared<TrophyBuyScreen>(&system, trophy);
    screen->set_callback(std::move(buy));
    return screen;
}

}  // namespace kovra::game::gui
