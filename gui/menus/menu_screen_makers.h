#pragma once
// Makers of the options, player and purchase boxes for the screens that open them (the main
// menu, the play screen's break menu, the tip button, the trophy room): each builds the box with
// its answer set, ready to be pushed modally through the session controller.

#include "gui/menus/modal_box.h"
#include "core/core_fwd.h"
#include "logic/logic_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {

class NewPlayerScreen;
class OptionsScreen;
class ScreenSystem;
class SelectPlayerScreen;
class TipBuyScreen;
class TrophyBuyScreen;

// The options box answering 0 ("/ok") or 1 (Escape); the owner pops it. Fits GameScreenModals::options.
[[nodiscard]] std::shared_ptr<OptionsScreen> make_options_screen(ScreenSystem& system, std::function<void(int)> answer);
// The name box answering a new name (empty: cancelled); the owner pops it.
[[nodiscard]] std::shared_ptr<NewPlayerScreen> make_new_player_screen(ScreenSystem& system, bool may_cancel,
                                                                      std::function<void(const std::string&)> answer);
// The list of players; it logs the chosen player in itself.
[[nodiscard]] std::shared_ptr<SelectPlayerScreen> make_select_player_screen(ScreenSystem& system);
// The offer of a full hint for the level's score; it buys and pops itself.
[[nodiscard]] std::shared_ptr<TipBuyScreen> make_tip_buy_screen(ScreenSystem& system, logic::Game& game,
                                                                std::shared_ptr<core::CampaignPlayer> player);
// The offer of a trophy; "/ok" hands it to buy, which takes the money. It pops itself.
[[nodiscard]] std::shared_ptr<TrophyBuyScreen> make_trophy_buy_screen(ScreenSystem& system, const core::Trophy& trophy,
                                                                      std::function<void(const core::Trophy&)> buy);

}  // namespace kovra::game::gui
