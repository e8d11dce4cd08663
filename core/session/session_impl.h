#pragma once
// What stands behind the session's public face: the data it holds and how it reacts to the
// skins being loaded (the campaign is built and every player checked against it) and to a
// profile being selected.

#include "core/campaign/campaign_base.h"
#include "core/session/foul_settings.h"
#include "core/actions/game_actions.h"
#include "core/results/results_manager.h"
#include "core/player/save_folders.h"
#include "core/session/session_stats.h"

#include <map>
#include <memory>
#include <string>

namespace kovra::game::core {

class CampaignPlayer;
class ObjsDataReader;
class Profile;
class Profiles;
class Session;

class Session_Impl_ {
public:
    Session_Impl_(Session* owner, Profiles& profiles, const std::string& user_data_folder,
                  std::unique_ptr<GameActions> game_actions);
    virtual ~Session_Impl_();
    Session_Impl_(const Session_Impl_&) = delete;
    Session_Impl_& operator=(const Session_Impl_&) = delete;

    void select_profile(const std::shared_ptr<Profile>& profile);
    void logout();
    // Handler of `skins_loaded`: builds the campaign of the type the campaign file names (the type
    // "empty" is the fatal error "campaign_empty") and checks every player against it.
    void on_skin_loaded();
    [[nodiscard]] const CampaignBase* campaign() const;

    [[nodiscard]] std::string results_path() const { return m_folders.results_path(); }
    [[nodiscard]] std::string autosave_folder() const { return m_folders.autosave_folder(); }
    // The player's autosave folder (its id is made when it has none).
    [[nodiscard]] std::string autosave_path(CampaignPlayer& player) const;
    // The logged-in player's, or null reported as "player".
    [[nodiscard]] CampaignPlayer* current_player() const;
    [[nodiscard]] std::string player_autosave_path() const;
    [[nodiscard]] std::string level_save_path(const std::string& level_id) const;
    [[nodiscard]] std::string restart_save_path(const std::string& level_id) const;
    [[nodiscard]] bool has_level_save(const std::string& level_id) const;
    void remove_level_save(const std::string& level_id);
    [[nodiscard]] PlayerFile* level_save_file(const std::string& level_id);
    // Removes the player's autosave folder with everything in it.
    void remove_autosave(CampaignPlayer& player);

    // The reader is handed over once, right after construction, by the session that owns it.
    void set_objs_data_reader(std::shared_ptr<ObjsDataReader> reader) { m_objs_data_reader = std::move(reader); }
    [[nodiscard]] ObjsDataReader* objs_data_reader() const { return m_objs_data_reader.get(); }

    [[nodiscard]] static bool has_campaign_player(const Profile& profile);
    static void set_campaign_player(Profile& profile, std::shared_ptr<CampaignPlayer> player);

private:
    friend class Session;

    // The player's id, made when it has none; a new one is saved with the profiles at once.
    [[nodiscard]] std::string player_id(CampaignPlayer& player) const;

    Session* m_owner = nullptr;
    Profiles* m_profiles = nullptr;
    std::shared_ptr<Profile> m_profile;
    std::unique_ptr<CampaignBase> m_campaign;
    SessionStats m_stats;
    // Shared only so that the core can hold it without knowing its type; the session is its
    // one owner. Goes after the registry, as it came before it.
    std::shared_ptr<ObjsDataReader> m_objs_data_reader;
    std::unique_ptr<GameActions> m_game_actions;
    FoulSettings m_foul;
    SaveFolders m_folders;
    std::map<std::string, PlayerFile> m_level_save_files;  // by path
    ResultsManager m_results;
};

class SingleSession_Impl_ final : public Session_Impl_ {
public:
    using Session_Impl_::Session_Impl_;
};

}  // namespace kovra::game::core
