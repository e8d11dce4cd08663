#pragma once
// The saved game of a level in progress: written when the player leaves a running level, read
// back (and deleted) the next time the level is prepared. It lies in the player's autosave
// folder ("level_" + the level id) and holds a flag byte (1: the blot record follows), the level
// files, the game's record and the blot foul's record. It is written whole to a temporary file
// and renamed over the old save; a save that cannot be read is kept aside as "<save>.bad".

#include "base/base_fwd.h"
#include "core/core_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <functional>
#include <string>

namespace kovra::game::gui {

// What the play desktop adds to a save and does while one is read. Each may be empty.
struct LevelSaveHooks {
    // The blot foul's record, given the save's path (the blot keeps its picture beside it). A
    // save is written with the blot record exactly when save_blot is set; a save that has one
    // needs load_blot to be read.
    std::function<void(io::OStream&, const std::string& save_path)> save_blot;
    std::function<void(io::IStream&, const std::string& save_path)> load_blot;
    // Before the game reads its record: the renderers of the old objects go.
    std::function<void()> clear_renderers;
    // After the level files are read, before the game: the darkenings of the level's file
    // (see darkening_file).
    std::function<void(const std::string& darkening_file)> load_darkenings;
};

// The darkening picture of a level: "data/gui/Lightings/" and the "level/darkening/@file_name"
// of the level's description (its base path + ".xml"); empty when it names none.
[[nodiscard]] std::string darkening_file(const LevelFiles& files);

// Where a save keeps its blot picture: the save's path without its extension, "_foul_blot.png".
[[nodiscard]] std::string level_save_picture_path(const std::string& save_path);

// Writes the level's save for the logged-in player. False, logged, when there is no path for
// it (nobody logged in, an id that names no file) or it could not be written; an older save
// then stays as it was.
bool save_level(core::Session& session, const LevelFiles& files, logic::Game& game, const LevelSaveHooks& hooks);

enum class LevelSaveRead {
    missing,  // no save of this level: nothing was read
    loaded,   // read whole into the game and the level files
    damaged,  // could not be read: kept aside (or, when even that failed, left in place)
};

struct LevelSaveResult {
    LevelSaveRead read = LevelSaveRead::missing;
    // For a damaged save: what was wrong, naming the file and where it was kept.
    std::string problem;
};

// Reads the logged-in player's save of the level: the level files into files, then the game,
// started through the creator from the save (its objects attached, action `level_objs_created`
// posted). Answers loaded only when the whole record was read, every object of it; for anything
// less files are as they were and the game and the renderers hold a part of the save.
[[nodiscard]] LevelSaveResult load_level(core::Session& session, LevelFiles& files, logic::Game& game,
                                         logic::GameCreator& creator, const LevelSaveHooks& hooks);

// How a level is prepared from its save: the game is reset and the save read. A save read
// whole stays where it is until a newer save replaces it or the level ends (its owner removes
// it then); a damaged one is kept aside as "<save>.bad" and the game reset again (with its
// renderers cleared), so the level starts fresh. Without a save nothing happens.
[[nodiscard]] LevelSaveResult resume_level(core::Session& session, LevelFiles& files, logic::Game& game,
                                           logic::GameCreator& creator, const LevelSaveHooks& hooks);

}  // namespace kovra::game::gui
