/*
 * Each lookup starts at the screen system and moves one step at a time; the step that finds
 * nothing reports it and ends the lookup with null. campaign and player both go through session,
 * so a missing system or session is reported there and they stay silent about it.
 */
#include "gui/session/session_accessors.h"

#include "gui/session/game_basic_screen.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/session/session.h"

#include "base/log/report.h"

namespace kovra::game::gui {

GameApplication* game_app(const ScreenSystem* system)
{
    GameApplication* app = system ? system->application() : nullptr;
    if (!app)
        report_expectation("screen_system().application()");
    return app;
}

core::Session* session(const ScreenSystem* system)
{
    if (!system) {
        report_expectation("screen_system()");
        return nullptr;
    }
    // A controller can be there without a session, as one made without profiles is, so both are
    // checked before the pointer is handed out.
    const auto& controller = system->session_controller();
    if (!controller || !controller->session()) {
        report_expectation("screen_system().session_controller()");
        return nullptr;
    }
    return controller->session();
}

const core::CampaignBase* campaign(const ScreenSystem* system)
{
    core::Session* s = session(system);
    return s ? s->campaign() : nullptr;
}

std::shared_ptr<core::CampaignPlayer> player(const ScreenSystem* system)
{
    core::Session* s = session(system);
    if (!s)
        return nullptr;
    const std::shared_ptr<core::Profile> profile = s->profile();
    if (!profile) {
        report_expectation("session().profile()");
        return nullptr;
    }
    return profile->property<core::CampaignPlayer>();
}

}  // namespace kovra::game::gui
