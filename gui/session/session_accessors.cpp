#include "gui/session/session_accessors.h"

#include "gui/session/basic_screen.h"
#include "gui/session/game_application.h"
#include "gui/session/screen_system.h"
#include "gui/session/session_controller.h"
#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "framework/app/tulo_app_base.h"

#include "base/log/report.h"

namespace kovra::game::gui {

GameApplication* game_app()
{
    auto* app = dynamic_cast<GameApplication*>(Tulo::gTuloAppBase);
    if (!app)
        report_expectation("dynamic_cast<GameApp*>(Tulo::gTuloAppBase)");
    return app;
}

ScreenSystem* screen_system()
{
    GameApplication* app = game_app();
    ScreenSystem* system = app ? app->screen_system() : nullptr;
    if (app && !system)
        report_expectation("game_app().screen_system()");
    return system;
}

core::Session* session()
{
    ScreenSystem* system = screen_system();
    if (!system)
        return nullptr;
    const auto& controller = system->session_controller();
    if (!controller || !controller->session()) {
        report_expectation("screen_system().session_controller()");
        return nullptr;
    }
    return controller->session();
}

const core::CampaignBase* campaign()
{
    core::Session* s = session();
    return s ? s->campaign() : nullptr;
}

std::shared_ptr<core::CampaignPlayer> player()
{
    core::Session* s = session();
    if (!s)
        return nullptr;
    const std::shared_ptr<core::Profile> profile = s->profile();
    if (!profile) {
        report_expectation("session().profile()");
        return nullptr;
    }
    return profile->property<core::CampaignPlayer>();
}

void reset_results(const BasicScreen& screen)
{
    SessionControllerBase* controller = screen.session_controller();
    core::Session* s = controller ? controller->session() : nullptr;
    if (!KOVRA_EXPECT(s))
        return;
    s->clear_results();
    s->fill_default_best_results();
}

}  // namespace kovra::game::gui
