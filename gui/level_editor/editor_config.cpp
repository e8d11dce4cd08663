/*
 * Binds two settings to their keys and derives the grab radius, which never falls below 6: the
 * default 3 gives 6, while 10 gives 10.
 */
#include "gui/level_editor/editor_config.h"

#include <algorithm>

namespace kovra::game::gui::editor_config {

const corvel::ConfigValueReadOnly<float> place_radius("editor/@place_radius", 3.0f);
const corvel::ConfigValueReadOnly<std::string> levels_dir("levels/@dir", "data/logic/levels");

float grab_radius() { return std::max(place_radius.value(), 6.0f); }

}  // namespace kovra::game::gui::editor_config
