/*
 * Keeps pushed screens alive in a list while the screen system works with their raw pointers, and
 * leads a run from the logos through the loading screen to the main menu. Each stage hands the
 * next one over as a callback, so the order is start, show_loading_screen, show_main_menu. Without
 * logos or a screen system, start goes straight to the loading screen, which does nothing further
 * if the system is missing.
 */
#include "gui/session/session_controller.h"

#include "gui/session/game_basic_screen.h"
#include "gui/session/loading_screen.h"
#include "gui/session/game_screen_system.h"
#include "core/session/session.h"
#include "logic/actions/session_game_actions.h"
#include "logic/objects_data/objs_data_reader.h"
#include "framework/app/tulo_app_base.h"

#include "base/log/log.h"
#include "base/log/report.h"

#include <algorithm>

namespace kovra::game::gui {

SessionControllerBase::SessionControllerBase(ScreenSystem* screen_system, core::Profiles* profiles)
    : m_screen_system(screen_system), m_profiles(profiles)
{
}

SessionControllerBase::~SessionControllerBase() = default;

void SessionControllerBase::push_screen(const std::shared_ptr<screens::Screen>& screen)
{
    // The list takes its share before the push is requested, since the request carries only a raw
    // pointer and the caller may drop its own share right after.
    m_screens.push_back(screen);
    if (m_screen_system)
        m_screen_system->request_push_screen(screen.get());
}

void SessionControllerBase::push_modal_screen(const std::shared_ptr<screens::Screen>& screen)
{
    m_screens.push_back(screen);
    if (m_screen_system)
        m_screen_system->request_push_modal_screen(screen.get());
}

void SessionControllerBase::update(std::uint64_t tick_time)
{
    update_hook(tick_time);
    // A screen that is not a BasicScreen has no popped mark to read, so it stays in the list until
    // clear_screens.
    m_screens.remove_if([](const std::shared_ptr<screens::Screen>& screen) {
        const auto* game_screen = dynamic_cast<const BasicScreen*>(screen.get());
        return game_screen && game_screen->is_popped();
    });
}

SingleSessionController::SingleSessionController(ScreenSystem* screen_system, core::Profiles* profiles)
    : SessionControllerBase(screen_system, profiles)
{
    if (profiles) {
        m_own_session = std::make_unique<core::SingleSession>(*profiles, Tulo::GetUserDataFolder(),
                                                              std::make_unique<logic::SessionGameActions>(),
                                                              std::make_shared<core::ObjsDataReader>());
        set_session(m_own_session.get());
    }
}

// The kept screens sit in the base class, which is destroyed after m_own_session; left there, they
// would outlive the session.
SingleSessionController::~SingleSessionController()
{
    // The screens may still reach the session as they go.
    clear_screens();
    m_logos.reset();
}

void SingleSessionController::start()
{
    if (!m_first.logos || !screen_system()) {
        show_loading_screen();
        return;
    }
    m_logos = m_first.logos(*screen_system(), [this] { show_loading_screen(); });
}

void SingleSessionController::show_loading_screen()
{
    ScreenSystem* system = screen_system();
    if (!KOVRA_EXPECT(system))
        return;
    // The logo screens do not leave the stack by themselves.
    if (m_logos && system->contains(m_logos.get()))
        system->request_pop_screen();
    auto loading = std::make_shared<LoadingScreen>(system, "menu/loading", 1);
    loading->set_on_done([this] { show_main_menu(); });
    push_screen(loading);
}

void SingleSessionController::show_main_menu()
{
    // The logos are held until now because show_loading_screen only requests their pop.
    m_logos.reset();
    if (!m_first.main_menu || !screen_system()) {
        error_log << "EXPECT: main menu" << std::endl;
        return;
    }
    if (auto menu = m_first.main_menu(*screen_system()))
        push_screen(menu);
}

}  // namespace kovra::game::gui
