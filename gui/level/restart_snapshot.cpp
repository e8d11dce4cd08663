#include "gui/level/restart_snapshot.h"

#include "base/files/directories.h"
#include "base/files/directory_iterator.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/player_file.h"
#include "core/player/profile.h"
#include "core/results/results_manager.h"
#include "core/session/session.h"
#include "gui/level/level_files.h"
#include "gui/level/level_save.h"
#include "platform/damaged_file.h"
#include "platform/file_system.h"

#include <string>
#include <vector>

namespace kovra::game::gui {

namespace {

struct SnapshotPaths {
    std::string folder;       // "<player's autosave>/restart_for_<level id>"
    std::string player_file;  // its player record
    std::string autosave;     // the player's autosave folder
    std::string results;      // the session's results file
    std::string results_copy;  // its copy in the snapshot
};

std::string snapshot_file_name_of(const std::string& path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

core::CampaignPlayer* snapshot_player(core::Session& session)
{
    const auto profile = session.profile();
    return profile ? profile->property<core::CampaignPlayer>().get() : nullptr;
}

// The logged-in player, with the paths of its snapshot of the level; null when there is no
// player ("player" reported), the id names no folder or the player's folder is a symbolic link
// (as for the session's own deletions, nothing is deleted or replaced through one).
core::CampaignPlayer* snapshot_of(core::Session& session, const LevelFiles& files, SnapshotPaths& paths)
{
    core::CampaignPlayer* player = snapshot_player(session);
    if (!KOVRA_EXPECT(player))
        return nullptr;
    paths.folder = session.restart_save_path(files.save_id());
    if (paths.folder.empty())
        return nullptr;
    paths.player_file = paths.folder + "/" + kSnapshotPlayerFileName;
    paths.autosave = session.player_autosave_path();
    if (platform::is_symbolic_link(paths.autosave)) {
        error_log << "No restart snapshot in \"" << paths.autosave << "\": the player's folder is a symbolic link"
                  << std::endl;
        return nullptr;
    }
    paths.results = session.results_manager().path();
    paths.results_copy = paths.folder + "/" + snapshot_file_name_of(paths.results);
    return player;
}

// The plain files directly in the folder (no folders, no symbolic links), less the damaged
// copies kept aside there: the level never reads them back, and one may be huge.
std::vector<std::string> snapshot_files_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : DirectoryIterator(folder + "/*", DirectoryIterator::accept_files)) {
        const std::string path = entry.full_path();
        if (platform::is_damaged_file_name(path))
            continue;
        if (!platform::is_symbolic_link(path) && platform::file_kind(path) == platform::FileKind::regular)
            names.push_back(entry.file_name);
    }
    return names;
}

// Reports the condition's text when it does not hold.
bool snapshot_expect(bool holds, const char* condition_text)
{
    return holds || report_expectation(condition_text);
}

// Copies beside the destination, then renames over it: the destination is never missing nor
// half written. False, logged, when it failed (the destination then as it was).
bool snapshot_copy_into_place(const std::string& from, const std::string& to)
{
    const std::string temporary = to + ".restoring";
    if (copy_file(from, temporary, true) && move_file(temporary, to))
        return true;
    (void)delete_file(temporary);
    error_log << "Cannot put \"" << from << "\" back as \"" << to << "\"" << std::endl;
    return false;
}

}  // namespace

void write_restart_snapshot(core::Session& session, const LevelFiles& files)
{
    SnapshotPaths paths;
    core::CampaignPlayer* player = snapshot_of(session, files, paths);
    if (!player)
        return;

    if (file_exists(paths.folder))
        (void)remove_directory_tree(paths.folder);
    (void)create_directories(paths.folder + "/");
    for (const std::string& name : snapshot_files_in(paths.autosave))
        if (!copy_file(paths.autosave + "/" + name, paths.folder + "/" + name, true))
            error_log << "Cannot copy \"" << name << "\" into the restart snapshot \"" << paths.folder << "\""
                      << std::endl;

    snapshot_expect(!file_exists(paths.player_file), "!File::exists(player_data_file)");
    core::PlayerFile player_file(paths.player_file);
    (void)player_file.write([player](io::OStream& out) { player->save(out); });

    if (!file_exists(paths.results))
        (void)session.results_manager().save();
    if (!snapshot_expect(file_exists(paths.results), "File::exists(path)"))
        return;
    snapshot_expect(!file_exists(paths.results_copy), "!File::exists(level_restart_folder + \"/\" + file_name)");
    const bool ok = copy_file(paths.results, paths.results_copy, true);
    KOVRA_EXPECT(ok);
}

void restore_restart_snapshot(core::Session& session, const LevelFiles& files)
{
    SnapshotPaths paths;
    core::CampaignPlayer* player = snapshot_of(session, files, paths);
    if (!player)
        return;
    if (!snapshot_expect(file_exists(paths.player_file), "File::exists(player_data_file)"))
        return;

    // Read into a copy: a record that cannot be read leaves the player as it is.
    core::CampaignPlayer restored(*player);
    core::PlayerFile player_file(paths.player_file);
    if (player_file.read([&restored](io::IStream& in) { restored.load(in); }) == core::PlayerFileLoad::loaded) {
        const core::CampaignPlayer::LessonStates lessons = player->tutor_lessons();
        // A level restarted once it was finished (from its level complete box) stays finished
        // for the campaign: the player may leave the new play and go on with the next chapter.
        if (const auto& before = restored.progress(); before && player->progress() && before != player->progress())
            before->keep_played_actions(before->level_id_curr(), *player->progress());
        *player = restored;
        player->set_tutor_lessons(lessons);
    }

    if (snapshot_expect(file_exists(paths.results_copy), "File::exists(results_for_restart_path)") &&
        snapshot_copy_into_place(paths.results_copy, paths.results))
        (void)session.results_manager().load();

    // This level's own save files come back as they were when the level started: put back,
    // or deleted when the snapshot has none.
    const std::string save_path = session.level_save_path(files.save_id());
    for (const std::string& path : {save_path, level_save_picture_path(save_path)}) {
        const std::string kept = paths.folder + "/" + snapshot_file_name_of(path);
        if (file_exists(kept))
            (void)snapshot_copy_into_place(kept, path);
        else if (file_exists(path) && !delete_file(path))
            error_log << "Cannot delete \"" << path << "\" of the restarted level" << std::endl;
    }

    (void)remove_directory_tree(paths.folder);
}

}  // namespace kovra::game::gui
