// The press on the level in editor mode: select a place by its point or its image, add a place,
// or give the selected place a mask object.

#include "gui/level_editor/editor_interface.h"

namespace kovra::game::gui {

void EditorInterface::on_level_press() {}

void EditorInterface::add_place_at(math::Point2f point) { (void)point; }

}  // namespace kovra::game::gui
