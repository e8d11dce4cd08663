#pragma once
// The brush effect behind the replays of the in-game interface (an element brushed away).

#include "gui/interface/disappearance_by_brush.h"

#include <memory>

namespace kovra::game::gui {

// A replay over a new BrushEffect. A track file that cannot be read is reported with its name
// and leaves the track empty, so the replay ends at once.
[[nodiscard]] std::unique_ptr<BrushReplay> make_brush_effect_replay();

}  // namespace kovra::game::gui
