#include "gui/minigame_host/minigame_tutor_host.h"

#include "gui/minigame_host/minigame_screen.h"

#include "minigames/common/mini_game_base.h"
#include "minigames/radio/radio.h"

namespace kovra::game::gui {

BasicScreen& MiniGameTutorHost::host_screen() { return m_screen; }

TutorMiniGame* MiniGameTutorHost::mini_game() { return m_screen.mini_game() ? this : nullptr; }

std::string MiniGameTutorHost::mini_game_type() const { return m_screen.type(); }

// A lesson may hold this face past the game's life (an earlier host's tutor still hears the
// game actions of the next game as it is made): without a game there is nothing to ask.
float MiniGameTutorHost::play_time() const
{
    const corvel::MiniGameBase* game = m_screen.mini_game();
    return game ? game->play_time() : 0.0f;
}
void MiniGameTutorHost::pause()
{
    if (corvel::MiniGameBase* game = m_screen.mini_game())
        game->pause();
}
void MiniGameTutorHost::resume()
{
    if (corvel::MiniGameBase* game = m_screen.mini_game())
        game->resume();
}
bool MiniGameTutorHost::left_button_held() const
{
    const corvel::MiniGameBase* game = m_screen.mini_game();
    return game && game->is_lbutton_held();
}
bool MiniGameTutorHost::right_button_held() const
{
    const corvel::MiniGameBase* game = m_screen.mini_game();
    return game && game->is_rbutton_held();
}

bool MiniGameTutorHost::radio_state(int& state) const
{
    const auto* radio = dynamic_cast<const kovra::radio::Radio*>(m_screen.mini_game());
    if (!radio)
        return false;
    state = radio->state();
    return true;
}

}  // namespace kovra::game::gui
