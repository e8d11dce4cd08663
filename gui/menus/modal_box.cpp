/*
 * Keeps a box's buttons as pairs of key and owned button in a vector, so lookup is a linear search
 * and the keys come back in the order they were added.
 */
#include "gui/menus/modal_box.h"

#include "gui/session/game_screen_system.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"

namespace kovra::game::gui {

ModalBox::ModalBox(ScreenSystem* system, const std::string& root) : ModalScreenWithText(system, root) {}

ModalBox::~ModalBox() = default;

// The box keeps ownership of the button. If a key was added twice, the first one is found.
corvel::ImageTextPushButton* ModalBox::button(const std::string& key) const
{
    for (const auto& [name, button] : m_buttons)
        if (name == key)
            return button.get();
    return nullptr;
}

std::vector<std::string> ModalBox::button_keys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_buttons)
        keys.push_back(entry.first);
    return keys;
}

void ModalBox::add_button(const std::string& key, std::function<void()> on_activate)
{
    auto button = std::make_unique<corvel::ImageTextPushButton>(&control(), root() + key);
    button->set_on_activate(std::move(on_activate));
    m_buttons.emplace_back(key, std::move(button));
}

// Without a screen system the request is dropped.
void ModalBox::request_pop()
{
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_screen();
}

}  // namespace kovra::game::gui
