#pragma once
// Everything one game of "puzzle_rotation" is made of, read once from its element of the
// mini-game settings table: where its pictures lie, the board's place, grid and cell size, and
// the timing of a tile's lift, turn and settle.

#include "minigames/common/mini_game_base.h"
#include "base/math/movement.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::puzzle_rotation {

struct PuzzleRotationSettings : corvel::MiniGameSettingsBase {
    // The grid and cell pairs are read as whole numbers, the times as floats (0 when absent);
    // missing turn parameters are reported and read as 0. A value the game cannot play with
    // throws an error that names the key: a grid without rows or columns or of more than
    // max_side of either, a cell under one pixel (the hit test divides by it), a lift or settle
    // time that is not positive (the lift divides by it).
    PuzzleRotationSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                           MousePosition mouse);

    static constexpr int max_side = 64;

    std::string graphics_dir;
    math::Point2<int> board_pos;        // top-left of the board on the screen
    math::Point2<int> board_rows_cols;  // x rows, y columns
    math::Point2<int> cell_size;        // x width, y height, pixels
    float time_up = 0.0f;               // seconds of the lift
    float time_down = 0.0f;             // seconds of the settle
    game::lib::MovementParams rotation; // radians per second (squared)

    [[nodiscard]] int rows() const { return board_rows_cols.x(); }
    [[nodiscard]] int columns() const { return board_rows_cols.y(); }
    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
    // suffix: "_down", "_down_active" or "_up".
    [[nodiscard]] std::string element_path(int column, int row, const char* suffix) const;
};

}  // namespace kovra::puzzle_rotation
