#pragma once
// How the game's screens reach the application, the session, the campaign and the current
// player through the screen system they belong to. Each answers null when its object is missing,
// after the expectation report ("EXPECT: ..." on the error log), so callers check instead of
// crashing.

#include "core/core_fwd.h"

#include <memory>

namespace kovra::game::gui {

class BasicScreen;
class GameApplication;
class ScreenSystem;

// The application the screen system runs in.
[[nodiscard]] GameApplication* game_app(const ScreenSystem* system);
// The session of the screen system's controller.
[[nodiscard]] core::Session* session(const ScreenSystem* system);
// The campaign description of the session (the session reports it when missing).
[[nodiscard]] const core::CampaignBase* campaign(const ScreenSystem* system);
// The campaign player of the logged-in profile; null when nobody is logged in.
[[nodiscard]] std::shared_ptr<core::CampaignPlayer> player(const ScreenSystem* system);

}  // namespace kovra::game::gui
