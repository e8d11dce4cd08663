#pragma once
// A level of the demo data started straight from the program's first screens: for the player
// logged in last, else the first one, else a new player (so it also works from an empty user
// folder), in the play mode the level's description picks or the one asked for.

#include "core/core_fwd.h"
#include "gui/gui_fwd.h"

#include <memory>
#include <optional>
#include <string>

namespace kovra::game {

// The name a level description gives play mode n (0 "by_title" ... 4 "by_keys"); nothing for
// another number.
[[nodiscard]] std::optional<std::string> play_mode_name(int mode);

// What is wrong with playing the level in play mode n (0..4): that its description offers other
// modes only, with those named ("level \"forest\" has no play mode 2 (search_differences); its
// modes are 0 (by_title), ..."). Nothing when it offers the mode, when n is below 0 (the level's
// own choice) or when the description cannot be read (the level's start names that file).
[[nodiscard]] std::optional<std::string> level_mode_problem(const std::string& level, int mode);

// Every level of the run prefers the named play mode (one its description offers); empty: the
// description's own choice.
void prefer_play_mode(const std::string& name);

// The player who plays: the one logged in, the one logged in last, the first profile, or a new
// one named "Player" (added to the profiles and saved).
std::shared_ptr<core::Profile> ensure_player(core::Session& session);

// Logs the player in, opens the first level the campaign offers it (as the campaign flow does
// before a level is played) and pushes the wired play screen of the level, whose map button
// leaves the level (saved) for the campaign map. Null (logged) without a session.
std::shared_ptr<gui::GameScreen> start_demo_level(gui::ScreenSystem& system, const std::string& level);

}  // namespace kovra::game
