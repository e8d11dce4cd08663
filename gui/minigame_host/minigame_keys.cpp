/*
 * Keeps the key table as constant data and lends it out as a span, so that key handling can search
 * it without owning a copy.
 */
#include "gui/minigame_host/minigame_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr unsigned minigame_cheat = Tulo::kCheating;
// Entries with minigame_cheat match only when the caller passes that switch to the lookup; the
// first two match without it.
constexpr Tulo::KeyBinding<MiniGameKeyAction> minigame_key_table[] = {
    {{platform::vk_space}, MiniGameKeyAction::pause, "pause"},
    {{platform::letter_key('P')}, MiniGameKeyAction::profiler_report, "write the profiler's report"},
    {{platform::letter_key('C'), 0, 0, minigame_cheat}, MiniGameKeyAction::complete, "complete the game"},
    {{platform::letter_key('E'), 0, 0, minigame_cheat}, MiniGameKeyAction::edit, "edit the game"},
    {{platform::letter_key('G'), 0, 0, minigame_cheat}, MiniGameKeyAction::outlines, "show the gears' outlines"},
    {{platform::letter_key('S'), 0, 0, minigame_cheat}, MiniGameKeyAction::save, "save the game's edited data"},
    // Alt+F4 is the application's (it closes the window).
    {{platform::vk_f4, Tulo::kAltHeld, 0, minigame_cheat}, MiniGameKeyAction::walk_editor, "the walk's editor"},
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const Tulo::KeyBinding<MiniGameKeyAction>> minigame_keys() { return minigame_key_table; }

}  // namespace kovra::game::gui
