#pragma once
// The mini-game "puzzle": a picture cut into irregular pieces along the colour regions of a
// mask, scattered around the board; the player drags them with the left button, and a piece
// dropped near enough to its place snaps onto it for good. Complete when every piece lies on
// its place. The pieces are in piece.h, the cutting in piece_cutter.h.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_base.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::puzzle {

class Piece;
struct PuzzleSettings;

class Puzzle final : public corvel::MiniGameBase {
public:
    explicit Puzzle(minigames::GameMedia media = minigames::GameMedia::skin(nullptr));
    ~Puzzle() override;

    // Takes PuzzleSettings, loads the board, the picture and the mask, cuts the pieces and
    // scatters them around the board. Settings of another type or a picture that does not
    // load are reported; the game then is not ready, never completes and ignores the mouse.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* graphics) override;
    // Every piece settled (true also for a mask that gives no pieces).
    [[nodiscard]] bool is_complete() override;
    [[nodiscard]] bool ready() const;

    // What the pieces use.
    [[nodiscard]] const PuzzleSettings& settings() const;
    [[nodiscard]] math::Point2<int> image_pos() const;
    [[nodiscard]] math::Point2<int> mouse_position() const;
    // Moves each loose piece that lies, with its shadow, partly outside the area the shortest way
    // into it (the left and top edges win where the area is too small); the others stay put. The
    // host calls it after `create` with the part of its screen a player sees and reaches.
    void keep_loose_pieces_within(math::Rect2<int> area);
    // The topmost loose piece whose visible pixels are under the mouse; null when none.
    [[nodiscard]] std::shared_ptr<Piece> piece_under_mouse() const;
    void play_sound(const std::string& path) const;
    // In cut order (the drawing order within each pass).
    [[nodiscard]] const std::vector<std::shared_ptr<Piece>>& pieces() const;

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;

private:
    struct Impl;
    minigames::GameMedia m_media;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::puzzle
