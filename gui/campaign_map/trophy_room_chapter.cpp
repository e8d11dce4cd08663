/*
 * Picks the room's chapter from the progress, falling back from the current chapter to that of the
 * campaign's last level.
 */
#include "gui/campaign_map/trophy_room_chapter.h"

#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/chapter_descriptor.h"

namespace kovra::game::gui {

std::optional<int> trophy_room_chapter(core::CampaignProgressBase* progress)
{
    if (!progress)
        return std::nullopt;
    if (const core::ChapterDescriptor* current = progress->current_chapter())
        return static_cast<int>(current->index);
    const core::CampaignBase* campaign = progress->campaign();
    // A missing campaign becomes an empty list, so one check covers both cases and back() is not
    // called on an empty vector.
    const std::vector<core::LevelId> levels = campaign ? campaign->levels_ids() : std::vector<core::LevelId>{};
    if (levels.empty())
        return std::nullopt;
    return campaign->chapter_index(levels.back());
}

}  // namespace kovra::game::gui
