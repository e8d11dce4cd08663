#pragma once
// The level editor's clipboard of one drawing block: filled by the copy key, pasted over the
// selected place's first block. Program-wide, empty at start, kept when the editor goes.

#include "logic/logic_fwd.h"

#include <memory>

namespace kovra::game::gui {

[[nodiscard]] std::shared_ptr<logic::PositionDrawingParams>& drawing_params_clipboard();

}  // namespace kovra::game::gui
