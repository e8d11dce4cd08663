#pragma once
// The transition a screen plays as it is pushed: while it runs the screen's own controls are
// hidden and a full-screen control draws the effect and swallows all input. Derive an effect
// and override on_start (take a picture, reset progress), step (one frame, true while running),
// on_draw and on_stop (release what on_start made); hand it out through the screen's
// push_screen_effect. The screen keeps only a plain pointer: the effect stays the deriving
// screen's to own.

#include "corvel/controls/control.h"

namespace kovra::corvel {

class BasicScreen;
class PushScreenEffectControl;

class PushScreenEffect {
public:
    explicit PushScreenEffect(BasicScreen* screen) : m_screen(screen) {}
    virtual ~PushScreenEffect() = default;
    PushScreenEffect(const PushScreenEffect&) = delete;
    PushScreenEffect& operator=(const PushScreenEffect&) = delete;

    virtual void on_stop() {}
    virtual void on_start() {}
    // One frame; the base ends at once.
    virtual bool step() { return false; }
    virtual void on_draw(Tulo::Graphics* g) {}

    [[nodiscard]] BasicScreen* screen() const { return m_screen; }
    [[nodiscard]] PushScreenEffectControl* control() const { return m_control; }
    void set_control(PushScreenEffectControl* control) { m_control = control; }
    [[nodiscard]] bool is_running() const { return m_running; }
    void set_running(bool running) { m_running = running; }

private:
    BasicScreen* m_screen;
    PushScreenEffectControl* m_control = nullptr;
    bool m_running = false;
};

// Shows a running effect over everything and captures every event, so that no control of any
// screen sees input meanwhile. The drawn flag lets the screen step the effect only after it was
// drawn.
class PushScreenEffectControl : public Control {
public:
    explicit PushScreenEffectControl(PushScreenEffect* effect = nullptr) : m_effect(effect) {}

    void set_effect(PushScreenEffect* effect)
    {
        m_effect = effect;
        m_drawn = false;
    }
    [[nodiscard]] PushScreenEffect* effect() const { return m_effect; }
    [[nodiscard]] bool was_drawn() const { return m_drawn; }
    void clear_drawn() { m_drawn = false; }

    [[nodiscard]] EventAccepted accepts(const events::Event&) override { return true; }
    [[nodiscard]] EventHandled handle(const events::Event&) override { return true; }
    void draw(Tulo::Graphics* g) override;

private:
    PushScreenEffect* m_effect;
    bool m_drawn = false;
};

}  // namespace kovra::corvel
