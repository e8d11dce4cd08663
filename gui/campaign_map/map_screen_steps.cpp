/*
 * Carries out steps that campaign screens share by queuing requests on the screen system, and
 * reports a missing maker or controller instead of calling through it.
 */
#include "gui/campaign_map/map_screen_steps.h"

#include "gui/menus/choice_screens.h"
#include "gui/session/game_basic_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "base/log/report.h"

namespace kovra::game::gui {

void start_map_level(const StartLevel& start_level, const std::string& level_id)
{
    if (level_id.empty())
        return;
    if (!start_level) {
        report_expectation("campaign manager");
        return;
    }
    start_level(level_id);
}

void answer_break_menu(BasicScreen& screen, const MapScreenMakers& makers, int id)
{
    ScreenSystem* system = screen.screen_system();
    if (!system)
        return;
    // Every answer pops the menu, so exit needs a second request to take the screen under it too,
    // while any id but exit and options ends with this pop.
    system->request_pop_screen();
    if (id == GameBreakScreen::exit) {
        system->request_pop_screen();
    } else if (id == GameBreakScreen::options) {
        SessionControllerBase* controller = screen.session_controller();
        if (!makers.options || !controller) {
            report_expectation("options screen");
            return;
        }
        controller->push_modal_screen(makers.options(*system, [system](int) { system->request_pop_screen(); }));
    }
}

void give_way_to_best_results(BasicScreen& screen, const MapScreenMakers& makers)
{
    ScreenSystem* system = screen.screen_system();
    // Commands already queued could change what is on top, so the pop is requested only while this
    // screen is sure to be the one it takes.
    if (!system || system->has_pending_commands() || system->top_screen() != &screen)
        return;
    system->request_pop_screen();
    if (makers.best_results && screen.session_controller())
        screen.session_controller()->push_modal_screen(makers.best_results(*system));
    else
        report_expectation("best results screen");
    screen.disable();
}

std::u16string decimal_text(int value)
{
    // Digits and the minus sign are ASCII, so widening char by char gives valid UTF-16.
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace kovra::game::gui
