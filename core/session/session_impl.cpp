/*
 * Holds the state behind a session and ties together the profiles, the campaign, the action
 * registry and the save folders. The skins_loaded action builds the campaign and fits each stored
 * player to it; selecting a profile later gives it a player if it has none. Paths of saves start
 * from the current player, whose id names the folder, so asking for a path can create that id and
 * save the profiles. The players live in the profiles store, which outlasts this object, so the
 * destructor cuts their links to it.
 */
#include "core/session/session_impl.h"

#include "base/config/config_store.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/campaign_random_level.h"
#include "core/campaign/campaign_types.h"
#include "core/actions/game_actions.h"
#include "core/player/profiles.h"

#include <string>
#include <vector>

namespace kovra::game::core {
namespace {

// Once ten rows are held, an eleventh pushes out the one that ranks last, which may be the new row
// itself.
constexpr std::uint32_t kBestResultsLimit = 10;
constexpr char kLastLoggedKey[] = "profiles/@last_logged";

std::unique_ptr<CampaignBase> make_campaign(int type)
{
    switch (type) {
    case campaign_graph:
        return std::make_unique<CampaignGraph>();
    case campaign_random_level:
        return std::make_unique<CampaignRandomLevel>();
    case campaign_graph_groups:
        return std::make_unique<CampaignGraphGroups>();
    // Throws before the caller assigns m_campaign, so the campaign held until then stays in place.
    default:
        throw_runtime_error(SourceLocation{".\\Core\\Session_Impl_", 271, "kovra::game::core::Session_Impl_::on_skin_loaded"},
                            "campaign_empty");
    }
}

}  // namespace

// The results file's path comes from m_folders, so m_folders has to be declared before m_results
// in the class: members are built in the order of their declaration.
Session_Impl_::Session_Impl_(Session* owner, Profiles& profiles, const std::string& user_data_folder,
                             std::unique_ptr<GameActions> game_actions)
    : m_owner(owner),
      m_profiles(&profiles),
      m_game_actions(std::move(game_actions)),
      m_folders(user_data_folder),
      m_results(m_folders.results_path(), kBestResultsLimit)
{
    if (!m_game_actions)
        throw_logic_error(KOVRA_HERE, "a session needs a registry of game actions");
    m_game_actions->subscribe_action(GameActionId::skins_loaded, [this] { on_skin_loaded(); });
    show_load_problems({m_profiles->load_problem(), m_results.load_problem()});
}

Session_Impl_::~Session_Impl_()
{
    // The players outlive the session in the profiles store: they must not keep pointing at
    // the campaign and the registry that go with it.
    for (std::uint32_t i = 0; i < m_profiles->count(); ++i) {
        const auto profile = m_profiles->at(i);
        const auto player = profile ? profile->property<CampaignPlayer>() : nullptr;
        if (!player)
            continue;
        // Only links to this session's own registry and campaign are cut; a player tied to others
        // is left alone.
        if (player->game_actions() == m_game_actions.get())
            player->set_game_actions(nullptr);
        if (player->progress() && player->campaign() == m_campaign.get())
            player->progress()->unbind_campaign();
    }
    // Released only after the loop, which compares against its address and unbinds the players
    // from it.
    m_campaign.reset();
}

const CampaignBase* Session_Impl_::campaign() const
{
    KOVRA_EXPECT(m_campaign);
    return m_campaign.get();
}

bool Session_Impl_::has_campaign_player(const Profile& profile)
{
    return profile.has_property<CampaignPlayer>();
}

void Session_Impl_::set_campaign_player(Profile& profile, std::shared_ptr<CampaignPlayer> player)
{
    profile.set_property(std::move(player));
}

void Session_Impl_::on_skin_loaded()
{
    const int type = campaign_type_from_str(campaign_xml().value("campaign/@type"));
    m_campaign = make_campaign(type);

    // Goes through all stored profiles, not just the one logged in, since any of them may hold a
    // player that has to fit the campaign just made.
    for (std::uint32_t i = 0; i < m_profiles->count(); ++i) {
        const auto profile = m_profiles->at(i);
        const auto player = profile ? profile->property<CampaignPlayer>() : nullptr;
        if (!player)
            continue;
        player->set_game_actions(m_game_actions.get());
        if (!player->check_campaign(m_campaign.get())) {
            report_expectation("Unsuccess player->init_campaign. Shall be new campaign");
            warning_log << "The campaign state of player \"" << profile->name()
                        << "\" does not fit the campaign: it starts anew and its saved games are removed" << std::endl;
            remove_autosave(*player);
            player->init_campaign(m_campaign.get());
        }
    }
}

void Session_Impl_::select_profile(const std::shared_ptr<Profile>& profile)
{
    // Selecting the same profile again posts no actions and leaves the last-logged setting
    // untouched.
    if (profile == m_profile)
        return;
    // Posted while m_profile is still the profile being left; the new one is set only afterwards.
    if (m_profile)
        m_game_actions->post_action(GameActionId::profile_changing);
    m_profile = profile;
    if (m_profile) {
        corvel::user_config().set(kLastLoggedKey, m_profile->name());
        // First selection of this profile. The player gets the registry and the campaign before it
        // is attached, and it is attached before the save, so the stored profile includes it, and
        // before profile_selected is posted.
        if (!has_campaign_player(*m_profile)) {
            auto player = std::make_shared<CampaignPlayer>();
            player->set_game_actions(m_game_actions.get());
            player->init_campaign(campaign());
            set_campaign_player(*m_profile, std::move(player));
            (void)m_profiles->save();  // a failure is logged by the store; the player goes on
        }
        m_game_actions->post_action(GameActionId::profile_selected);
    }
}

void Session_Impl_::logout()
{
    if (!m_profile)
        return;
    m_game_actions->post_action(GameActionId::profile_changing);
    m_profile.reset();
}

// The pointer is borrowed: the profile's own shared pointer keeps the player alive, so use it only
// while the profile holds that player.
CampaignPlayer* Session_Impl_::current_player() const
{
    CampaignPlayer* player = m_profile ? m_profile->property<CampaignPlayer>().get() : nullptr;
    KOVRA_EXPECT(player);
    return player;
}

std::string Session_Impl_::player_id(CampaignPlayer& player) const
{
    // Asked before id(), which makes an id when none is stored; asked afterwards, it could no
    // longer tell a new id from an old one.
    const bool made_now = player.stored_id().empty();
    std::string id = player.id();
    // Stored at once: a run that ends without its exit must not leave the next one without the
    // id, and so without the folder named after it.
    if (made_now)
        (void)m_profiles->save();  // a failure is logged by the store
    return id;
}

std::string Session_Impl_::autosave_path(CampaignPlayer& player) const
{
    return m_folders.player_folder(player_id(player));
}

std::string Session_Impl_::player_autosave_path() const
{
    CampaignPlayer* player = current_player();
    return player ? autosave_path(*player) : std::string();
}

std::string Session_Impl_::level_save_path(const std::string& level_id) const
{
    CampaignPlayer* player = current_player();
    return player ? m_folders.level_save_path(player_id(*player), level_id) : std::string();
}

std::string Session_Impl_::restart_save_path(const std::string& level_id) const
{
    CampaignPlayer* player = current_player();
    return player ? m_folders.restart_save_path(player_id(*player), level_id) : std::string();
}

// A player without an id gets one here, and the profiles are saved, even though the question only
// concerns a file.
bool Session_Impl_::has_level_save(const std::string& level_id) const
{
    CampaignPlayer* player = current_player();
    return player && m_folders.has_level_save(player_id(*player), level_id);
}

void Session_Impl_::remove_level_save(const std::string& level_id)
{
    CampaignPlayer* player = current_player();
    if (!player)
        return;
    // Asks the same PlayerFile object the run reads the save through, since that object remembers
    // a refused read.
    if (const PlayerFile* file = level_save_file(level_id); file && file->write_refused()) {
        error_log << "Not deleting " << file->path() << ": it could not be read, and is left as it is" << std::endl;
        return;
    }
    m_folders.remove_level_save(player_id(*player), level_id);
}

PlayerFile* Session_Impl_::level_save_file(const std::string& level_id)
{
    const std::string path = level_save_path(level_id);
    if (path.empty())
        return nullptr;
    // Builds a file object only for a path not seen before; otherwise it returns the existing one
    // with its remembered state. The map keeps ownership of the object, so callers must not delete
    // it.
    return &m_level_save_files.try_emplace(path, path).first->second;
}

void Session_Impl_::remove_autosave(CampaignPlayer& player)
{
    // A player without an id has no folder: none is made (and stored) only to be removed.
    if (player.stored_id().empty())
        return;
    // An id is already stored at this point, so id() makes no new one and the profiles need no
    // save.
    m_folders.remove_player_folder(player.id());
}

}  // namespace kovra::game::core
