// The level editor defines a member of the desktop below it.
#include "gui/desktop/game_desktop.h"

namespace kovra::game {

void GameDesktop::toggle_editor_mode()
{
}

}  // namespace kovra::game
