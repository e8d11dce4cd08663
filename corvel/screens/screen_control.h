#pragma once
// The root control of a screen: its background (a skin image or an a3d animation), the screen's
// own picture over it, and the input its children leave. A modal or top screen's root captures
// every event that reaches it; only when no child captured the event does it call the screen's
// on_select_press, on_forward (Enter) or on_back (Escape). While the screen is covered and an
// inactive-screen drawer shows it, the root draws nothing of its own.

#include "corvel/controls/control.h"
#include "corvel/controls/screen_root.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

namespace a3d {
class AnimationRender;
}

class BasicScreen;
class InactiveScreenDrawer;

class ScreenControl : public Control, public ScreenRoot {
public:
    // Position and size from the skin path, then the background the skins name for it.
    ScreenControl(const std::string& skin_path, BasicScreen* screen);
    ~ScreenControl() override;

    [[nodiscard]] BasicScreen* screen() const { return m_screen; }
    // Not owned: a skin cache's image or the one this control keeps.
    [[nodiscard]] Tulo::Image* background_image() const { return m_background; }
    void set_background_image(Tulo::Image* image);
    [[nodiscard]] a3d::AnimationRender& background_player() { return *m_player; }
    // True: centred on the layout screen.
    void set_modal(bool modal);
    [[nodiscard]] bool is_modal() const { return m_modal; }
    void disable_inactive_drawing();
    [[nodiscard]] InactiveScreenDrawer* inactive_drawer() const { return m_drawer.get(); }

    // While one lives, the root draws its background even when a drawer stands in for it, so
    // that a picture of the screen is whole.
    class CaptureScope {
    public:
        explicit CaptureScope(ScreenControl& control) : m_control(control), m_was(control.m_capturing)
        {
            control.m_capturing = true;
        }
        ~CaptureScope() { m_control.m_capturing = m_was; }
        CaptureScope(const CaptureScope&) = delete;
        CaptureScope& operator=(const CaptureScope&) = delete;

    private:
        ScreenControl& m_control;
        bool m_was;
    };

    [[nodiscard]] bool is_top_screen() const override;
    [[nodiscard]] EventAccepted accepts(const events::Event& event) override { return true; }
    [[nodiscard]] EventHandled handle(const events::Event& event) override;
    void update(float seconds) override;
    void draw(Tulo::Graphics* g) override;
    // An opaque background of the control's size, or a screen picture that is opaque.
    [[nodiscard]] bool draws_opaquely() override;

private:
    void choose_background();
    [[nodiscard]] bool drawer_stands_in() const;

    BasicScreen* m_screen;
    Tulo::Image* m_background = nullptr;
    std::unique_ptr<a3d::AnimationRender> m_player;
    std::shared_ptr<Tulo::Image> m_kept_image;
    bool m_modal = false;
    std::shared_ptr<InactiveScreenDrawer> m_drawer;
    bool m_inactive_drawing = true;
    bool m_capturing = false;
};

}  // namespace kovra::corvel
