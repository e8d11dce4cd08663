#pragma once
// The carving game's settings, read from the mini-games table under the game's id, and what the
// host gives it besides: its screen (is it on top?) and the system cursor's query and command.

#include "minigames/common/mini_game_base.h"
#include "base/base_fwd.h"
#include "corvel/corvel_fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::carving {

struct CarvingSettings : corvel::MiniGameSettingsBase {
    using CursorShown = std::function<bool()>;
    using ShowCursor = std::function<void(bool)>;

    // host_screen may be null (a game run without a host counts as on top). Throws, naming the
    // key, for a tolerance that does not convert.
    CarvingSettings(const corvel::XmlAttributesReader& reader, const std::string& id, screens::Screen* host_screen,
                    MousePosition mouse, CursorShown cursor_shown, ShowCursor show_cursor);

    [[nodiscard]] bool is_host_on_top() const;
    [[nodiscard]] bool is_system_cursor_shown() const { return cursor_shown ? cursor_shown() : true; }
    void show_system_cursor(bool show) const
    {
        if (show_cursor)
            show_cursor(show);
    }
    // graphics_dir + "/Instrument_" + n: the folder of instrument n's pictures.
    [[nodiscard]] std::string instrument_dir(std::size_t n) const;

    screens::Screen* host_screen = nullptr;
    CursorShown cursor_shown;
    ShowCursor show_cursor;
    std::string graphics_dir;
    std::string layer_upper_relative_path;
    std::string layer_lower_relative_path;
    math::Point2i layers_pos;
    math::Point2i original_pos;
    std::vector<math::Point2i> instruments;  // the cursor picture's hot spot of each instrument
    float error_dist_max = 0.0f;
};

}  // namespace kovra::carving
