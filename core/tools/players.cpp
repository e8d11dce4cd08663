// Looks at and changes the player's files from the command line: profiles, best results and
// level results, in the user's data folder (KOVRA_DATA_HOME moves its home).
//   players [--folder NAME] profiles | add-profile NAME | remove-profile NAME
//   players [--folder NAME] results [LEVEL...] | add-result NAME SCORE | add-level-result NAME LEVEL SCORE
#include "core/game_score_result.h"
#include "core/profiles.h"
#include "core/results_manager.h"
#include "core/score_level_result.h"
#include "core/user_data_folder.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kovra::game::core;

constexpr std::uint32_t kBestResultsLimit = 10;

// Returns 2, which main passes on as the exit status for a malformed command line; a command that
// is well formed but fails ends with 1.
int usage()
{
    std::fprintf(stderr,
                 "usage: players [--folder NAME] COMMAND\n"
                 "  profiles                         list the profiles\n"
                 "  add-profile NAME                 add a profile\n"
                 "  remove-profile NAME              remove a profile\n"
                 "  results [LEVEL...]               list the best results and the levels' results\n"
                 "  add-result NAME SCORE            enter a game's score in the best results\n"
                 "  add-level-result NAME LEVEL SCORE  add a level's score\n"
                 "The files are below $KOVRA_DATA_HOME (else the XDG data home) / NAME (default \"kovra\").\n");
    return 2;
}

bool parse_score(const char* text, std::int32_t& score)
{
    const char* end = text + std::strlen(text);
    // from_chars skips no blanks and takes no leading plus, and the stop test demands that the
    // whole text is used: "12x" stops at the x and is refused, as are an empty text and a number
    // beyond 32 bits. For "12x" the score has already been set to 12, so it may be used only after
    // a true result.
    const auto [stop, error] = std::from_chars(text, end, score);
    return error == std::errc() && stop == end;
}

int list_profiles(Profiles& profiles)
{
    for (std::uint32_t i = 0; i < profiles.count(); ++i)
        std::printf("%s\n", profiles.at(i)->name().c_str());
    return 0;
}

int list_results(const ResultsManager& results, const std::vector<std::string>& levels)
{
    std::uint32_t place = 1;
    for (const ResultEntry& entry : results.game_results(kBestResultsTableKey, kBestResultsLimit)) {
        // An entry whose result is of another type is still listed, with score 0, so it keeps its
        // place in the numbering.
        const auto* score = dynamic_cast<const GameScoreResult*>(entry.result().get());
        std::printf("%u. %s %d\n", place++, entry.name().c_str(), score ? score->score() : 0);
    }
    // Only levels named on the command line are listed; without names this prints nothing.
    for (const std::string& level : levels)
        for (const auto& result : results.level_results(kovra::BasicStrDup<char>(level), ResultsManager::kNotRanked))
            std::printf("level %s: %s %d\n", level.c_str(), result->player_name().c_str(), result->score());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string folder_name = "kovra";
    // The option counts only in front of the command and with a name after it. Both words are
    // removed, so that args[0] is the command from here on; a lone --folder is left in place and
    // taken for an unknown command.
    if (args.size() >= 2 && args[0] == "--folder") {
        folder_name = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return usage();
    const std::string folder = user_data_folder(folder_name);
    if (folder.empty()) {
        std::fprintf(stderr, "players: no user data folder (set KOVRA_DATA_HOME or HOME)\n");
        return 1;
    }
    // Refers into args, which must therefore not be changed from here on.
    const std::string& command = args[0];

    if (command == "profiles" || command == "add-profile" || command == "remove-profile") {
        Profiles profiles;
        profiles.load(folder + kProfilesFileName);
        if (command == "profiles" && args.size() == 1)
            return list_profiles(profiles);
        if (args.size() != 2)
            return usage();
        if (command == "add-profile") {
            // A name already present ends the command before save, so the stored profiles stay as
            // they are.
            if (profiles.contains(args[1])) {
                std::fprintf(stderr, "players: a profile \"%s\" exists already\n", args[1].c_str());
                return 1;
            }
            profiles.add(std::make_shared<Profile>(args[1]));
        } else {
            if (!profiles.contains(args[1])) {
                std::fprintf(stderr, "players: no profile \"%s\"\n", args[1].c_str());
                return 1;
            }
            profiles.remove(profiles.index_of(args[1]));
        }
        return profiles.save() ? 0 : 1;
    }

    // Shared by both add commands below, whose conditions fill it through parse_score.
    std::int32_t score = 0;
    ResultsManager results(folder + kResultsFileName, kBestResultsLimit);
    if (command == "results")
        return list_results(results, std::vector<std::string>(args.begin() + 1, args.end()));
    // The word count is tested before args[2] is read. A wrong count or a score that does not
    // parse makes the condition false, and control runs on to usage() at the end.
    if (command == "add-result" && args.size() == 3 && parse_score(args[2].c_str(), score)) {
        const std::uint32_t place =
            results.add_game_result(kBestResultsTableKey, ResultEntry(args[1], std::make_shared<GameScoreResult>(score)));
        // Printed before saving, so a place can appear on the output even though the exit status
        // then reports a failed save.
        std::printf("place %u\n", place);
        return results.save() ? 0 : 1;
    }
    if (command == "add-level-result" && args.size() == 4 && parse_score(args[3].c_str(), score)) {
        const auto result = std::make_shared<ScoreLevelResult>(kovra::BasicStrDup<char>(args[1]),
                                                               kovra::BasicStrDup<char>(args[2]), score);
        results.add_level_result(result);
        // The rank is asked for with the same object that was just added, so the add has to come
        // first. One is added for printing: rank 0 is shown as 1.
        std::printf("rank %u\n", results.level_result_rank(result) + 1);
        return results.save() ? 0 : 1;
    }
    return usage();
}
