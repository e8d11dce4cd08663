#pragma once
// The screen every screen of the game derives from: an element of the screen stack with a tree
// of controls under one root control (put into the widget root while the screen is stacked),
// a background, the shade under a modal screen and the push effect played as it is pushed.
// Derive and override the hooks: on_back (Escape), on_forward (Enter), on_select_press (a left
// press no control took), on_screen_control_draw (the screen's own picture over the
// background), push_screen_effect (the transition to play) and the stack's hooks. A derived
// screen that overrides on_enabled, on_disabled, on_activated or on_calculate calls the base.

#include "corvel/screens/screen.h"

#include "base/math/dimensions2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class AppHost;
class PushScreenEffect;
class PushScreenEffectControl;
class ScreenControl;
class ScreenSystem;
class StaticFillRect;

class BasicScreen : public screens::Screen {
public:
    // Loads the resource group named by a non-empty skin path (fatal when it cannot), makes the
    // root control from the path, the hidden shade (darker the fewer modal screens are stacked)
    // and the effect control.
    BasicScreen(ScreenSystem* system, const std::string& skin_path);
    // Takes its widgets out of the widget root and unloads its resource group.
    ~BasicScreen() override;

    void on_enabled() override;
    void on_disabled() override;
    void on_activated() override;
    void on_calculate() override;

    virtual void attach_modal_shade();
    virtual void start_push_effect();
    virtual void detach_modal_shade();
    // Last, as the screen leaves the stack.
    virtual void on_popped() {}
    virtual void on_back() {}
    virtual void on_forward() {}
    virtual void on_select_press() {}
    virtual void on_screen_control_draw(Tulo::Graphics* g) {}
    // True when on_screen_control_draw's picture puts an opaque pixel on every pixel of the root
    // control, whatever was drawn before it.
    [[nodiscard]] virtual bool draws_opaque_picture() { return false; }
    // Relative to the root control.
    virtual void on_mouse_move(int x, int y) {}
    // The effect to play when pushed, owned by the derived screen; null: none.
    [[nodiscard]] virtual PushScreenEffect* push_screen_effect() { return nullptr; }
    // The effect ended by itself (not when the screen was disabled meanwhile).
    virtual void on_push_effect_finished() {}

    // Never null while the screen lives.
    [[nodiscard]] ScreenControl& control() const;
    [[nodiscard]] ScreenSystem* screen_system() const { return m_system; }
    // The application the screen runs in; null without one.
    [[nodiscard]] AppHost* app_host() const;
    // Where the screen's sounds play: its application's levels; null without one (no sound).
    [[nodiscard]] Tulo::AppSoundLevels* sound_levels() const;
    [[nodiscard]] const std::string& skin_path() const { return m_skin_path; }
    [[nodiscard]] math::Dimensions2i dimensions() const;

    // f in [0, 1]: the shade's alpha byte becomes f x 255 rounded.
    void set_shade_alpha(float f);
    void set_shade_alpha_byte(int alpha);
    [[nodiscard]] float shade_alpha() const { return m_shade_alpha; }
    // The root control and, on a modal screen, the shade.
    void set_control_visible(bool visible);
    void hide_control() { set_control_visible(false); }

    [[nodiscard]] StaticFillRect& modal_shade() const { return *m_shade; }
    [[nodiscard]] PushScreenEffectControl& push_effect_control() const { return *m_effect_control; }
    [[nodiscard]] PushScreenEffect* running_push_effect() const { return m_effect; }

private:
    // Ends the running effect; the screen's on_push_effect_finished only when it ended by itself.
    void end_push_effect(bool finished);

    ScreenSystem* m_system;
    std::string m_skin_path;
    std::unique_ptr<StaticFillRect> m_shade;
    std::unique_ptr<ScreenControl> m_root;
    float m_shade_alpha = 0.0f;
    PushScreenEffect* m_effect = nullptr;
    std::unique_ptr<PushScreenEffectControl> m_effect_control;
};

}  // namespace kovra::corvel
