#include "gui/level/level_save.h"

#include "base/files/file_operations.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/player/player_file.h"
#include "core/session/session.h"
#include "gui/level/level_files.h"
#include "logic/game/game.h"

namespace kovra::game::gui {

namespace {

// The save lies under the level's name, but what it names is what would be played: a save
// naming another level, or its own level in another level's folder, would play that one and be
// written back under another name. Its folder may be an older levels folder (the saved folder
// is kept), but it is the folder of its id.
bool names_same_level(const LevelFiles& saved, const LevelFiles& level)
{
    const std::string& folder = saved.base_path();
    const std::string folder_name = folder.substr(folder.find_last_of("/\\") + 1);  // whole when no separator
    return saved.save_id() == level.save_id() && saved.id() == level.id() && folder_name == saved.id();
}

// A level as the refusal of a save names it: its name, id and folder tell two levels apart.
std::string described_level(const LevelFiles& files)
{
    return "\"" + files.save_id() + "\" (id \"" + files.id() + "\", " + files.base_path() + ")";
}

// Why a save that names_same_level refused is not this level's, naming both.
std::string other_level_problem(const LevelFiles& saved, const LevelFiles& level)
{
    if (saved.save_id() == level.save_id() && saved.id() == level.id())
        return "it holds the level " + described_level(saved) + " in a folder not named after its id";
    return "it holds the level " + described_level(saved) + ", not " + described_level(level);
}

}  // namespace

std::string darkening_file(const LevelFiles& files)
{
    const corvel::XmlAttributesReader description(files.base_path() + ".xml");
    if (!description.loaded() || !description.exists("level/darkening/@file_name"))
        return {};
    return "data/gui/Lightings/" + description.value("level/darkening/@file_name");
}

std::string level_save_picture_path(const std::string& save_path)
{
    const std::size_t name = save_path.find_last_of("/\\") + 1;  // 0 without a folder
    const std::size_t dot = save_path.rfind('.');
    const std::size_t stem_end = dot != std::string::npos && dot > name ? dot : save_path.size();
    return save_path.substr(0, stem_end) + "_foul_blot.png";
}

bool save_level(core::Session& session, const LevelFiles& files, logic::Game& game, const LevelSaveHooks& hooks)
{
    // The file the level's read went through: a save it had to leave unread is not written over.
    core::PlayerFile* file = session.level_save_file(files.save_id());
    if (!file) {
        error_log << "The level \"" << files.save_id() << "\" is not saved: it has no save path" << std::endl;
        return false;
    }
    const std::string& path = file->path();
    return file->write([&](io::OStream& out) {
        io::write_pod<1>(out, static_cast<std::uint8_t>(hooks.save_blot ? 1 : 0));
        files.save(out);
        game.save(out);
        if (hooks.save_blot)
            hooks.save_blot(out, path);
    });
}

LevelSaveResult load_level(core::Session& session, LevelFiles& files, logic::Game& game, logic::GameCreator& creator,
                           const LevelSaveHooks& hooks)
{
    core::PlayerFile* file = session.level_save_file(files.save_id());
    if (!file)
        return {};
    const std::string& path = file->path();
    const LevelFiles previous = files;
    const core::PlayerFileLoad read = file->read([&](io::IStream& in) {
        if (hooks.clear_renderers)
            hooks.clear_renderers();
        std::uint8_t has_blot = 0;
        io::read_pod<1>(in, has_blot);
        LevelFiles saved_files = files;
        saved_files.load(in);
        if (!in)
            core::throw_damaged("its level files cannot be read");
        if (!names_same_level(saved_files, files))
            core::throw_damaged(other_level_problem(saved_files, files));
        files = saved_files;  // the game loads the level the save names
        if (hooks.load_darkenings)
            hooks.load_darkenings(darkening_file(files));
        game.start(creator, &in);
        if (!in)
            core::throw_damaged("its game cannot be read");
        // A skipped object leaves the stream good but the level without it: a scene that
        // would be saved over the file it came from.
        if (in.skipped_objects() != 0)
            core::throw_damaged(std::to_string(in.skipped_objects()) + " of its objects are of no known class");
        if (has_blot) {
            if (!hooks.load_blot)
                core::throw_damaged("it holds a blot record that cannot be read here");
            hooks.load_blot(in, path);
        }
    });
    switch (read) {
    case core::PlayerFileLoad::missing:
        return {};
    case core::PlayerFileLoad::loaded:
        return {LevelSaveRead::loaded, {}};
    case core::PlayerFileLoad::damaged:
    case core::PlayerFileLoad::refused:
        break;
    }
    files = previous;
    return {LevelSaveRead::damaged, file->problem()};
}

LevelSaveResult resume_level(core::Session& session, LevelFiles& files, logic::Game& game, logic::GameCreator& creator,
                             const LevelSaveHooks& hooks)
{
    const std::string level_id = files.save_id();
    if (!session.has_level_save(level_id))
        return {};
    game.reset();
    LevelSaveResult result = load_level(session, files, game, creator, hooks);
    if (result.read == LevelSaveRead::loaded) {
        // The save stays until a newer one replaces it or the level ends: a run that stops
        // without leaving the level (a crash, a kill) still finds it.
        info_log << "level \"" << level_id << "\" resumed from its save" << std::endl;
        return result;
    }
    // What the save held so far goes; the level starts fresh.
    if (hooks.clear_renderers)
        hooks.clear_renderers();
    game.reset();
    return result;
}

}  // namespace kovra::game::gui
