/*
 * Passes the session's public calls on to Session_Impl_, which holds the state, so that callers
 * need not know its type. Two calls do more here: selecting a profile also reads the foul settings
 * again, and the default best results are gathered from the main skin before they go to the
 * results manager in one batch. Best results are added and read under one fixed table key.
 */
#include "core/session/session.h"

#include "base/config/config_store.h"
#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/results/game_score_result.h"
#include "core/session/session_impl.h"
#include "core/skin/skin_attributes.h"

#include "platform/text.h"

#include <vector>

namespace kovra::game::core {

Session::Session(std::unique_ptr<Session_Impl_> impl) : m_impl(std::move(impl)) {}

// Defined here, where Session_Impl_ is a complete type: the unique_ptr needs that to delete it,
// and the header only declares the class.
Session::~Session() = default;

namespace {

std::unique_ptr<Session_Impl_> single_session_impl(Session* owner, Profiles& profiles,
                                                   const std::string& user_data_folder,
                                                   std::unique_ptr<GameActions> game_actions,
                                                   std::shared_ptr<ObjsDataReader> objs_data_reader)
{
    // The owner is still being built, as this runs before its Session base is constructed. The
    // pointer may be stored at this point, but no call may be made through it yet.
    auto impl = std::make_unique<SingleSession_Impl_>(owner, profiles, user_data_folder, std::move(game_actions));
    impl->set_objs_data_reader(std::move(objs_data_reader));
    return impl;
}

}  // namespace

SingleSession::SingleSession(Profiles& profiles, const std::string& user_data_folder,
                             std::unique_ptr<GameActions> game_actions, std::shared_ptr<ObjsDataReader> objs_data_reader)
    : Session(single_session_impl(this, profiles, user_data_folder, std::move(game_actions), std::move(objs_data_reader)))
{
}

ObjsDataReader* Session::objs_data_reader() const
{
    return m_impl->objs_data_reader();
}

Profiles& Session::profiles()
{
    return *m_impl->m_profiles;
}

void Session::select_profile(const std::shared_ptr<Profile>& profile)
{
    m_impl->select_profile(profile);
    // Runs after every call, even when the profile was already selected and the line above
    // returned early, or when nobody is logged in now.
    m_impl->m_foul.reload();
}

void Session::logout()
{
    m_impl->logout();
}

bool Session::logged_in() const
{
    return m_impl->m_profile != nullptr;
}

std::shared_ptr<Profile> Session::profile() const
{
    return m_impl->m_profile;
}

std::string Session::last_logged_profile_name() const
{
    // Logging out does not clear this setting, so it still names the last profile selected.
    return corvel::user_config().get("profiles/@last_logged", std::string());
}

GameActions& Session::game_actions()
{
    return *m_impl->m_game_actions;
}

const CampaignBase* Session::campaign() const
{
    return m_impl->campaign();
}

ResultsManager& Session::results_manager()
{
    return m_impl->m_results;
}

std::uint32_t Session::add_result(const ResultEntry& entry)
{
    return m_impl->m_results.add_game_result(kBestResultsTableKey, entry);
}

void Session::clear_results()
{
    // Empties the level results along with the best results, because the manager clears both of
    // its records.
    m_impl->m_results.clear();
}

std::vector<ResultEntry> Session::best_results(std::uint32_t count) const
{
    return m_impl->m_results.game_results(kBestResultsTableKey, count);
}

void Session::fill_default_best_results()
{
    const SkinAttributes* skin = main_skin_attributes();
    if (!skin)
        return;
    std::vector<ResultEntry> rows;
    // The numbering must have no gap: with player1, player2 and player4 in the skin, the loop
    // stops at 3 and takes two rows. A skin without player1 gives no rows.
    for (int n = 1;; ++n) {
        const std::string path = "menu/best-results/default/player" + std::to_string(n);
        if (!skin->attribute_exist(path, "score"))
            break;
        const int score = skin->int_value(path, "score");
        const std::string name = platform::utf16_to_ansi(skin->text(path));
        rows.emplace_back(name, std::make_shared<GameScoreResult>(score));
    }
    // The rows join those already in the table. Unless the table is emptied first, a second call
    // enters the same defaults again, up to the table's limit.
    m_impl->m_results.add_game_results(kBestResultsTableKey, rows);  // one write for the whole table
}

const FoulSettings& Session::foul() const
{
    return m_impl->m_foul;
}

bool Session::has_level_save(const std::string& level_id) const
{
    return m_impl->has_level_save(level_id);
}

void Session::remove_level_save(const std::string& level_id)
{
    m_impl->remove_level_save(level_id);
}

std::string Session::level_save_path(const std::string& level_id) const
{
    return m_impl->level_save_path(level_id);
}

PlayerFile* Session::level_save_file(const std::string& level_id)
{
    return m_impl->level_save_file(level_id);
}

std::string Session::player_autosave_path() const
{
    return m_impl->player_autosave_path();
}

std::string Session::restart_save_path(const std::string& level_id) const
{
    return m_impl->restart_save_path(level_id);
}

void Session::remove_player_autosave()
{
    if (CampaignPlayer* player = m_impl->current_player())
        m_impl->remove_autosave(*player);
}

void Session::remove_autosave_of(const Profile& profile)
{
    // Works for a profile that is not logged in, and a missing player is passed over without a
    // report. The shared pointer keeps the player alive during the removal.
    if (const std::shared_ptr<CampaignPlayer> player = profile.property<CampaignPlayer>())
        m_impl->remove_autosave(*player);
}

void Session::write_stats(io::OStream& out) const
{
    m_impl->m_stats.write(out);
}

void Session::read_stats(io::IStream& in)
{
    m_impl->m_stats.read(in);
}

SessionStats& Session::stats()
{
    return m_impl->m_stats;
}

}  // namespace kovra::game::core
