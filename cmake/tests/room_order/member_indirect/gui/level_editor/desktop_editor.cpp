// The level editor defines a member of the desktop below it, whose header it reaches only
// through a header of its own.
#include "gui/level_editor/editor_parts.h"

namespace kovra::game {

void GameDesktop::toggle_editor_mode()
{
}

}  // namespace kovra::game
