#pragma once
// The mini-game "pipe_move": a pipe picture cut into elements that the player drags back into
// place; welded elements join the fixed begin and end pieces, and the host's water test
// completes the game when no open connection leaks. The rules live in the board.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_base.h"

#include <memory>

namespace kovra::pipe_move {

class PipeBoard;

class PipeMove final : public corvel::MiniGameBase {
public:
    // media: where the board's sounds are heard.
    explicit PipeMove(minigames::GameMedia media = minigames::GameMedia::skin(nullptr));
    ~PipeMove() override;

    // Settings of another type are reported and leave the game empty and harmless.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* graphics) override;
    [[nodiscard]] bool is_complete() override;

    // The host's water test button.
    void set_water_running(bool on);
    [[nodiscard]] bool is_water_running() const;
    // Null before create.
    [[nodiscard]] PipeBoard* board() const { return m.get(); }

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;

private:
    minigames::GameMedia m_media;
    std::unique_ptr<PipeBoard> m;
};

}  // namespace kovra::pipe_move
