#pragma once
// The push effect a screen plays, chosen by its skin: "push_screen_effect_type" at the screen's
// skin path (or at its dialog type's path, "menu/dialogs/" + the main skin's "type"), read from
// the second skin. The modal screens call create_push_screen_effect in their constructors.

#include "corvel/corvel_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

// Empty when the screen has no effect.
[[nodiscard]] std::unique_ptr<corvel::PushScreenEffect> create_push_screen_effect(corvel::BasicScreen* owner,
                                                                                 const std::string& skin_path);
// By type name: "WavePushScreenEffect", "BrushPushScreenEffect" or empty (none); any other name is
// reported as "effect_type.empty()" and gives none.
[[nodiscard]] std::unique_ptr<corvel::PushScreenEffect> make_push_screen_effect(corvel::BasicScreen* owner,
                                                                               const std::string& type,
                                                                               const std::string& skin_path);
// Where a screen's effect type is read: the skin path itself, or the dialog type's path when the
// screen names no type but the main skin gives it a "type" (empty when that value is empty).
[[nodiscard]] std::string push_effect_type_path(const std::string& skin_path);

// Where a brush effect of the screen reads its track and timing: the "BrushPushScreenEffect_skin_path"
// at the screen's path, else the screen's path + "/BrushPushScreenEffect".
[[nodiscard]] std::string brush_push_effect_skin_path(const std::string& skin_path);

}  // namespace kovra::game::gui
