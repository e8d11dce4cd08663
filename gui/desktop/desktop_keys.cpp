/*
 * Holds the fixed table that ties the play screen's keys to actions, which GameDesktop searches on
 * a press to run a command and on a release to stop scrolling.
 */
#include "gui/desktop/desktop_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr unsigned desktop_cheat = Tulo::kCheating;
// The fourth field names the switches a row needs, the fifth those that silence it: C works with
// cheating on and kEditing off.
constexpr Tulo::KeyBinding<DesktopKeyAction> desktop_key_table[] = {
    {{platform::vk_escape}, DesktopKeyAction::menu, "open the break menu"},
    {{platform::vk_space}, DesktopKeyAction::pause, "pause"},
    {{platform::vk_left}, DesktopKeyAction::scroll_left, "scroll left"},
    {{platform::vk_right}, DesktopKeyAction::scroll_right, "scroll right"},
    {{platform::letter_key('C'), 0, 0, desktop_cheat, Tulo::kEditing}, DesktopKeyAction::complete_mission, "complete the mission"},
    {{platform::letter_key('X'), 0, 0, desktop_cheat, Tulo::kEditing}, DesktopKeyAction::fail_mission, "fail the mission"},
    {{platform::letter_key('P'), 0, 0, desktop_cheat}, DesktopKeyAction::profiler_report, "write the profiler's report"},
    {{platform::letter_key('S'), Tulo::kCtrlHeld, Tulo::kCtrlHeld, desktop_cheat}, DesktopKeyAction::save_texts, "save the texts"},
    {{platform::vk_f2, 0, 0, desktop_cheat, Tulo::kDeveloperKeys}, DesktopKeyAction::save_level, "save the level"},
    {{platform::vk_f3, 0, 0, desktop_cheat, Tulo::kDeveloperKeys}, DesktopKeyAction::load_level, "load the level save"},
};

}  // namespace

// The span views static storage, so it stays valid after the call and callers need no copy.
std::span<const Tulo::KeyBinding<DesktopKeyAction>> desktop_keys() { return desktop_key_table; }

}  // namespace kovra::game::gui
