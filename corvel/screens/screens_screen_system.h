#pragma once
// The stack of shown screens, bottom to top. Changes are only queued when requested and carried
// out at the start of the next tick, before any screen runs, so that no screen changes the
// stack while its own code runs. The stack does not own its screens. A derived system binds the
// stack to the widget tree through the hooks.

#include <cstdint>
#include <memory>

namespace kovra::screens {

class Screen;

class ScreenSystem {
public:
    enum Command : std::uint32_t {
        push_screen_command = 0,
        push_modal_screen_command = 1,
        unused_command = 2,
        pop_screen_command = 3,
        pop_screen_to_command = 4,
        pop_all_command = 5,
        // Pops the named screen when it is the top one as the command runs; otherwise nothing.
        pop_screen_if_top_command = 6,
    };

    ScreenSystem();
    // Touches no screen.
    virtual ~ScreenSystem();
    ScreenSystem(const ScreenSystem&) = delete;
    ScreenSystem& operator=(const ScreenSystem&) = delete;

    virtual void on_push_requested(Screen* screen) {}
    virtual void on_push_modal_requested(Screen* screen) {}
    virtual void on_pop_requested() {}
    virtual void on_screen_pushed(Screen* screen) {}
    virtual void on_modal_screen_pushed(Screen* screen) {}
    // The screen to pop is still the top entry.
    virtual void on_screen_popping() {}
    // After the commands ran, before the screens calculate.
    virtual void on_calculating() {}

    // The only ways in which the program changes the stack: each queues a command.
    void request_push_screen(Screen* screen);
    void request_push_modal_screen(Screen* screen);
    void request_pop_screen();
    // For a screen that leaves by itself: a pop that takes this screen only. Commands queued
    // before it still run first, so when they leave another screen on top (one pushed in the
    // same tick), nothing is popped and the screen stays under it.
    void request_pop_of_screen(Screen* screen);
    // Queues a command as it stands (pop to a screen, pop all); no hooks are called.
    void queue_command(Command code, Screen* screen);

    // Carries out the queue until it stays empty, then runs one step of every enabled screen
    // from the bottom up.
    void tick();

    // The last entry (may be null); null when the stack is empty.
    [[nodiscard]] Screen* top_screen() const;
    [[nodiscard]] bool contains(const Screen* screen) const;
    // Null entries count as entries.
    [[nodiscard]] bool is_empty() const;
    [[nodiscard]] bool has_pending_commands() const;
    // From the first request after a tick until the next tick.
    [[nodiscard]] bool is_changing() const { return m_is_changing; }
    // Tells the log that the screen shows its controls and takes input (its push effect, which
    // swallows every key and click, is over): a log tells when a box became usable.
    static void log_shown(const Screen& screen);
    // Called by a screen's destructor: its entry becomes null, a pop is queued when it was the
    // enabled top and no pop is queued, and its queued pushes are dropped.
    void forget_screen(Screen* screen);

private:
    // Queues the command and tells the top screen that a change was asked for.
    void queue_request(Command code, Screen* screen);

    struct Impl;
    std::unique_ptr<Impl> m;
    bool m_is_changing = false;
};

}  // namespace kovra::screens
