#pragma once
// What the campaign map and the trophy room ask of pieces built elsewhere, handed over as makers:
// the campaign manager that runs a level's actions, the options box, the best results, the
// trophy purchase box and the trophy room's tutor. A missing maker is reported when it is needed
// and that step does nothing.

#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kovra::game::gui {

class ScreenSystem;
class SessionControllerBase;

// Starts a level through the screen's own campaign manager (an empty id is ignored).
using StartLevel = std::function<void(const std::string& level_id)>;

struct MapScreenMakers {
    // Builds the campaign manager for the controller with its two notices: the level's actions
    // are over and open levels remain; a quest notification was relayed. The manager lives as
    // long as the returned function.
    std::function<StartLevel(SessionControllerBase& controller, std::function<void()> actions_over,
                             std::function<void()> quest_notice)>
        campaign_manager;
    // The options box; any answer closes it (the owner pops it).
    std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system, std::function<void(int)> answer)> options;
    // The best results, pushed modally when the campaign is over.
    std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system)> best_results;
    // The purchase box of a trophy: its "/ok" calls bought with the trophy, then it pops itself.
    std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system, const core::Trophy& trophy,
                                                   std::function<void(const core::Trophy&)> bought)>
        trophy_buy;
    // The trophy room's tutor for the screen; the result is its update step.
    std::function<std::function<void()>(ScreenSystem& system, screens::Screen& screen)> tutor;
    // The objects still to find in the player's saved game of a level; nothing when there is no
    // save or it cannot be read (the tooltip then leaves that line out).
    std::function<std::optional<int>(const std::string& level_id)> objs_left_in_save;
};

}  // namespace kovra::game::gui
