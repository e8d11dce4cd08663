#pragma once
// A campaign manager over a session with one logged-in player, in a working folder of its own
// that holds the campaign and quests files the test gives, on the game's screen system with the
// test's skins. The screens the manager opens are only pushed: nothing draws.

#include "gui/campaign/campaign_manager.h"
#include "gui/session/tests/session_fixture.h"

#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/quests/quests_init.h"
#include "logic/actions/game_action.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

// One scene of the main quest "q": the sub-quest "talk" says one phrase.
inline constexpr const char* campaign_run_quests = R"(<quests><q enabled_sub_quests="talk"><sub_quests>
  <talk holder="owl"><dialog><phrase talker="owl"/></dialog></talk>
  <look holder="owl"><dialog><phrase talker="owl"/></dialog></look>
</sub_quests></q></quests>)";

// A controller over the test's session that starts no screens of its own.
class CampaignRunController final : public SessionControllerBase {
public:
    CampaignRunController(ScreenSystem* system, core::Session& session) : SessionControllerBase(system, nullptr)
    {
        set_session(&session);
    }
};

struct CampaignRun {
    explicit CampaignRun(const std::string& campaign_xml, const std::string& quests_xml = campaign_run_quests)
    {
        folder.write("data/logic/levels/campaign.xml", campaign_xml);
        folder.write("data/logic/levels/dialogs.xml", quests_xml);
        std::filesystem::create_directories(folder / "home/saves");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        // The campaign and the quests are read once a run: this test's files are read anew.
        core::process_campaign_file() = core::CampaignFile();
        corvel::quests::reset_for_tests();

        const std::string home = (folder / "home").string() + "/";
        profiles.load(home + core::kProfilesFileName);
        auto actions = std::make_unique<logic::SessionGameActions>();
        bus = &actions->sender();
        session = std::make_unique<core::SingleSession>(profiles, home, std::move(actions), nullptr);
        logic::GameAction skins_loaded(logic::GameActionId::skins_loaded);
        bus->send(skins_loaded);
        profile = std::make_shared<core::Profile>("Ann");
        profiles.add(profile);
        session->select_profile(profile);
        controller = std::make_shared<CampaignRunController>(&fixture.system, *session);
        fixture.system.set_session_controller(controller);
        fixture.tick();
        manager = std::make_unique<CampaignManager>(controller.get());
    }
    ~CampaignRun()
    {
        manager.reset();
        controller->clear_screens();
        fixture.tick();
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
    }

    [[nodiscard]] core::CampaignProgressBase& progress() const { return *manager->campaign_progress(); }
    [[nodiscard]] std::uint32_t index(const char* level) const
    {
        return progress().level_action_curr_index(core::LevelId(level));
    }
    // The screens the controller keeps, oldest first, each as "kind" of its class.
    template <class Screen>
    [[nodiscard]] std::vector<Screen*> kept() const
    {
        std::vector<Screen*> found;
        for (const auto& screen : controller->screens())
            if (auto* s = dynamic_cast<Screen*>(screen.get()))
                found.push_back(s);
        return found;
    }

    platform::testing::TempDir folder;
    std::filesystem::path previous;
    SessionFixture fixture;
    core::Profiles profiles;
    logic::GamePacketSender* bus = nullptr;
    std::unique_ptr<core::SingleSession> session;
    std::shared_ptr<core::Profile> profile;
    std::shared_ptr<CampaignRunController> controller;
    std::unique_ptr<CampaignManager> manager;
};

}  // namespace kovra::game::gui::testing
