/*
 * Builds a playable campaign out of plain text, so that a test starts with a real progress object
 * and swaps only the outer edges for recorders. The constructor writes the XML to a temporary
 * folder, loads it, makes the graph and its progress and hands the progress to the player. The
 * makers open no real child screens: they store their callbacks and arguments in members, which a
 * test reads or calls to play the other side. Progress moves on through play(), time through
 * tick() and input through click().
 */
#pragma once
// What the campaign map and trophy room tests share: a small graph campaign written beside the
// test, a player whose progress runs through it, a session for the game actions, the screen
// system with the test's skins, pictures served by name, and makers that note what was asked.

#include "gui/campaign_map/map_player.h"
#include "gui/campaign_map/map_screen_makers.h"
#include "gui/lib/image_cache.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/testing/test_images.h"

#include "base/xml/xml_attributes_reader.h"
#include "corvel/controls/control.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/testing/window_input.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/actions/game_action_poster.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "core/skin/trophy.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

// Chapter 0: forest opens river and tower (tower has no button); chapter 1: cave.
inline constexpr const char* kMapCampaign = R"(<kovra>
  <campaign type="graph" num_fouls_for_level="3">
    <chapter0 background="map0" start_level_auto="-1">
      <level0 level_button_id="forest"><action0 type="game" fname="forest"/></level0>
      <level1 level_button_id="river" level_for_activation_0="0"><action0 type="game" fname="river"/></level1>
      <level2 level_button_id="" level_for_activation_0="0"><action0 type="game" fname="tower"/></level2>
    </chapter0>
    <chapter1 background="map1" start_level_auto="0">
      <level0 level_button_id="cave"><action0 type="game" fname="cave"/></level0>
    </chapter1>
  </campaign>
</kovra>)";

// The progress needs somewhere to post its actions when it is bound to the campaign; here they are
// dropped.
struct NoPoster final : core::GameActionPoster {
    void post_action(core::GameActionId) override {}
};

// Pictures by exact path for every get_image of the test.
class NamedPictures {
public:
    NamedPictures()
    {
        // The map is searched at each call, so pictures added after construction are found too. An
        // unknown path gives null, which is how a test leaves a picture out.
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto found = pictures.find(path);
            return found == pictures.end() ? nullptr : found->second;
        });
    }
    // The installed loader holds this object's address, so it has to go before the map does.
    ~NamedPictures() { lib::set_image_loader({}); }
    // A copy would share the one installed loader, and whichever object died first would remove it
    // for both.
    NamedPictures(const NamedPictures&) = delete;
    NamedPictures& operator=(const NamedPictures&) = delete;

    std::map<std::string, std::shared_ptr<Tulo::Image>> pictures;
};

class MapFixture {
public:
    MapFixture(std::string_view skin_xml, std::string_view common_xml, std::string_view texts_xml = {})
        : f(skin_xml, common_xml, texts_xml)
    {
        const auto path = dir.write("campaign.xml", kMapCampaign);
        table.load(path.string());
        campaign = std::make_unique<core::CampaignGraph>(table);
        // The progress is bound to the campaign and the poster before init, and only then given to
        // the player.
        std::shared_ptr<core::CampaignProgressBase> progress = campaign->create_progress();
        (void)progress->bind_campaign(campaign.get(), &poster);
        progress->init(campaign.get());
        player->set_progress(progress);
        // Both callbacks are kept for the test to fire; the returned starter notes the id and runs
        // nothing.
        makers.campaign_manager = [this](SessionControllerBase&, std::function<void()> over, std::function<void()> quest) {
            actions_over = std::move(over);
            quest_notice = std::move(quest);
            return [this](const std::string& id) { started.push_back(id); };
        };
        makers.best_results = [this](ScreenSystem& system) {
            best_results = std::make_shared<BasicScreen>(&system, "");
            return best_results;
        };
        // Only the newest callback is kept, while offered grows with each request. A test stands
        // in for the OK button by calling buy itself.
        makers.trophy_buy = [this](ScreenSystem& system, const core::Trophy& trophy,
                                   std::function<void(const core::Trophy&)> bought) {
            offered.push_back(trophy);
            buy = std::move(bought);
            return std::make_shared<BasicScreen>(&system, "");
        };
    }

    // The result points into this fixture, which must outlive any screen made from it.
    [[nodiscard]] MapPlayer map_player() { return {&session, player, campaign.get()}; }
    [[nodiscard]] core::CampaignProgressBase& progress() const { return *player->progress(); }
    // Plays every action of the level as the campaign flow does.
    void play(const std::string& id)
    {
        // Ids read "chapter;level", as in "0;1" for river. Each level of kMapCampaign has one
        // action, so the loop below runs once.
        const core::LevelId level(id);
        progress().start_level(level);
        const auto count = static_cast<std::uint32_t>(campaign->level_actions(level).size());
        for (std::uint32_t i = 0; i < count; ++i) {
            progress().begin_level_action(level, i);
            progress().finish_level_action(level, i);
        }
        progress().end_level(level);
    }
    void tick() { f.tick(); }
    // A press and release inside the control, as the window would send them.
    void click(const corvel::Control& control)
    {
        // The point lies 5 pixels in from the top left corner, so the control must be larger than
        // that both ways.
        const math::Point2i at = control.global_position();
        corvel::testing::send_click(f.system, at.x() + 5, at.y() + 5);
    }

    // Declared first, so the loader is in place before the session fixture is built and goes last.
    NamedPictures pictures;
    SessionFixture f;
    platform::testing::TempDir dir;
    corvel::XmlAttributesReader table;
    std::unique_ptr<core::CampaignGraph> campaign;
    NoPoster poster;
    // Declared after campaign and poster, so the player lets go of its progress before the two
    // objects that progress was bound to are destroyed.
    std::shared_ptr<core::CampaignPlayer> player = std::make_shared<core::CampaignPlayer>();
    core::Profiles profiles;
    // The initialiser reads profiles and dir, which therefore have to be declared above it.
    core::SingleSession session{profiles, dir.path().string() + "/", std::make_unique<logic::SessionGameActions>()};
    MapScreenMakers makers;
    std::vector<std::string> started;
    std::vector<core::Trophy> offered;
    std::function<void(const core::Trophy&)> buy;
    std::function<void()> actions_over;
    std::function<void()> quest_notice;
    std::shared_ptr<BasicScreen> best_results;
};

}  // namespace kovra::game::gui::testing
