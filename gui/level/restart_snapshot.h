#pragma once
// The level-restart snapshot: when a level starts anew, a copy of the player's campaign record,
// of the results file and of the files of the player's autosave folder (less the damaged copies
// kept aside there) goes into the folder "restart_for_" + the level id there; a failed mission
// or a restart puts them back, so that the level leaves no trace in the player's progress.
// Putting back replaces the player record (its tutorial lessons kept), the results file and this
// level's own save files, each by a temporary copy renamed into place; the saves of other levels
// stay as they are. Then the snapshot goes.

#include "core/core_fwd.h"
#include "gui/gui_fwd.h"

namespace kovra::game::gui {

// The name of the player record in the snapshot folder.
inline constexpr char kSnapshotPlayerFileName[] = "player_data.dat";

// Replaces the level's snapshot of the logged-in player. Nothing without a logged-in campaign
// player or a level id that may name a folder (reported). What cannot be copied is reported.
void write_restart_snapshot(core::Session& session, const LevelFiles& files);

// Puts the level's snapshot back and removes it. Nothing without a snapshot player record
// ("File::exists(player_data_file)" reported). A player record that cannot be read is logged
// and the player stays as it is; the results and this level's files are put back all the same.
void restore_restart_snapshot(core::Session& session, const LevelFiles& files);

}  // namespace kovra::game::gui
