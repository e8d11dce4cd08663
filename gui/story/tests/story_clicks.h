#pragma once
// A left click on a control of a stacked screen, through the screen system's events as the
// window's messages bring them.

#include "gui/session/game_screen_system.h"

#include "corvel/controls/control.h"
#include "corvel/events/events.h"
#include "corvel/events/input.h"

namespace kovra::game::gui::testing {

inline void click(ScreenSystem& system, const corvel::Control& control)
{
    const math::Point2i at = control.global_position();
    const math::Dimensions2i size = control.dimensions();
    system.input().set_position({at.x() + size.width() / 2, at.y() + size.height() / 2});
    corvel::SelectPressEvent press(&system.input());
    system.dispatch(press);
    corvel::SelectReleaseEvent release(&system.input());
    system.dispatch(release);
}

}  // namespace kovra::game::gui::testing
