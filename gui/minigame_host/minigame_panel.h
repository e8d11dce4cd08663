#pragma once
// The buttons the host shows around a game whose type names a panel (the radio's knobs, its
// submit button and transmitter switch), each at the host's skin path + "/" + its name. A knob
// acts on the game once per click; a button that follows its held state tells the game each
// change of it (pressed: down, let go: up), so the transmitter switch works as a telegraph key.
// For the radio the panel also follows the game: the knobs go once the wave matched, the switch
// shows for transmitting; the submit button stays hidden.

#include "minigames/common/mini_game_types.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
class BasicButton;
class Control;
class ImageTextPushButton;
class MiniGameBase;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class MiniGamePanel {
public:
    MiniGamePanel(corvel::Control& parent, const std::string& skin_path, corvel::MiniGameBase& game,
                  const std::vector<minigames::MiniGamePanelButton>& buttons);
    ~MiniGamePanel();

    // Once a frame: a held button's change no input made reaches the game; the radio's buttons
    // follow it.
    void update();
    // After the game: while the radio's wave is matched, the knobs cross-fade into the
    // transmitter switch as the radio raises its fade value.
    void draw(Tulo::Graphics& g) const;

    [[nodiscard]] corvel::BasicButton* button(const std::string& name) const;
    // Called when the radio's key is let go on a sign that is not the letter's next one.
    void set_on_wrong_key(std::function<void()> callback) { m_on_wrong_key = std::move(callback); }

private:
    struct Entry {
        minigames::MiniGamePanelButton binding;
        std::unique_ptr<corvel::ImageTextPushButton> button;
        bool pressed = false;
    };
    void follow_radio();
    // The game hears a held button's new state once.
    void follow_held_state(Entry& entry, bool pressed);

    corvel::MiniGameBase& m_game;
    std::vector<Entry> m_entries;
    std::function<void()> m_on_wrong_key;
};

}  // namespace kovra::game::gui
