#pragma once
// What the in-game interface asks of the play screen's desktop beyond what renderers ask: the
// control its buttons hang on, whether it is shown, the screens it opens and the desktop's
// state. The desktop implements it; every answer has a harmless default.

#include "gui/lib/text_images.h"
#include "gui/view/desktop_context.h"

#include "base/math/rect2.h"
#include "corvel/corvel_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>
#include <optional>
#include <vector>

namespace kovra::game::gui {

class InterfaceDesktop : public DesktopContext {
public:
    // The control the interface's buttons are children of; null: buttons without parent.
    [[nodiscard]] virtual corvel::Control* interface_parent() { return nullptr; }
    // The desktop control is enabled, the game is not in editor mode and a level is set.
    [[nodiscard]] virtual bool interface_allowed() const { return true; }
    // No screen change is pending and the desktop is on the top screen.
    [[nodiscard]] virtual bool may_leave_level() const { return true; }
    [[nodiscard]] virtual bool has_ghost_renderer() const { return false; }
    [[nodiscard]] virtual bool is_cursor_shown() const { return true; }
    // The player's total play time in seconds (the campaign progress).
    [[nodiscard]] virtual float total_play_time() const { return 0.0f; }
    // With the mission in progress, saves the level for a later restart.
    virtual void save_level_for_restart() {}
    // Pushes the screen that asks whether to restart the level.
    virtual void confirm_level_restart() {}
    // Pushes the screen that offers a tip for the in-game money.
    virtual void offer_tip_for_sale() {}
    // Shows the tip on the objects (and plays its sound).
    virtual void show_tip(const std::vector<std::shared_ptr<logic::MaterialObj>>& /*objs*/) {}
    // The rectangle of the dynamic object's separate window on the screen; empty when none is open.
    [[nodiscard]] virtual std::optional<math::Rect2<float>> separate_window_rect() const { return std::nullopt; }
    // Lays texts out into lines (the text spot's layout), for the bonus task panel's items.
    [[nodiscard]] virtual lib::TextLayouter text_layouter() const { return {}; }
};

}  // namespace kovra::game::gui
