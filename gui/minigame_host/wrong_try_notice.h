#pragma once
// The host's answer to a try that is not the solution (a wrong code on the lock, the water turned
// on while the pipe is still open): a short sound and a line of text under the game for a few
// seconds, fading out. The line and its place are the skin's, per host: the text at
// "menu/MiniGames/wrong_try/" + the game's type, at the host's skin path + "/wrong_try".

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <string>

namespace kovra::game::gui {

class WrongTryNotice {
public:
    // For the host at skin_path running a game of the type; a host whose skin names no place
    // for the line gives only the sound.
    WrongTryNotice(const std::string& skin_path, const std::string& type);

    // The sound through the levels (none with null), and the line shown anew.
    void show(Tulo::AppSoundLevels* sound_levels);
    void update(float dt);
    // The line centred on its place, its opacity falling over the last second.
    void draw(Tulo::Graphics* g) const;

    [[nodiscard]] bool is_shown() const { return m_time_left > 0.0f; }

private:
    std::u16string m_text;
    math::Point2i m_position;
    bool m_has_place = false;
    float m_show_time = 0.0f;
    float m_time_left = 0.0f;
};

}  // namespace kovra::game::gui
