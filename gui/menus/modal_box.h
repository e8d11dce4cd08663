#pragma once
// The common part of the game's question and answer boxes: a ModalScreenWithText on a skin root
// (a key under "menu/") with its named push buttons, each built from root + key and bound to one
// handler. A derived box adds its buttons in its constructor and its result callback.

#include "gui/session/modal_screen_with_text.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::corvel {
class ImageTextPushButton;
}

namespace kovra::game::gui {

// The integer answer of a box's buttons; its values are fixed per box.
using ButtonId = int;

class ModalBox : public ModalScreenWithText {
public:
    ModalBox(ScreenSystem* system, const std::string& root);
    ~ModalBox() override;

    // The skin root the box was made on ("menu/confirm-close-game" ...).
    [[nodiscard]] const std::string& root() const { return screen_skin_path(); }
    // The button made from root + key ("/ok"), or null.
    [[nodiscard]] corvel::ImageTextPushButton* button(const std::string& key) const;
    // The keys of the buttons in the order they were made.
    [[nodiscard]] std::vector<std::string> button_keys() const;

protected:
    void add_button(const std::string& key, std::function<void()> on_activate);
    // Queues the pop of the top screen (this box, while it answers).
    void request_pop();

private:
    std::vector<std::pair<std::string, std::unique_ptr<corvel::ImageTextPushButton>>> m_buttons;
};

}  // namespace kovra::game::gui
