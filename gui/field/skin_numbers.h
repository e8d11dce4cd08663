#pragma once
// Numbers the field's figures need from a skin without a default of their own: a missing one is
// reported, naming it, and read as 0, so that one typo in the data turns off one figure instead
// of stopping the game.

#include "corvel/corvel_fwd.h"

#include <initializer_list>
#include <string>

namespace kovra::game::gui {

[[nodiscard]] float required_skin_float(corvel::Skin* skin, const std::string& path, const std::string& name);
[[nodiscard]] int required_skin_int(corvel::Skin* skin, const std::string& path, const std::string& name);
// Whether the skin has every one of the names under the path.
[[nodiscard]] bool skin_values_exist(corvel::Skin* skin, const std::string& path,
                                     std::initializer_list<const char*> names);

}  // namespace kovra::game::gui
