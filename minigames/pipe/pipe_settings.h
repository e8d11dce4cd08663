#pragma once
// The pipe game's settings, read from the mini-games table under the game's id (the board) and
// under "pipe/elements" (the piece types and timings every pipe game of the file shares).

#include "minigames/common/mini_game_base.h"
#include "minigames/pipe/pipe_direction.h"
#include "base/base_fwd.h"

#include <string>
#include <utility>
#include <vector>

namespace kovra::pipe {

// One piece type: the pipes joining two sides and the ends (taps, outlets) where a pipe stops.
struct PipeElementSettings {
    std::string id;
    unsigned int rows_in_animations = 0;
    float animation_time = 0.0f;
    std::vector<std::pair<Direction, Direction>> connections;
    std::vector<Direction> ends;

    // Reads the type at path ("pipe/elements/element" N); a bad connection letter throws.
    void read(const corvel::XmlAttributesReader& reader, const std::string& path);
};

struct PipeCell {
    int element = 0;     // index into the piece types
    int situation = -1;  // the fixed rotation, -1 when the player turns the piece
};

struct PipeSettings : corvel::MiniGameSettingsBase {
    // Throws, naming the key, for a value that does not convert, a bad connection letter, a file
    // without piece types, a zero cell size or a board with no cell. A need_connect pair off the
    // board is dropped with a report.
    PipeSettings(const corvel::XmlAttributesReader& reader, const std::string& id, MousePosition mouse,
                 Action turn_notification);

    [[nodiscard]] int rows() const { return rows_cols.x(); }
    [[nodiscard]] int columns() const { return rows_cols.y(); }
    [[nodiscard]] int cell_index(math::Point2i cell) const { return cell.x() + cell.y() * columns(); }
    // Negative coordinates are off the board (compared as unsigned).
    [[nodiscard]] bool contains(math::Point2i cell) const
    {
        return static_cast<unsigned>(cell.x()) < static_cast<unsigned>(columns()) &&
               static_cast<unsigned>(cell.y()) < static_cast<unsigned>(rows());
    }
    [[nodiscard]] bool is_target(math::Point2i cell) const;

    math::Point2i pos;
    math::Point2i rows_cols;  // x rows, y columns
    std::string cells_images_dir;
    math::Point2i element_size;
    std::vector<std::pair<math::Point2i, math::Point2i>> need_connect;  // (source, target) cells
    std::vector<PipeElementSettings> elements;
    std::vector<PipeCell> cells;
    Action turn_notification;
    float time_up = 0.0f;
    float time_down = 0.0f;
    float time_activation = 0.0f;
};

}  // namespace kovra::pipe
