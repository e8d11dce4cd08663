/*
 * Builds just enough of the game around an assembled data folder to paint one campaign screen into
 * an image. draw_campaign_map_demo() opens the skins, reads the campaign, makes a player with some
 * progress and sets up headless services, the resource manager and the two skin instances.
 * draw_map_scene() then pushes the chosen screen, ticks the system and paints the widget tree. The
 * skin instances, screen dimensions and data path are shared by the whole process, so the skins
 * must exist before a screen is made and are destroyed after it is gone.
 */
#include "gui/tools/campaign_map_demo_scene.h"

#include "gui/campaign_map/campaign_screen.h"
#include "gui/campaign_map/gallery_screen.h"
#include "gui/campaign_map/trophy_screen.h"
#include "gui/interface/level_button.h"
#include "gui/session/data_path.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "base/config/config_store.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/actions/game_action_poster.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/sound/dsound_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_window_system.h"

namespace kovra::game::gui::demo {

namespace {

constexpr int map_demo_width = 1024;
constexpr int map_demo_height = 768;

class MapDemoController final : public SessionControllerBase {
public:
    explicit MapDemoController(ScreenSystem* system) : SessionControllerBase(system, nullptr) {}
};

// Swallows the actions posted to it: the progress is bound to a poster, but a still picture needs
// nothing done about them.
struct MapDemoPoster final : core::GameActionPoster {
    void post_action(core::GameActionId) override {}
};

// The player of the demo: the first level played, 250 coins, the brass lamp bought.
std::shared_ptr<core::CampaignPlayer> map_demo_player(const core::CampaignBase& campaign, MapDemoPoster& poster)
{
    // The progress is made through the same calls a played level would make: bind and init, start
    // the level, begin and finish its actions in order, add the score, end the level. The campaign
    // and the poster are passed as plain pointers, so the caller keeps both alive longer than the
    // player.
    std::shared_ptr<core::CampaignProgressBase> progress = campaign.create_progress();
    (void)progress->bind_campaign(&campaign, &poster);
    progress->init(&campaign);
    // Needs a campaign with at least one level; draw_campaign_map_demo() checks this before
    // calling.
    const core::LevelId first = campaign.levels_ids().front();
    progress->start_level(first);
    for (std::uint32_t i = 0; i < campaign.level_actions(first).size(); ++i) {
        progress->begin_level_action(first, i);
        progress->finish_level_action(first, i);
    }
    progress->inc_score(250, 0);
    progress->end_level(first);
    auto player = std::make_shared<core::CampaignPlayer>();
    player->set_progress(progress);
    player->add_trophy({0, 1, 0});
    return player;
}

std::unique_ptr<Tulo::MemoryImage> draw_map_scene(corvel::ResourceManager& resources, MapDemoScene scene,
                                                  const MapPlayer& player)
{
    // The declaration order matters: the system points to root, and the screens point to the
    // system, so locals are destroyed in the reverse order, map first and root last.
    Tulo::WidgetManager root(nullptr);
    root.SetGameArea({0, 0, map_demo_width, map_demo_height});
    ScreenSystem system(&root, &resources, nullptr, nullptr);
    system.set_session_controller(std::make_shared<MapDemoController>(&system));
    MapScreenMakers makers;
    // The map asks for a function that takes a string; this one ignores it, so nothing is started
    // from the picture.
    makers.campaign_manager = [](SessionControllerBase&, std::function<void()>, std::function<void()>) {
        return [](const std::string&) {};
    };
    // Stays null for the trophy room and the gallery, which is how the fade-in step below knows to
    // skip them.
    std::shared_ptr<CampaignScreen> map;
    if (scene == MapDemoScene::campaign_map) {
        map = std::make_shared<CampaignScreen>(&system, false, makers, player);
        system.session_controller()->push_screen(map);
    } else if (scene == MapDemoScene::trophy_room) {
        system.session_controller()->push_screen(
            std::make_shared<TrophyScreen>(&system, TrophyScreen::campaign, false, makers, player));
    } else {
        system.session_controller()->push_screen(std::make_shared<GalleryScreen>(&system, -1, player));
    }
    system.tick();
    system.tick();
    if (map)
        for (const auto& button : map->level_buttons())
            button->update_alpha(1.0f);  // faded in

    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(map_demo_width, map_demo_height);
    Tulo::Graphics g(picture.get());
    // Black goes down first so that pixels no widget paints have a defined colour.
    g.SetColor(Tulo::Color(0, 0, 0, 255));
    g.FillRect(0, 0, map_demo_width, map_demo_height);
    root.PaintAllTo(&g);
    // The screens are dropped while the system, the root and the caller's player still exist.
    system.session_controller()->clear_screens();
    return picture;
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_campaign_map_demo(const std::string& data_folder, MapDemoScene scene,
                                                          const std::string& language, std::string& error)
{
    // On failure the reason is left in error and the null result is passed on, before any shared
    // state has been touched.
    const auto skins = corvel::SkinStartup::open(data_folder, language, error);
    if (!skins)
        return nullptr;
    // The configuration values (screen size, debug switches) take their defaults, as in a game
    // started without a configuration file.
    (void)corvel::application_config().load_values();
    corvel::XmlAttributesReader table;
    if (!table.load(skins->data_folder() + "logic/levels/campaign.xml")) {
        error = "cannot read the campaign \"" + skins->data_folder() + "logic/levels/campaign.xml\"";
        return nullptr;
    }
    // The player made below keeps pointers to campaign and poster. Both are declared before it and
    // therefore outlive it.
    const core::CampaignGraph campaign(table);
    if (campaign.levels_ids().empty()) {
        error = "the campaign has no level";
        return nullptr;
    }
    MapDemoPoster poster;
    const MapPlayer player{nullptr, map_demo_player(campaign, poster), &campaign};

    // Sounds, host and resources are built in a chain, each on the one before, with these services
    // at the bottom. Keep the order, as destruction runs through it backwards.
    platform::HeadlessServices services;
    const platform::WindowHandle window = services.services.windows->create_window(platform::WindowOptions{});
    Tulo::DSoundManager sounds(services.services.audio.get(), services.services.windows.get(),
                               *services.services.clock, window, false);
    Tulo::MemoryResourceHost host(&sounds);
    corvel::ResourceManager resources(&host);
    // The skin instances are given a pointer to the local resource manager, so they have to be
    // destroyed before this function returns.
    corvel::Skin::create_instance(&resources);
    corvel::Skin::create_second_instance(&resources);
    corvel::Skin::set_screen_dimensions(map_demo_width, map_demo_height);
    // The chapter backgrounds are named below the game's data path.
    const std::string previous_data_path = data_path();
    set_data_path(skins->data_folder());
    std::unique_ptr<Tulo::MemoryImage> picture;
    // Catching here lets the clean-up below run after a failed load or draw too. The picture then
    // remains null and error says why.
    try {
        // Both groups are loaded before any screen is constructed in draw_map_scene().
        for (const char* group : {"Init", "Common"})
            corvel::Skin::instance()->load_resources(group);
        picture = draw_map_scene(resources, scene, player);
    } catch (const std::exception& e) {
        error = std::string("the screen's data do not load: ") + e.what();
    }
    set_data_path(previous_data_path);
    // By now draw_map_scene() has returned or thrown, so its screens are gone and no longer need
    // the skins.
    corvel::Skin::destroy_instance();
    corvel::Skin::destroy_second_instance();
    return picture;
}

}  // namespace kovra::game::gui::demo
