#pragma once
// The level editor over the demo level, headless: cheating on, editor mode entered with the
// desktop's own key step, a place of the room selected in a chosen mode, a few frames drawn with
// the editor's overlay and its texts. For level_editor_demo and the overlay's reference test.

#include "gui/tools/level_play.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::game::gui::demo {

struct LevelEditorDemoOptions {
    std::uint32_t plane = 1;      // the plane the editor works on (1: the room)
    std::uint32_t place_id = 34;  // the place selected (34: the lamp)
    std::uint32_t mode = 1;       // the editing mode (1: the texture quad)
    math::Point2<int> mouse{1000, 740};
};

// The demo level on a desktop built with cheating on (cheating is off again afterwards), in editor
// mode; started() false when the level did not start. Throws kovra::Exception when the desktop
// built no level editor.
[[nodiscard]] std::unique_ptr<LevelPlay> play_in_level_editor(const LevelPlayOptions& options);

// 1024 x 768 ARGB, row by row. Throws kovra::Exception naming what is missing (the built data,
// the level, the fonts) or when the desktop built no editor.
[[nodiscard]] std::vector<std::uint32_t> draw_level_editor_demo(const LevelEditorDemoOptions& options);

}  // namespace kovra::game::gui::demo
