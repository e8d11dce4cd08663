// Checks that what a run left in a user's data folder loads cleanly through the game's own
// readers: the profiles (with each player's campaign state), the results and the statistics. It
// also fails on any file the game kept aside as damaged ("*.bad") and lists the levels' saved
// games it finds. Run it in the folder the game runs in (the parent of its "data").
//   save_check USER_FOLDER
// Exit status: 0 all clean, 1 a problem (each one printed), 2 usage.

#include "base/command_line.h"
#include "base/io/stream_values.h"
#include "core/player/player_file.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/session/session.h"
#include "core/session/session_stats.h"
#include "logic/actions/session_game_actions.h"
#include "platform/message_box.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kovra::game::core;

int problems = 0;

void problem(const std::string& what)
{
    std::printf("save_check: PROBLEM %s\n", what.c_str());
    ++problems;
}

// Damaged files kept aside, and the saved games of levels, anywhere below the folder.
void look_through(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.ends_with(".bad"))
            problem("a damaged file was kept aside: " + it->path().string());
        else if (name.starts_with("level_") && it->is_regular_file(error))
            std::printf("save_check: level save %s (%llu bytes)\n", it->path().string().c_str(),
                        static_cast<unsigned long long>(it->file_size(error)));
    }
    if (error)
        problem("cannot look through \"" + folder.string() + "\": " + error.message());
}

void check(const std::string& folder)
{
    Profiles profiles;
    profiles.load(folder + kProfilesFileName);
    if (!profiles.load_problem().empty())
        problem(profiles.load_problem());
    std::printf("save_check: %u profiles\n", profiles.count());
    for (std::uint32_t i = 0; i < profiles.count(); ++i)
        std::printf("save_check: profile \"%s\"\n", profiles.at(i)->name().c_str());

    SingleSession session(profiles, folder, std::make_unique<kovra::game::logic::SessionGameActions>());
    if (!session.results_manager().load_problem().empty())
        problem(session.results_manager().load_problem());

    // As the program reads it: a version byte, then the session's statistics.
    PlayerFile stats(folder + kStatsFileName);
    const PlayerFileLoad read = stats.read([&](kovra::io::IStream& in) {
        std::uint8_t version = 0;
        kovra::io::read_pod<1>(in, version);
        session.read_stats(in);
    });
    if (!stats.problem().empty())
        problem(stats.problem());
    std::printf("save_check: statistics %s\n", read == PlayerFileLoad::loaded ? "loaded" : read == PlayerFileLoad::missing ? "missing" : "NOT loaded");
    if (read == PlayerFileLoad::refused)
        problem("the statistics file could not be read: " + stats.path());
    look_through(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    kovra::CommandLine line("usage: save_check USER_FOLDER\n");
    line.positional("USER_FOLDER", folder);
    if (!line.parse(argc, argv))
        return 2;
    if (!folder.ends_with('/'))
        folder += '/';
    // A box a reader shows is a problem said on the output, never a wait for an answer.
    (void)platform::set_message_box_handler([](const char* text, const char*, std::uint32_t, void*) {
        problem(std::string("a box was shown: ") + (text ? text : ""));
        return static_cast<int>(platform::id_ok);
    });
    try {
        check(folder);
    } catch (const std::exception& e) {
        problem(std::string("reading failed: ") + e.what());
    }
    std::printf("save_check: %s\n", problems == 0 ? "clean" : "PROBLEMS FOUND");
    return problems == 0 ? 0 : 1;
}
