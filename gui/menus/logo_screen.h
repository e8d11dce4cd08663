#pragma once
// The first screen of a run: the publisher's logos and the developer's logo fade in and out one
// after another (a click or a key skips them), then the done callback hands over to the loading
// screen. A logo picture that is missing is left out. The system cursor is hidden while the
// logos show and shown again when the screen leaves the stack.

#include "corvel/shell/logo_fader_screen.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>

namespace kovra::game::gui {

class ScreenSystem;

class LogoScreen : public corvel::LogoFaderScreen {
public:
    static constexpr const char* kPublisherLogo = "data//logo//publisher";
    static constexpr const char* kPublisher2Logo = "data//logo//publisher2";
    static constexpr const char* kDeveloperLogo = "data//logo//developer";

    // done runs once, in the frame in which the screen, finished and on top, asks to leave; the
    // session controller's done pops it and pushes the loading screen.
    LogoScreen(ScreenSystem* system, std::function<void()> done);
    ~LogoScreen() override;

    // The fader's step, then the hand-over once the logos are over and this screen is on top.
    void on_calculate() override;
    void on_popped() override;

    [[nodiscard]] bool is_finished() const { return m_finished; }
    [[nodiscard]] bool is_done() const { return m_done_called; }

private:
    ScreenSystem* m_game_system;
    std::shared_ptr<Tulo::Image> m_publisher;
    std::shared_ptr<Tulo::Image> m_publisher2;
    std::shared_ptr<Tulo::Image> m_developer;
    std::function<void()> m_done;
    bool m_finished = false;
    bool m_done_called = false;
    bool m_cursor_hidden = false;
};

// Makes the logo screen and queues its push.
[[nodiscard]] std::shared_ptr<LogoScreen> create_logo_screen(ScreenSystem& system, std::function<void()> done);

}  // namespace kovra::game::gui
