/*
 * Keeps a screen's flags in a private struct and turns changes of the enabled flag into hook
 * calls. Being on top is not stored but asked of the screen system each time.
 */
#include "corvel/screens/screen.h"

#include "corvel/screens/screens_screen_system.h"

namespace kovra::screens {

struct Screen::Impl {
    Screen* owner;
    ScreenSystem* system;
    bool enabled = false;
    bool modal = false;
};

Screen::Screen(ScreenSystem* system) : m(std::make_unique<Impl>(Impl{this, system}))
{
}

Screen::~Screen()
{
    // Also when not stacked yet: a queued push must not outlive the screen.
    if (m->system)
        m->system->forget_screen(this);
}

ScreenSystem* Screen::screen_system() const { return m->system; }
bool Screen::is_enabled() const { return m->enabled; }
bool Screen::is_modal() const { return m->modal; }
bool Screen::is_top() const { return m->system && m->system->top_screen() == this; }
void Screen::set_modal(bool modal) { m->modal = modal; }

void Screen::set_enabled(bool enabled)
{
    if (enabled == m->enabled)
        return;
    // The flag is stored before the hook runs, so a hook that calls is_enabled sees the new state.
    m->enabled = enabled;
    if (enabled)
        on_enabled();
    else
        on_disabled();
}

void Screen::disable()
{
    if (!m->enabled)
        return;
    m->enabled = false;
    on_disabled();
}

}  // namespace kovra::screens
