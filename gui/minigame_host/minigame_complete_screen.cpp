/*
 * Builds the box and its push effect from one skin root, then moves the caller's callback into the
 * continue button.
 */
#include "gui/minigame_host/minigame_complete_screen.h"

#include "gui/extras/push_screen_effect_factory.h"

#include "corvel/screens/push_screen_effect.h"

namespace kovra::game::gui {

MiniGameCompleteScreen::MiniGameCompleteScreen(ScreenSystem* system, std::function<void()> on_continue)
    : ModalBox(system, skin_root), m_effect(create_push_screen_effect(this, skin_root))
{
    add_button("/continue", std::move(on_continue));
}

// Defined here, where the effect's full type is included, because the unique_ptr member has to
// delete it.
MiniGameCompleteScreen::~MiniGameCompleteScreen() = default;

}  // namespace kovra::game::gui
