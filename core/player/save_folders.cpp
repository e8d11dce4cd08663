/*
 * Joins folder names and ids into the paths of a player's files, and looks up or deletes what lies
 * there. Ids are checked before they join a path: the level id in level_file_path, then the player
 * id in player_folder. A malformed id is logged and becomes an empty path, and the methods that go
 * to the disk test for that empty path first. The data folder given at construction is the sole
 * state, so the methods can be called in any order.
 */
#include "core/player/save_folders.h"

#include "base/files/directories.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "core/player/player_id.h"
#include "platform/file_system.h"

#include <algorithm>

namespace kovra::game::core {

bool is_level_file_id(std::string_view id)
{
    constexpr std::size_t longest = 128;
    // The tests run left to right, so front() is reached only for a non-empty id. An id such as
    // "a..b" ends here, although each of its characters would pass the test below.
    if (id.empty() || id.size() > longest || id.front() == '.' || id.find("..") != std::string_view::npos)
        return false;
    // Spelled-out ranges do not depend on the locale. "/", "\" and ":" fall outside them, so the
    // id stays a single part of the path.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ';';
    });
}

std::string SaveFolders::results_path() const
{
    return m_folder + "saves/results.bin";
}

std::string SaveFolders::autosave_folder() const
{
    return m_folder + "saves/autosave";
}

std::string SaveFolders::player_folder(const std::string& player_id) const
{
    if (!is_player_id(player_id)) {
        error_log << "Refused player id \"" << player_id << "\": it names no save folder" << std::endl;
        return {};
    }
    return autosave_folder() + "/" + player_id;
}

std::string SaveFolders::level_file_path(const std::string& player_id, const char* prefix,
                                         const std::string& level_id) const
{
    if (!is_level_file_id(level_id)) {
        error_log << "Refused level id \"" << level_id << "\": it names no save" << std::endl;
        return {};
    }
    // player_folder has already logged a refused player id. Without the test for empty, prefix and
    // level id alone would form "/level_forest", a path at the root of the file system.
    const std::string folder = player_folder(player_id);
    return folder.empty() ? folder : folder + prefix + level_id;
}

std::string SaveFolders::level_save_path(const std::string& player_id, const std::string& level_id) const
{
    return level_file_path(player_id, "/level_", level_id);
}

std::string SaveFolders::restart_save_path(const std::string& player_id, const std::string& level_id) const
{
    return level_file_path(player_id, "/restart_for_", level_id);
}

bool SaveFolders::has_level_save(const std::string& player_id, const std::string& level_id) const
{
    const std::string path = level_save_path(player_id, level_id);
    return !path.empty() && file_exists(path);
}

bool SaveFolders::remove_level_save(const std::string& player_id, const std::string& level_id) const
{
    const std::string path = level_save_path(player_id, level_id);
    if (path.empty() || !file_exists(path))
        return false;
    if (platform::is_symbolic_link(player_folder(player_id))) {
        // Deleting through the link would reach outside the autosave folder.
        error_log << "Not deleting \"" << path << "\": the player's folder is a symbolic link" << std::endl;
        return false;
    }
    return delete_file(path);
}

bool SaveFolders::remove_player_folder(const std::string& player_id) const
{
    const std::string folder = player_folder(player_id);
    if (folder.empty() || !file_exists(folder))
        return false;
    return remove_directory_tree(folder);  // a link goes as a link; links inside are not followed
}

}  // namespace kovra::game::core
