#pragma once
// The session controller owns the player session and is the one way in which the game puts a
// screen on the stack: it keeps every screen it pushed alive until the screen has left the stack
// (the game's screen base marks it popped) and its next update drops it. The single-player
// controller also chooses the first screens of a run: logos, the loading screen, the main menu.

#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"

#include <functional>
#include <list>
#include <memory>

namespace kovra::game::gui {

class ScreenSystem;

class SessionControllerBase {
public:
    SessionControllerBase(const SessionControllerBase&) = delete;
    SessionControllerBase& operator=(const SessionControllerBase&) = delete;
    virtual ~SessionControllerBase();

    // Called by the screen system on its first tick (or the first after the controller was set).
    virtual void start() {}

    // Keeps the screen and queues its push (or modal push) for the next tick.
    void push_screen(const std::shared_ptr<screens::Screen>& screen);
    void push_modal_screen(const std::shared_ptr<screens::Screen>& screen);
    // Null only for a controller made without one.
    [[nodiscard]] core::Session* session() const { return m_session; }
    [[nodiscard]] ScreenSystem* screen_system() const { return m_screen_system; }
    [[nodiscard]] core::Profiles* profiles() const { return m_profiles; }
    // Once a tick: update_hook, then every kept screen that has been popped is let go.
    void update(std::uint64_t tick_time);
    void clear_screens() { m_screens.clear(); }
    [[nodiscard]] const std::list<std::shared_ptr<screens::Screen>>& screens() const { return m_screens; }

protected:
    SessionControllerBase(ScreenSystem* screen_system, core::Profiles* profiles);
    virtual void update_hook(std::uint64_t tick_time) {}
    void set_session(core::Session* session) { m_session = session; }

private:
    ScreenSystem* m_screen_system;
    core::Profiles* m_profiles;
    core::Session* m_session = nullptr;
    std::list<std::shared_ptr<screens::Screen>> m_screens;
};

// The screens of a run that other parts of the game make: the application hands their makers
// over before the first tick.
struct FirstScreens {
    // Makes the logo screens and queues their push; they call done once when they end.
    std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system, std::function<void()> done)> logos;
    // Makes the main menu (pushed by the controller).
    std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system)> main_menu;
};

class SingleSessionController : public SessionControllerBase {
public:
    // The session is made over the profiles with the user's data folder, a registry of game
    // actions and an object data reader of its own.
    SingleSessionController(ScreenSystem* screen_system, core::Profiles* profiles);
    ~SingleSessionController() override;

    void set_first_screens(FirstScreens screens) { m_first = std::move(screens); }
    // The logo screens; straight to the loading screen when there are none.
    void start() override;
    // Pops the logos and pushes the loading screen ("menu/loading").
    void show_loading_screen();
    // Lets the logos go and pushes the main menu.
    void show_main_menu();

    [[nodiscard]] const std::shared_ptr<screens::Screen>& logo_screen() const { return m_logos; }

private:
    std::unique_ptr<core::Session> m_own_session;
    FirstScreens m_first;
    std::shared_ptr<screens::Screen> m_logos;
};

}  // namespace kovra::game::gui
