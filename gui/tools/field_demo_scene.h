#pragma once
// The figures on the field, drawn headless from the demo data: a released ghost waving over a
// dark field with its life bar, and the hint fairy wandering with an object's tooltip beside it.
// Shared by the field demo program and its reference-picture test.

#include "framework/framework_fwd.h"

#include <filesystem>
#include <memory>

namespace kovra::game::gui::demo {

inline constexpr int field_scene_width = 480;
inline constexpr int field_scene_height = 360;

struct FieldSceneData {
    std::filesystem::path source_data;  // the skins and texts
    std::filesystem::path built_data;   // the pictures and fonts the build renders
};
[[nodiscard]] FieldSceneData default_field_scene_data();

// Empty when the demo data cannot be read.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_ghost_wave_demo(const FieldSceneData& data);
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_fairy_tooltip_demo(const FieldSceneData& data);

}  // namespace kovra::game::gui::demo
