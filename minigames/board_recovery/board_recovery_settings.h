#pragma once
// The settings of a "board_recovery" game: where its pictures lie, the picture family of the
// line ends, the tracing brush's width and the lines with their two ends and indicator.

#include "minigames/common/mini_game_base.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::board_recovery {

struct BoardRecoverySettings : corvel::MiniGameSettingsBase {
    struct Line {
        math::Point2<int> end_positions[2];  // top-left corners of the end pictures
        math::Point2<int> indicator_pos;     // top-left corner of the indicator picture
    };

    // Lines are read from "/lines/line0" upward and end at the first one without both end
    // positions. A brush size that is not positive is reported and taken as 1 pixel (the
    // brush profile divides by it).
    BoardRecoverySettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                          MousePosition mouse);

    std::string graphics_dir;
    std::string end_graphics_source;  // path prefix of the end pictures
    std::vector<Line> lines;
    float brush_size = 0.0f;          // diameter, pixels

    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
    [[nodiscard]] std::string line_path(int i) const;
    [[nodiscard]] std::string indicator_on_path(int i) const;
    [[nodiscard]] std::string indicator_off_path(int i) const;
    // suffix: "-normal", "-selected", "-active" or "-complete".
    [[nodiscard]] std::string end_path(const char* suffix) const { return end_graphics_source + suffix; }
};

}  // namespace kovra::board_recovery
