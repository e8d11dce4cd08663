/*
 * Starts one named level without going through the menus. level_mode_problem compares a mode
 * number with the level's XML description, and prefer_play_mode puts a mode name into the
 * application config, because start_demo_level takes no mode of its own. start_demo_level then
 * settles the player, moves the campaign to its first available level, builds the play screen and
 * wires the map button to leave_demo_level_for_map.
 */
#include "main/level_start.h"

#include "main/first_screens.h"

#include "base/config/config_store.h"
#include "base/log/log.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "gui/level/level_files.h"
#include "gui/play/game_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include <array>

namespace kovra::game {

namespace {

// The index is the mode number and the text is what a description holds in play_mode, so the order
// matters: index 2 is "search_differences". An entry inserted in the middle would renumber those
// after it.
constexpr std::array<const char*, 5> play_mode_names = {"by_title", "search_pairs", "search_differences", "by_image",
                                                         "by_keys"};
constexpr const char* default_player_name = "Player";

// The interface's map button of a level started from the command line: the level (saved by
// the interface) leaves the stack and the campaign map comes in its place, with the campaign's
// own current level as it stood.
void leave_demo_level_for_map(gui::ScreenSystem& system)
{
    // Requested before the map is looked up, so the level leaves even when no map can be made and
    // only the error is logged.
    system.request_pop_screen();
    gui::SessionControllerBase* controller = system.session_controller().get();
    const gui::MainMenuScreens screens = main_menu_screens(system);
    const auto maker = screens.makers.find(gui::main_menu_screen::campaign);
    // An entry may exist with an empty function; calling that would throw, so it counts as no map.
    if (!controller || maker == screens.makers.end() || !maker->second) {
        error_log << "no campaign map to go back to" << std::endl;
        return;
    }
    if (const std::shared_ptr<screens::Screen> map = maker->second(system, gui::MainMenuScreenRequest{}))
        controller->push_screen(map);
}

}  // namespace

std::optional<std::string> play_mode_name(int mode)
{
    // Checked as an int first, since a negative mode cast to size_t would become a huge index.
    if (mode < 0 || mode >= static_cast<int>(play_mode_names.size()))
        return std::nullopt;
    return play_mode_names[static_cast<std::size_t>(mode)];
}

std::optional<std::string> level_mode_problem(const std::string& level, int mode)
{
    const std::optional<std::string> asked = play_mode_name(mode);
    if (!asked)
        return std::nullopt;
    const corvel::XmlAttributesReader description(LevelFiles(level).base_path() + ".xml");
    if (!description.loaded())
        return std::nullopt;
    // The modes of its play parameters: the unnumbered record, then "play_params0", ... up to a gap.
    std::string offered;
    bool found = false;
    for (int i = -1;; ++i) {
        // For i = -1 the key is "level/play_params/@play_mode", for i = 0 it is
        // "level/play_params0/@play_mode".
        const std::string key = (i < 0 ? "level/play_params" : "level/play_params" + std::to_string(i)) + "/@play_mode";
        if (!description.exists(key)) {
            // The unnumbered record is optional, so its absence only moves on to number 0. With
            // records 0, 1 and 3 the loop stops at 2 and record 3 is not read.
            if (i < 0)
                continue;
            break;
        }
        const std::string name = description.value(key);
        found = found || name == *asked;
        // Turns the name back into its number. Modes 0 and 2 give "0 (by_title), 2
        // (search_differences)"; a name outside the table adds nothing.
        for (int n = 0; n < static_cast<int>(play_mode_names.size()); ++n)
            if (name == play_mode_names[static_cast<std::size_t>(n)])
                offered += (offered.empty() ? "" : ", ") + std::to_string(n) + " (" + name + ")";
    }
    // With no known mode found there would be nothing to list in the message, so no problem is
    // reported.
    if (found || offered.empty())
        return std::nullopt;
    return "level \"" + level + "\" has no play mode " + std::to_string(mode) + " (" + *asked + "); its modes are " +
           offered;
}

void prefer_play_mode(const std::string& name)
{
    corvel::ConfigStore& store = corvel::application_config();
    store.set("debug/@play_mode_prefer", name);
    (void)store.load_values();
}

// Finds or creates the player but does not log a found or new one in; start_demo_level does that
// with select_profile.
std::shared_ptr<core::Profile> ensure_player(core::Session& session)
{
    if (session.logged_in())
        return session.profile();
    core::Profiles& profiles = session.profiles();
    std::shared_ptr<core::Profile> player = profiles.find(session.last_logged_profile_name());
    if (!player)
        player = profiles.at(0);
    if (!player) {
        player = std::make_shared<core::Profile>(default_player_name);
        profiles.add(player);
        (void)profiles.save();
    }
    return player;
}

std::shared_ptr<gui::GameScreen> start_demo_level(gui::ScreenSystem& system, const std::string& level)
{
    gui::SessionControllerBase* controller = system.session_controller().get();
    core::Session* session = controller ? controller->session() : nullptr;
    if (!session) {
        error_log << "cannot start level \"" << level << "\": no session" << std::endl;
        return nullptr;
    }
    const std::shared_ptr<core::Profile> player = ensure_player(*session);
    // A player who is already logged in comes back as the session's own profile and is not
    // selected a second time.
    if (session->profile() != player)
        session->select_profile(player);
    // A player without a campaign, progress or available levels skips this step and the level
    // still starts. The level opened here is the campaign's, not the one named by the argument.
    if (const auto campaign = player->property<core::CampaignPlayer>(); campaign && campaign->progress())
        if (const auto levels = campaign->progress()->available_levels(); !levels.empty())
            campaign->progress()->start_level(levels.front());
    std::shared_ptr<gui::GameScreen> screen = gui::start_level(system, level);
    if (screen) {
        // The callback keeps a reference to the screen system, which therefore has to outlive the
        // screen.
        screen->set_on_campaign([&system] { leave_demo_level_for_map(system); });
        screen->set_exit_pop_count(1);  // no map lies between the level and the main menu
    }
    return screen;
}

}  // namespace kovra::game
