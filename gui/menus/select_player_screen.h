#pragma once
// The list of players: "/ok", Enter or a double click logs the selected player in and closes
// the list, "/new-player" asks for a new name (which closes the list as well), "/remove-player"
// asks before it removes the selected player. It acts on the session itself, without a result
// callback, and shows the profiles store afresh whenever it comes back on top.

#include "gui/session/game_basic_screen.h"
#include "core/core_fwd.h"

#include <memory>

namespace kovra::corvel {
class ImageTextPushButton;
class ListBox;
class PushScreenEffect;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class SelectPlayerScreen : public BasicModalScreen {
public:
    explicit SelectPlayerScreen(ScreenSystem* system);
    ~SelectPlayerScreen() override;

    // The base step, then the list is filled again.
    void on_activated() override;
    // The base step; "/ok" and "/remove-player" are on exactly while a line is selected.
    void on_calculate() override;
    void on_forward() override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    // Every profile's name in the store's order; the last player logged in is selected, else the
    // first line.
    void fill();
    // Closes the list and makes the profile at the index the current one; nothing for an index
    // that names no profile.
    void log_in(int index);
    void ask_new_player();
    void ask_remove_player();

    [[nodiscard]] corvel::ImageTextPushButton& ok_button() const { return *m_ok; }
    [[nodiscard]] corvel::ImageTextPushButton& new_player_button() const { return *m_new_player; }
    [[nodiscard]] corvel::ImageTextPushButton& remove_player_button() const { return *m_remove_player; }
    [[nodiscard]] corvel::ListBox& list() const { return *m_list; }

private:
    [[nodiscard]] core::Session* session() const;
    void on_new_player(const std::string& name);
    void remove_selected_player();

    std::unique_ptr<corvel::ImageTextPushButton> m_ok;
    std::unique_ptr<corvel::ImageTextPushButton> m_new_player;
    std::unique_ptr<corvel::ImageTextPushButton> m_remove_player;
    std::unique_ptr<corvel::ListBox> m_list;
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
};

}  // namespace kovra::game::gui
