#pragma once
// A picture seven tenths revealed by a brush replaying a recorded zigzag, drawn headless.
// Shared by the effects demo program and its reference-picture test.

#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui::demo {

[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_brush_reveal_demo();

}  // namespace kovra::game::gui::demo
