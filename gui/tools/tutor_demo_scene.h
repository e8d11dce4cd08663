#pragma once
// The tutorial's look, drawn headless: a small scene darkened by the overlay's dark layer with a
// window cut out where the lesson points, and a tutor tooltip whose pointer corner, mirrored to
// stay on the picture, points into that window. Skins, frames and fonts come from an assembled
// data folder (the build's "data").

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

// 480 x 320; null with the reason in error when the data cannot be read.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_tutor_demo(const std::string& data_folder, std::string& error);

}  // namespace kovra::game::gui::demo
