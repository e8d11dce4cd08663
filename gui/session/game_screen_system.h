#pragma once
// The game's screen system: the shell's screen stack plus what the game needs on every tick. It
// owns the session controller and starts it on the first tick, lets it drop the screens that
// have left the stack, feeds the game's cursor manager with the pointer position and hides the
// system cursor while the game draws its own over the window. It also carries whether the
// application is active, for the play screens.

#include "corvel/screens/corvel_screen_system.h"
#include "core/core_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <memory>

namespace kovra::game::gui {

class GameApplication;
class SessionControllerBase;

class ScreenSystem : public corvel::ScreenSystem {
public:
    // Finds or creates the session controller (the single-player one) and installs it. None is
    // owned; the application may be null (tests): then there is no tick time, no window and no
    // system cursor.
    ScreenSystem(Tulo::WidgetManager* widget_root, corvel::ResourceManager* resources, core::Profiles* profiles,
                 GameApplication* application);
    // Empties the controller's screen list, then releases it.
    ~ScreenSystem() override;

    // Releases the previous controller; the new one is started on the next tick.
    void set_session_controller(std::shared_ptr<SessionControllerBase> controller);
    [[nodiscard]] const std::shared_ptr<SessionControllerBase>& session_controller() const;
    [[nodiscard]] CursorManager& cursor_manager() const;
    [[nodiscard]] GameApplication* application() const;
    [[nodiscard]] core::Profiles* profiles() const;
    // Milliseconds of the current application tick; 0 without an application.
    [[nodiscard]] std::uint64_t tick_time() const;
    // Where the shell's input last saw the pointer.
    [[nodiscard]] math::Point2i cursor_position() const;

    // Set by the first tick that started a controller; never cleared.
    [[nodiscard]] bool has_started() const;
    [[nodiscard]] bool is_app_active() const;
    void set_inactive();
    void clear_inactive();
    // Whether the system cursor is shown, as the last show or hide left it.
    [[nodiscard]] bool is_system_cursor_shown() const;

    // Starts a pending controller, lets it prune its screens, moves the custom cursor and shows
    // or hides the system cursor.
    void on_calculating() override;

private:
    void update_system_cursor();

    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::game::gui
