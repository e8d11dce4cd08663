#pragma once
// The host screen as the tutor sees it: the screen the lessons are shown over, the hosted game's
// clock, pause and held buttons, and the radio's state for the radio lesson.

#include "gui/tutor/tutor.h"

#include <string>

namespace kovra::game::gui {

class MiniGameScreen;

class MiniGameTutorHost final : public TutorMiniGameHost, private TutorMiniGame {
public:
    explicit MiniGameTutorHost(MiniGameScreen& screen) : m_screen(screen) {}

    [[nodiscard]] BasicScreen& host_screen() override;
    // Null while the host holds no game.
    [[nodiscard]] TutorMiniGame* mini_game() override;
    [[nodiscard]] std::string mini_game_type() const override;

private:
    [[nodiscard]] float play_time() const override;
    void pause() override;
    void resume() override;
    [[nodiscard]] bool left_button_held() const override;
    [[nodiscard]] bool right_button_held() const override;
    [[nodiscard]] bool radio_state(int& state) const override;

    MiniGameScreen& m_screen;
};

}  // namespace kovra::game::gui
