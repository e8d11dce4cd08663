#pragma once
// The pause box: any click or Space closes it, but only while it is the top screen (an options
// box opened over it keeps it). The close is carried out at the box's next step: it pops itself
// and then calls the owner back, which resumes the game. Every pause builds a new box. While it
// is shown and on top, the main loop sleeps between passes.

#include "gui/menus/modal_box.h"

#include <functional>
#include <memory>

namespace kovra::game::gui {

class DummyAnyKeyScreenControl;

class GamePauseScreen : public ModalBox {
public:
    explicit GamePauseScreen(ScreenSystem* system);
    ~GamePauseScreen() override;

    void set_callback(std::function<void()> callback) { m_callback = std::move(callback); }

    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;
    void on_push_effect_finished() override;
    // Escape does not close it: a pop without the callback would leave the game paused.
    void on_back() override {}

private:
    [[nodiscard]] bool is_top() const;

    std::unique_ptr<DummyAnyKeyScreenControl> m_any_key;
    bool m_close_requested = false;
    std::function<void()> m_callback;
};

}  // namespace kovra::game::gui
