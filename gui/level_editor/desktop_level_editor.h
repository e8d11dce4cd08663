#pragma once
// The level editor on the play desktop (only with "debug/@cheating"): the editor control and its
// dialog module, F4 into and out of editor mode, the editor's keys and the presses it takes. The
// desktop's host makes it for the desktop (DesktopHost::make_level_editor).

#include "gui/desktop/desktop_editor.h"

#include <memory>

namespace kovra::game::gui {

class GameDesktop;

// Builds the editor, hidden, binds its callbacks and hands the record to the dialog module's holder.
[[nodiscard]] std::unique_ptr<DesktopEditor> make_desktop_level_editor(GameDesktop& desktop);

}  // namespace kovra::game::gui
