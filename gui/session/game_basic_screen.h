#pragma once
// The bases of the game's screens. BasicScreen adds to the shell's screen a music playlist that
// starts when the screen becomes the top screen (nothing is stopped without one: the music of
// the screen below goes on) and the "popped" mark by which the session controller lets the
// screen go after it left the stack. BasicModalScreen is the base of the modal boxes.

#include "corvel/screens/corvel_basic_screen.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class ScreenSystem;
class SessionControllerBase;

class BasicScreen : public corvel::BasicScreen {
public:
    // The playlist is the common skin's "playlist" at the skin path, played in random order when
    // its "playlist_random" there says "true".
    BasicScreen(ScreenSystem* system, const std::string& skin_path);
    ~BasicScreen() override;

    // Starts the playlist, when there is one, through the application.
    void on_activated() override;
    void on_popped() override;
    // Queues a pop of the top screen (the screens that leave with Escape).
    void on_back() override;

    [[nodiscard]] const std::string& playlist() const { return m_playlist; }
    // A different name is stored and played at once.
    void set_playlist(const std::string& playlist);
    void set_playlist_random(bool random) { m_playlist_random = random; }
    [[nodiscard]] bool is_popped() const { return m_popped; }

    // The game's screen system the screen was made for.
    [[nodiscard]] ScreenSystem* screen_system() const;
    // Null when the system has no controller.
    [[nodiscard]] SessionControllerBase* session_controller() const;

private:
    std::string m_playlist;
    bool m_playlist_random = false;
    bool m_popped = false;
};

class BasicModalScreen : public BasicScreen {
public:
    BasicModalScreen(ScreenSystem* system, const std::string& skin_path) : BasicScreen(system, skin_path) {}
};

}  // namespace kovra::game::gui
