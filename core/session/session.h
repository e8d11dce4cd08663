#pragma once
// The root of the game's persistent data while the program runs: the profiles (lent by the
// application), the logged-in profile, the campaign, statistics, the game-action registry, the
// best results and the foul settings. Screens and the campaign flow reach everything through
// this public face; the work is done by Session_Impl_ (core/session/session_impl.h).

#include "core/session/foul_settings.h"
#include "core/results/result_entry.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core {

class CampaignBase;
class GameActions;
class ObjsDataReader;
class PlayerFile;
class Profile;
class Profiles;
class ResultsManager;
class Session_Impl_;
struct SessionStats;

class Session {
public:
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] Profiles& profiles();
    // Logs the profile in (null: nobody), giving it a campaign player on its first selection;
    // listeners see `profile_changing` before leaving a profile and `profile_selected` after entering
    // one. Then the foul settings are read again.
    void select_profile(const std::shared_ptr<Profile>& profile);
    // Sends 43 and logs the profile out; nothing when nobody is logged in.
    void logout();
    [[nodiscard]] bool logged_in() const;
    [[nodiscard]] std::shared_ptr<Profile> profile() const;
    // The user setting "profiles/@last_logged"; empty when absent.
    [[nodiscard]] std::string last_logged_profile_name() const;
    [[nodiscard]] GameActions& game_actions();
    // The object data of the levels (logic/objects_data/objs_data_reader.h); null for a session
    // made without one (the core's own tests, which have no level objects).
    [[nodiscard]] ObjsDataReader* objs_data_reader() const;
    // The campaign built when the skins were loaded; null (reported as "m_campaign") before.
    [[nodiscard]] const CampaignBase* campaign() const;

    [[nodiscard]] ResultsManager& results_manager();
    // The entry's place in the best results (1 the best), or 0.
    std::uint32_t add_result(const ResultEntry& entry);
    void clear_results();
    [[nodiscard]] std::vector<ResultEntry> best_results(std::uint32_t count) const;
    // Fills the best results from the main skin ("menu/best-results/default/player1", ...).
    void fill_default_best_results();
    [[nodiscard]] const FoulSettings& foul() const;

    // The current player's saves (an empty path, with "player" reported, when nobody with a
    // campaign player is logged in; a level id of the wrong form gives an empty path too).
    [[nodiscard]] bool has_level_save(const std::string& level_id) const;
    // Deletes the save, unless its last read had to leave it in place unread (a folder, named
    // pipe or unreadable file there): what the player cannot read is not theirs to lose.
    void remove_level_save(const std::string& level_id);
    [[nodiscard]] std::string level_save_path(const std::string& level_id) const;
    // The current player's save of the level as one file for the whole run, read and written
    // through it, so a save whose read was refused is not written over later in the run
    // (player_file.h); null when there is no path.
    [[nodiscard]] PlayerFile* level_save_file(const std::string& level_id);
    [[nodiscard]] std::string player_autosave_path() const;
    [[nodiscard]] std::string restart_save_path(const std::string& level_id) const;
    // Deletes the current player's whole autosave folder.
    void remove_player_autosave();
    // Deletes the whole autosave folder of a profile's player (a removed one's); nothing when the
    // profile has no player or the player no folder.
    void remove_autosave_of(const Profile& profile);

    // The session's statistics: u8 0, the record, the table.
    void write_stats(io::OStream& out) const;
    void read_stats(io::IStream& in);
    [[nodiscard]] SessionStats& stats();

protected:
    explicit Session(std::unique_ptr<Session_Impl_> impl);

private:
    std::unique_ptr<Session_Impl_> m_impl;
};

// The one kind of session of the single-player game.
class SingleSession final : public Session {
public:
    // The profiles store outlives the session; the user's data folder ends with a separator;
    // the registry (see logic/actions/session_game_actions.h) and the object data reader are
    // owned from now on (the reader is built by the layer that knows the level objects).
    SingleSession(Profiles& profiles, const std::string& user_data_folder, std::unique_ptr<GameActions> game_actions,
                  std::shared_ptr<ObjsDataReader> objs_data_reader = nullptr);
};

}  // namespace kovra::game::core
