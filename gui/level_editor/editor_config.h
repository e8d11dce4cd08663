#pragma once
// The configuration values the level editor reads, each bound to its key with its default.

#include "base/config/config_value.h"

#include <string>

namespace kovra::game::gui::editor_config {

extern const corvel::ConfigValueReadOnly<float> place_radius;  // "editor/@place_radius"
extern const corvel::ConfigValueReadOnly<std::string> levels_dir;  // "levels/@dir"

// The radius within which a place's point is grabbed or picked: the larger of the place
// radius and 6.
[[nodiscard]] float grab_radius();

}  // namespace kovra::game::gui::editor_config
