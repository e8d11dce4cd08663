#pragma once
// The host's input: the mouse buttons reach the running game while it is not complete; Space
// pauses it under the pause box; the developer keys (with "debug/@cheating", except 'P') complete
// the game, switch the gears' and walk's editing modes and write their developer files. Events a
// control captured earlier are left alone, and this control never captures one.

#include "corvel/controls/control.h"

namespace kovra::game::gui {

class MiniGameScreen;

class MiniGameInputControl : public corvel::Control {
public:
    MiniGameInputControl(corvel::Control* parent, MiniGameScreen& screen);
    ~MiniGameInputControl() override;

    [[nodiscard]] corvel::EventAccepted accepts(const corvel::events::Event& event) override;
    [[nodiscard]] corvel::EventHandled handle(const corvel::events::Event& event) override;

private:
    // A key press with Shift, Ctrl and Alt as held (key-table bits), read in minigame_keys.h.
    void on_key(std::uint32_t key, unsigned held);

    MiniGameScreen& m_screen;
};

}  // namespace kovra::game::gui
