#pragma once
// The campaign map: the current chapter's background (a picture or an a3d animation), one level
// button for every level the player's progress offers (its look named by the campaign), a caption
// and "/back". A click on a level button starts the level through the screen's campaign manager,
// whose screens then cover the map; when the level's actions are over the map rebuilds its
// buttons, and when no level is open any more it gives way to the best results.

#include "gui/campaign_map/map_player.h"
#include "gui/campaign_map/map_screen_makers.h"
#include "gui/lib/image_cache.h"
#include "gui/session/game_basic_screen.h"

#include "corvel/controls/text_spot.h"
#include "logic/actions/game_packet_client.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovra::corvel {
class ImageTextPushButton;
namespace a3d {
class AnimationRender;
}  // namespace a3d
}  // namespace kovra::corvel

namespace kovra::game::gui {

class LevelButton;

class CampaignScreen : public BasicScreen {
public:
    // start_current_level: the map starts the progress's current level on its first activation,
    // unseen, instead of showing itself.
    CampaignScreen(ScreenSystem* system, bool start_current_level, MapScreenMakers makers,
                   std::optional<MapPlayer> player = std::nullopt);
    ~CampaignScreen() override;

    void on_activated() override;
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    // The level buttons' handler: nothing in single-level mode, else the level starts.
    void on_level_click(const std::string& level_id);
    // "/back": the break menu; its answer 0 leaves the map, 2 opens the options.
    void on_back_button();

    [[nodiscard]] const std::list<std::shared_ptr<LevelButton>>& level_buttons() const { return m_level_buttons; }
    [[nodiscard]] bool rebuild_pending() const { return m_rebuild; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& background() const { return m_background; }
    [[nodiscard]] const corvel::TextSpot& caption() const { return m_caption; }

private:
    void rebuild_level_buttons();
    void load_background();
    void set_level_tooltip(LevelButton& button);
    void start_level(const std::string& level_id);
    [[nodiscard]] std::vector<std::string> open_levels() const;
    void answer_campaign_question(logic::GameAction& action);

    logic::GamePacketClient m_client;
    bool m_start_current_level = false;
    std::unique_ptr<corvel::ImageTextPushButton> m_back;
    corvel::TextSpot m_caption;
    corvel::TextSpot m_chosen_level;
    std::shared_ptr<Tulo::Image> m_background;
    std::shared_ptr<corvel::a3d::AnimationRender> m_background_a3d;
    std::list<std::shared_ptr<LevelButton>> m_level_buttons;
    bool m_rebuild = true;
    bool m_start_first_level = false;
    float m_foreground_alpha = 255.0f;
    MapScreenMakers m_makers;
    MapPlayer m_player;
    lib::ImageCache m_images;
    StartLevel m_start_level;
};

// The main menu's maker of the campaign map; without a campaign manager maker the game's own
// CampaignManager runs the levels.
[[nodiscard]] std::shared_ptr<CampaignScreen> make_campaign_screen(ScreenSystem& system, bool start_current_level,
                                                                   const MapScreenMakers& makers);

}  // namespace kovra::game::gui
