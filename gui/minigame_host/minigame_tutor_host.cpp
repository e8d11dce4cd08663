#include "gui/minigame_host/minigame_tutor_host.h"

#include "gui/minigame_host/minigame_screen.h"

#include "minigames/common/mini_game_base.h"
#include "minigames/radio/radio.h"

namespace kovra::game::gui {

BasicScreen& MiniGameTutorHost::host_screen() { return m_screen; }

TutorMiniGame* MiniGameTutorHost::mini_game() { return m_screen.mini_game() ? this : nullptr; }

std::string MiniGameTutorHost::mini_game_type() const { return m_screen.type(); }

// mini_game() hands this face out only while the game exists.
float MiniGameTutorHost::play_time() const { return m_screen.mini_game()->play_time(); }
void MiniGameTutorHost::pause() { m_screen.mini_game()->pause(); }
void MiniGameTutorHost::resume() { m_screen.mini_game()->resume(); }
bool MiniGameTutorHost::left_button_held() const { return m_screen.mini_game()->is_lbutton_held(); }
bool MiniGameTutorHost::right_button_held() const { return m_screen.mini_game()->is_rbutton_held(); }

bool MiniGameTutorHost::radio_state(int& state) const
{
    const auto* radio = dynamic_cast<const kovra::radio::Radio*>(m_screen.mini_game());
    if (!radio)
        return false;
    state = radio->state();
    return true;
}

}  // namespace kovra::game::gui
