#pragma once
// The program's screen stack until the game's own screen system exists: each pushed screen's
// root control joins the widget tree (and leaves it when popped), and the window input the shell's
// clock hands over reaches the top screen's controls as key presses and select presses, children
// before parents. While a screen change is queued the input is not dispatched.

#include "corvel/screens/screen_system.h"
#include "corvel/shell/app.h"

#include <map>

namespace Tulo {
class WidgetManager;
}

namespace kovra::corvel {
class Control;
}

namespace kovra::game {

class ShellDemoScreens : public screens::ScreenSystem, public corvel::WindowMessageTarget {
public:
    explicit ShellDemoScreens(Tulo::WidgetManager& widgets) : m_widgets(widgets) {}
    ~ShellDemoScreens() override;

    // Takes every stacked screen's root out of the widget tree and forgets it.
    void detach_all();

    // Queues the push; the root joins the widget tree when the push is carried out.
    void push(screens::Screen* screen, corvel::Control* root);
    void on_screen_pushed(screens::Screen* screen) override;
    void on_screen_popping() override;
    void on_window_message(std::uint32_t message, std::uint32_t wparam, std::uint32_t lparam) override;

    // Messages dispatched to a control (for tests and the log).
    [[nodiscard]] int dispatched_count() const { return m_dispatched; }

private:
    Tulo::WidgetManager& m_widgets;
    std::map<screens::Screen*, corvel::Control*> m_roots;
    int m_dispatched = 0;
};

}  // namespace kovra::game
