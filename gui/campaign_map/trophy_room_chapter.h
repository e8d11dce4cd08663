#pragma once
// Which chapter's room the trophy room shows: the chapter being played; once the whole campaign
// is played, its last chapter, so that the player still finds the trophies of the end.

#include "core/core_fwd.h"

#include <optional>

namespace kovra::game::gui {

// The chapter number; none without a progress bound to a campaign with levels.
[[nodiscard]] std::optional<int> trophy_room_chapter(core::CampaignProgressBase* progress);

}  // namespace kovra::game::gui
