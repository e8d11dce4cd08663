#pragma once
// The box the mini-game host shows once its game is solved: a title and a text the host chooses
// and one button, "/continue". The button only calls the host back; the host pops the box and
// itself. The box answers no keys: Enter and Escape do nothing here.

#include "gui/menus/modal_box.h"
#include "corvel/corvel_fwd.h"

#include <functional>
#include <memory>

namespace kovra::game::gui {

class MiniGameCompleteScreen : public ModalBox {
public:
    static constexpr const char* skin_root = "menu/MiniGameCompleteScreen";

    MiniGameCompleteScreen(ScreenSystem* system, std::function<void()> on_continue);
    ~MiniGameCompleteScreen() override;

    void on_back() override {}
    void on_forward() override {}
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

private:
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
};

}  // namespace kovra::game::gui
