#pragma once
// The mini-game "pipe": a board of square cells, each holding a pipe piece. The left button
// turns the piece under the mouse clockwise, the right button counter-clockwise; the game is
// complete when, for every need_connect pair, water from the source's ends reaches an end of
// the target's piece. Pieces the water reaches light up.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_base.h"
#include "minigames/pipe/pipe_flow.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::pipe {

class PipeElement;
struct PipeSettings;

class PipeConnection : public corvel::MiniGameBase {
public:
    // media: where the pieces' turns are heard.
    explicit PipeConnection(minigames::GameMedia media = minigames::GameMedia::skin(nullptr));
    ~PipeConnection() override;

    // Builds the board from PipeSettings (other settings are reported and build nothing);
    // pieces without a fixed situation start at random and the board is shuffled up to 10
    // times while it starts complete.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    [[nodiscard]] bool is_complete() override;

    // What the pieces ask of their owner. settings() is valid between create and clear.
    [[nodiscard]] const PipeSettings& settings() const;
    [[nodiscard]] const minigames::GameMedia& media() const;
    // The picture at the path, loaded once for the game's life (null when it does not load).
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    [[nodiscard]] PipeElement* element_under_mouse() const;
    // Whether water from any pair's source reaches the cell (through any opening).
    [[nodiscard]] bool is_supplied(math::Point2i cell) const;
    [[nodiscard]] bool is_reachable(math::Point2i source, math::Point2i target, TargetTest test) const;
    // The pieces by cell index (row by row).
    [[nodiscard]] const std::vector<std::shared_ptr<PipeElement>>& elements() const;

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_rbutton_down() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::pipe
