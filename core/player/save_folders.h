#pragma once
// The paths of what the game keeps for its players below the user's data folder: the shared
// results file, the autosave folder and, inside it, one folder per player (named by the
// player's id) holding the saved games and restart saves of levels. Forming a path never
// touches the disk. Ids and level ids that do not have their proper form name no path, and
// every deletion stays inside the autosave folder without following symbolic links.

#include <string>
#include <string_view>

namespace kovra::game::core {

// A level id that may name a level's files: a campaign id ("c;l") or a plain name such as
// "forest": 1 to 128 of the characters A-Z, a-z, 0-9, "_", "-", ".", ";", not beginning with
// "." and without "..". Separators, drive prefixes and the characters a file name cannot hold
// are refused, so that the id never leads a path out of its folder.
[[nodiscard]] bool is_level_file_id(std::string_view id);

class SaveFolders {
public:
    // The user's data folder, ending with a separator (or empty: paths relative to the
    // current folder).
    explicit SaveFolders(std::string user_data_folder) : m_folder(std::move(user_data_folder)) {}

    [[nodiscard]] const std::string& user_data_folder() const { return m_folder; }
    // The data folder followed by "saves\results.bin".
    [[nodiscard]] std::string results_path() const;
    // The data folder followed by "saves\autosave".
    [[nodiscard]] std::string autosave_folder() const;

    // The autosave folder, "/", the player's id (as CampaignPlayer::id answers it). An id that
    // is not of the player-id form answers an empty text and is logged.
    [[nodiscard]] std::string player_folder(const std::string& player_id) const;
    // The player's folder, "/level_", the level id; empty (logged) for an id that is not a
    // level file id.
    [[nodiscard]] std::string level_save_path(const std::string& player_id, const std::string& level_id) const;
    // The player's folder, "/restart_for_", the level id; empty (logged) as above.
    [[nodiscard]] std::string restart_save_path(const std::string& player_id, const std::string& level_id) const;

    // Whether a file or folder exists at the level save path.
    [[nodiscard]] bool has_level_save(const std::string& player_id, const std::string& level_id) const;
    // Deletes the level save when it is a file (a folder of that name stays). Refused, and
    // logged, when the player's folder is a symbolic link. True when a file was deleted.
    bool remove_level_save(const std::string& player_id, const std::string& level_id) const;
    // Removes the player's folder with everything in it; a symbolic link in its place is
    // removed as a link and nothing it points to is touched. True when the folder is gone.
    bool remove_player_folder(const std::string& player_id) const;

private:
    [[nodiscard]] std::string level_file_path(const std::string& player_id, const char* prefix,
                                              const std::string& level_id) const;

    std::string m_folder;
};

}  // namespace kovra::game::core
