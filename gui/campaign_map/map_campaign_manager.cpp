/*
 * Wraps the making and wiring of a campaign manager in a function that hands back only a way to
 * start levels by their id.
 */
#include "gui/campaign_map/map_campaign_manager.h"

#include "gui/campaign/campaign_manager.h"

#include <memory>

namespace kovra::game::gui {

decltype(MapScreenMakers::campaign_manager) campaign_manager_maker(std::function<void(CampaignManager&)> configure)
{
    return [configure](SessionControllerBase& controller, std::function<void()> actions_over,
                       std::function<void()> quest_notice) -> StartLevel {
        auto manager = std::make_shared<CampaignManager>(&controller);
        manager->set_on_level_finished(std::move(actions_over));
        manager->set_on_dialogue_answer(std::move(quest_notice));
        // An empty std::function throws when called, hence the test. The two notices are already
        // set when configure gets the manager.
        if (configure)
            configure(*manager);
        return [manager](const std::string& level_id) { manager->start_level(core::LevelId(level_id)); };
    };
}

}  // namespace kovra::game::gui
