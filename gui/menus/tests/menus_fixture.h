#pragma once
// What the tests of the options, player and purchase boxes share: a skin with every box's
// controls (the sliders' thumbs and the list's font are resources of the test), a session with a
// registry of game actions over a profiles store of its own, a plain screen under the boxes,
// input through the screen system's window messages, and a player with money.

#include "gui/session/tests/session_fixture.h"

#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/level_info.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "core/skin/skin_values.h"
#include "corvel/controls/control.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/test_resources.h"
#include "corvel/testing/window_input.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

// Every box in the dialog look "box"; buttons stand in a row along the box's top.
constexpr const char* kMenusSkin = R"(<menu>
  <dialogs><box dimensions="400;300"/></dialogs>
  <options-screen dimensions="1024;768">
    <ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/>
    <credits position="120;0" dimensions="50;20"/>
    <music position="0;100" dimensions="120;10"/><sound position="0;140" dimensions="120;10"/>
    <full-screen position="0;200" dimensions="20;20"/><acceleration position="0;240" dimensions="20;20"/>
    <custom-cursors position="0;280" dimensions="20;20"/>
    <measuring-sound path="data/sounds/chime"/>
  </options-screen>
  <credits dimensions="1024;768"><ok position="0;0" dimensions="50;20"/></credits>
  <new-player dimensions="1024;768">
    <edit position="0;100" dimensions="200;20"/>
    <ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/>
    <text position_y="60"/><refused position_y="130"/>
  </new-player>
  <select-player dimensions="1024;768">
    <ok position="0;0" dimensions="50;20"/><new-player position="60;0" dimensions="50;20"/>
    <remove-player position="120;0" dimensions="50;20"/><list-box position="0;100" dimensions="200;100"/>
  </select-player>
  <confirm-remove-player type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/><name position="0;120"/></confirm-remove-player>
  <TipBuyScreen type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></TipBuyScreen>
  <TrophyBuyScreen type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/><icon position="10;40"/></TrophyBuyScreen>
</menu>)";

constexpr const char* kMenusTexts = R"(<menu>
  <TipBuyScreen text="A full hint for %cost% points?"/>
  <TrophyBuyScreen text="It costs %cost% points."/>
  <trophies lamp="An old lamp"/>
</menu>)";

// The tip prices of the common skin, 30 then 60 (the game rules read them once a run).
class TipPrices final : public core::SkinValues {
public:
    int int_value(const std::string& path, const std::string& attribute) const override
    {
        return attribute_exists(path, attribute) ? (attribute == "cost0" ? 30 : 60) : 0;
    }
    std::string language_data_path(const std::string& path) const override { return path; }
    bool attribute_exists(const std::string& path, const std::string& attribute) const override
    {
        return path == "menu/game/tips/buy" && (attribute == "cost0" || attribute == "cost1");
    }
};

constexpr std::uintptr_t menus_vk_return = platform::vk_return;
constexpr std::uintptr_t menus_vk_escape = platform::vk_escape;

// A progress that keeps its level records in a map: enough to hold money.
class MoneyProgress final : public core::CampaignProgressBase {
public:
    const core::ChapterDescriptor* current_chapter() override { return nullptr; }
    std::vector<core::LevelId> available_levels() override { return {}; }
    std::uint32_t level_action_curr_index(core::LevelId) override { return 0; }
    core::LevelInfo& level_info(core::LevelId id) override { return m_levels[id.str()]; }
    bool campaign_type_matches() const override { return true; }

private:
    std::map<std::string, core::LevelInfo> m_levels;
};

// A player in the middle of a level who has earned score there (and so as much in total).
inline std::shared_ptr<core::CampaignPlayer> player_with_score(std::int32_t score)
{
    auto progress = std::make_shared<MoneyProgress>();
    progress->start_level(core::LevelId("level_1"));
    progress->inc_score(score, 0);
    auto player = std::make_shared<core::CampaignPlayer>();
    player->set_progress(progress);
    return player;
}

// A key pressed and let go, as the window passes it on.
inline void press_key(ScreenSystem& system, std::uintptr_t code)
{
    corvel::testing::send_key(system, static_cast<std::uint32_t>(code));
}

// The mouse moved to the point, pressed and let go there.
inline void click_at(ScreenSystem& system, math::Point2i point)
{
    corvel::testing::send_click(system, point.x(), point.y());
}

class MenusController final : public SessionControllerBase {
public:
    MenusController(ScreenSystem* system, core::Session* session) : SessionControllerBase(system, nullptr)
    {
        set_session(session);
    }
};

struct MenusFixture {
    // The application on the services given (a real window's), else on headless ones.
    explicit MenusFixture(platform::Services* services = nullptr) : f("<menu/>", "<common/>", {}, false, services)
    {
        core::set_common_skin_values(&tip_prices);
        resources.add_image("menu/options-screen/music/thumb", 20, 10);
        resources.add_image("menu/options-screen/sound/thumb", 20, 10);
        resources.add_font("menu/select-player/list-box/font", std::make_unique<corvel::testing::FixedAdvanceFont>(10, 20));
        corvel::testing::make_skin_with(f.skins, resources, kMenusSkin, kMenusTexts);
        f.system.set_session_controller(std::make_shared<MenusController>(&f.system, &session));
        f.system.request_push_screen(&plain);
        f.tick();
    }
    void push(const std::shared_ptr<screens::Screen>& box)
    {
        f.system.session_controller()->push_modal_screen(box);
        f.tick();
    }
    void key(std::uintptr_t code) { press_key(f.system, code); }
    void click(const corvel::Control& control)
    {
        const math::Point2i at = control.global_position();
        click_at(f.system, {at.x() + 5, at.y() + 5});
    }
    // A profile of that name in the store, with the player given (or a new one).
    std::shared_ptr<core::Profile> add_profile(const std::string& name,
                                               std::shared_ptr<core::CampaignPlayer> player = nullptr)
    {
        auto profile = std::make_shared<core::Profile>(name);
        profile->set_property(player ? std::move(player) : std::make_shared<core::CampaignPlayer>());
        profiles.add(profile);
        return profile;
    }
    ~MenusFixture() { core::set_common_skin_values(nullptr); }
    [[nodiscard]] std::string current_name() const
    {
        return session.profile() ? session.profile()->name() : std::string("(nobody)");
    }

    TipPrices tip_prices;
    corvel::testing::TestResources resources;
    SessionFixture f;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    BasicScreen plain{&f.system, ""};
};

}  // namespace kovra::game::gui::testing
