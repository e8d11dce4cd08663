#pragma once
// What a quorbix game reads from the settings table: the board, the run length, the line motion
// and the element kinds with their five animated states.

#include "minigames/common/mini_game_base.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <array>
#include <string>
#include <vector>

namespace kovra::quorbix {

enum QuorbixElementState : unsigned {
    normal0 = 0,
    normal1 = 1,
    active = 2,
    disappear = 3,
    hint = 4,
};
inline constexpr unsigned quorbix_state_count = 5;
// The state names used in keys and image file names.
[[nodiscard]] const char* state_name(unsigned state);

struct QuorbixStateParams {
    unsigned rows_in_animation = 0;
    float animation_time = 0.0f;
};

struct QuorbixElementParams {
    std::string id;
    std::array<QuorbixStateParams, quorbix_state_count> states{};

    // key is the settings prefix + "/element" + N. False, with nothing more read, when the
    // kind's "/@id" is empty (the end of the list).
    bool read(const corvel::XmlAttributesReader& reader, const std::string& key);
};

struct QuorbixSettings : corvel::MiniGameSettingsBase {
    // Reads prefix + key for every value; a text that does not convert throws the converter's
    // error. `on_consumed` is called once each time elements are consumed.
    QuorbixSettings(const corvel::XmlAttributesReader& reader, const std::string& prefix, MousePosition mouse,
                    Action on_consumed);

    // Empty when the values make a playable board, else the offending key and why.
    [[nodiscard]] std::string problem() const;

    [[nodiscard]] int rows() const { return rows_cols.x(); }
    [[nodiscard]] int columns() const { return rows_cols.y(); }

    std::string prefix;
    std::string cells_images_dir;
    unsigned num_consume_for_complete = 0;
    math::Point2<int> board_pos;
    math::Point2<int> rows_cols;  // (rows, columns)
    unsigned consume_num = 0;
    unsigned dist_start = 0;
    unsigned dist_finish = 0;
    float line_initial_speed = 0.0f;
    float line_acceleration = 0.0f;
    float line_speed_max = 0.0f;
    float line_back_accel_path = 0.0f;
    math::Point2<float> normal1_interval;  // (min, max) seconds
    std::vector<QuorbixElementParams> element_kinds;
    Action consumed_callback;
};

// Seconds without consumption before a hint is shown ("quorbix/@time_for_hint", 30).
[[nodiscard]] float time_for_hint();

}  // namespace kovra::quorbix
