// Looks at and changes the player's files from the command line: profiles, best results and
// level results, in the user's data folder (KOVRA_DATA_HOME moves its home); and plays a
// player through the campaign's level actions without a screen, through a real session.
//   players [--folder NAME] profiles | add-profile NAME | remove-profile NAME
//   players [--folder NAME] results [LEVEL...] | add-result NAME SCORE | add-level-result NAME LEVEL SCORE
//   players [--folder NAME] [--levels DIR] campaign NAME | play NAME [LEVEL] | play-all NAME | new-game NAME
#include "base/command_line.h"
#include "base/config/config_store.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/results/game_score_result.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "core/player/user_data_folder.h"
#include "logic/actions/session_game_actions.h"
#include "platform/message_box.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kovra::game::core;

// Used both as the limit given to the results manager and as the number of best results listed.
constexpr std::uint32_t kBestResultsLimit = 10;

// The usage, printed on any fault of the command line.
constexpr const char* kUsage =
    "usage: players [--folder NAME] COMMAND\n"
    "  profiles                         list the profiles\n"
    "  add-profile NAME                 add a profile\n"
    "  remove-profile NAME              remove a profile\n"
    "  results [LEVEL...]               list the best results and the levels' results\n"
    "  add-result NAME SCORE            enter a game's score in the best results\n"
    "  add-level-result NAME LEVEL SCORE  add a level's score\n"
    "  campaign NAME                    the player's campaign state and what is available\n"
    "  play NAME [LEVEL]                play every level action of the level (default: the\n"
    "                                   first available one)\n"
    "  play-all NAME                    play available levels until none is left\n"
    "  new-game NAME                    remove the player's saves and start the campaign anew\n"
    "The files are below $KOVRA_DATA_HOME (else the XDG data home) / NAME (default \"kovra\").\n"
    "The campaign is DIR/campaign.xml (--levels DIR, default \"data/logic/levels\").\n";

// Accepts a text only if the whole of it is a number that fits 32 bits. For "12x" the parse stops
// at x and the comparison with end fails; an empty text, a leading space or plus sign, and an
// overflow are refused too. A minus sign is accepted.
bool parse_score(const char* text, std::int32_t& score)
{
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, score);
    return error == std::errc() && stop == end;
}

// A damaged or unreadable file is said on stderr and ends the run with a failure: the damaged
// file has been kept aside, so the next run starts without it.
bool report_load_problem(const std::string& problem)
{
    // True means that there was a problem and the caller must stop, so an empty text gives false.
    if (problem.empty())
        return false;
    std::fprintf(stderr, "players: %s\n", problem.c_str());
    return true;
}

int list_profiles(Profiles& profiles)
{
    for (std::uint32_t i = 0; i < profiles.count(); ++i)
        std::printf("%s\n", profiles.at(i)->name().c_str());
    return 0;
}

// Prints the best results in any case, and level results just for the levels named; without names
// the second part prints nothing.
int list_results(const ResultsManager& results, const std::vector<std::string>& levels)
{
    std::uint32_t place = 1;
    for (const ResultEntry& entry : results.game_results(kBestResultsTableKey, kBestResultsLimit)) {
        // An entry may hold another kind of result, for which the cast gives null and the score is
        // printed as 0.
        const auto* score = dynamic_cast<const GameScoreResult*>(entry.result().get());
        std::printf("%u. %s %d\n", place++, entry.name().c_str(), score ? score->score() : 0);
    }
    for (const std::string& level : levels)
        for (const auto& result : results.level_results(kovra::BasicStrDup<char>(level), ResultsManager::kNotRanked))
            std::printf("level %s: %s %d\n", level.c_str(), result->player_name().c_str(), result->score());
    return 0;
}

// Indexed by the numeric action type, so the order of the names has to follow the order of the
// type values.
constexpr const char* kActionTypeNames[] = {"dialog", "scenario_action", "mini_game", "game", "comics", "animation_a3d"};

const char* action_type_name(int type)
{
    // A type outside the table, negative or too large, prints as "?" instead of reading past the
    // array.
    return type >= 0 && type < static_cast<int>(std::size(kActionTypeNames)) ? kActionTypeNames[type] : "?";
}

// Separates the names with single spaces and gives "-" for an empty list, so the printed line has
// a value after its label in either case.
std::string joined(const std::vector<LevelId>& ids)
{
    std::string text;
    for (const LevelId& id : ids)
        text += (text.empty() ? "" : " ") + id.str();
    return text.empty() ? "-" : text;
}

// Prints one labelled line for each part of the state. The player's progress is dereferenced
// without a check, so the caller must have made sure that it exists, as run_campaign does.
void print_status(Session& session, CampaignPlayer& player)
{
    CampaignProgressBase& progress = *player.progress();
    std::printf("player %s\n", session.profile()->name().c_str());
    std::printf("autosave %s\n", session.player_autosave_path().c_str());
    std::printf("score %d total %d fouls %u\n", progress.score(1), progress.score(2), progress.fouls_left(0));
    std::string items;
    // Each entry brings its own leading space, so the label is printed without one: two keys give
    // "items key x2". The completed list below is built the same way, with entries such as
    // "forest#0".
    for (const auto& item : progress.items(0))
        items += " " + item.name.str() + " x" + std::to_string(item.count);
    std::printf("items%s\n", items.empty() ? " -" : items.c_str());
    std::string done;
    for (const CompletedAction& action : progress.completed_actions())
        done += " " + action.level_id.str() + "#" + std::to_string(action.action_index);
    std::printf("completed%s\n", done.empty() ? " -" : done.c_str());
    std::printf("available %s\n", joined(progress.available_levels()).c_str());
}

// Plays the level's remaining actions as the campaign flow does; false when it is not available.
bool play_level(Session& session, CampaignPlayer& player, const LevelId& level)
{
    CampaignProgressBase& progress = *player.progress();
    // Availability is checked before start_level, so a refused level leaves the progress
    // untouched.
    const auto available = progress.available_levels();
    if (std::find(available.begin(), available.end(), level) == available.end()) {
        std::fprintf(stderr, "players: level %s is not available\n", level.str().c_str());
        return false;
    }
    const LevelActions& actions = session.campaign()->level_actions(level);
    std::printf("play %s\n", level.str().c_str());
    progress.start_level(level);
    // Starts at the level's current action, not at 0, so actions finished earlier are not
    // repeated: with three actions and a current index of 1, actions 1 and 2 are played. Each
    // action is begun and finished before the next begins.
    for (auto index = progress.level_action_curr_index(level); index < actions.size(); ++index) {
        progress.begin_level_action(level, index);
        std::printf("  action %u %s\n", index, action_type_name(actions[index].type));
        progress.finish_level_action(level, index);
    }
    // Ends the level after its last action, and also when no action was left to play. The save of
    // the level is removed after that, when there is nothing to resume.
    progress.end_level(level);
    session.remove_level_save(level.str());
    return true;
}

// Runs one of the campaign commands for the player named in args[1]. The caller must have checked
// the number of words, since args[0] and args[1] are read without a test. The order is profiles,
// session, selection of the profile, command, status, save, logout.
int run_campaign(const std::string& folder, const std::vector<std::string>& args)
{
    const std::string& command = args[0];
    Profiles profiles;
    profiles.load(folder + kProfilesFileName);
    if (report_load_problem(profiles.load_problem()))
        return 1;
    const auto profile = profiles.find(args[1]);
    if (!profile) {
        std::fprintf(stderr, "players: no profile \"%s\"\n", args[1].c_str());
        return 1;
    }
    auto game_actions = std::make_unique<kovra::game::logic::SessionGameActions>();
    // Taken before the pointer is moved into the session. The move hands over ownership but leaves
    // the object where it is, so the reference stays usable while the session keeps the object.
    kovra::game::logic::GamePacketSender& sender = game_actions->sender();
    SingleSession session(profiles, folder, std::move(game_actions));
    if (!session.results_manager().load_problem().empty())
        return 1;  // the session has shown it
    // Subscribed before any level is played, so that the message is printed if the campaign moves
    // on during the commands below.
    sender.subscribe(GameActionId::campaign_progress_moved,
                     [](kovra::game::logic::GameAction&) { std::printf("campaign complete\n"); });
    kovra::game::logic::GameAction skins_loaded(GameActionId::skins_loaded);
    sender.send(skins_loaded);

    session.select_profile(profile);
    // Read after the profile has been selected. Both the player and its progress are tested here
    // because everything below dereferences them.
    const auto player = profile->property<CampaignPlayer>();
    if (!player || !player->progress()) {
        std::fprintf(stderr, "players: \"%s\" has no campaign state\n", args[1].c_str());
        return 1;
    }
    // Stays true for campaign and new-game; only a play that was refused or did not complete turns
    // it false and with it the exit code to 1.
    bool played = true;
    if (command == "new-game") {
        // The old autosave goes first, then the campaign is set up again from the beginning.
        session.remove_player_autosave();
        player->init_campaign(session.campaign());
    } else if (command == "play") {
        const auto available = player->progress()->available_levels();
        // Concerns only the default choice: front() below needs a non-empty list. A level named on
        // the command line skips this test, and play_level refuses it if it is not available.
        if (args.size() < 3 && available.empty()) {
            std::fprintf(stderr, "players: no level is available\n");
            return 1;
        }
        played = play_level(session, *player, args.size() >= 3 ? LevelId(args[2]) : available.front());
    } else if (command == "play-all") {
        // Each level ends complete, so this ends when the campaign does; a level still offered
        // after its play would be offered for ever.
        for (;;) {
            // Fetched anew on each turn, because finishing a level can change what is available.
            const auto available = player->progress()->available_levels();
            if (available.empty())
                break;
            play_level(session, *player, available.front());
            // Guards the loop against running without end: completion is checked after each play,
            // and a level that is still incomplete stops the run with a failure.
            if (!player->progress()->level_info(available.front()).complete) {
                std::fprintf(stderr, "players: level %s did not complete\n", available.front().str().c_str());
                played = false;
                break;
            }
        }
    }
    // Printed after a failed play too, so the user sees the state the player was left in.
    print_status(session, *player);
    // The profiles are saved while the player is still logged in, and logout follows even if
    // saving failed. The exit code is 0 only when both the play and the save succeeded.
    const bool saved = profiles.save();
    session.logout();
    return played && saved ? 0 : 1;
}

}  // namespace

// Returns 0 on success, 1 when a file, a player or the campaign causes a failure, and 2 for a
// wrong command line.
int main(int argc, char** argv)
{
    std::string command;
    std::vector<std::string> args;  // the command, then its words
    std::string folder_name = "kovra";
    std::string levels_dir;
    kovra::CommandLine line(kUsage);
    line.value("--folder", folder_name).value("--levels", levels_dir).positional("COMMAND", command).rest(args);
    if (!line.parse(argc, argv))
        return 2;
    // With the command in front, the size checks below count it as well: add-result NAME SCORE is
    // three words.
    args.insert(args.begin(), command);
    // Prints the usage and gives the exit code for it, so a faulty command line can end with a
    // single return.
    const auto usage = [&line] {
        line.print_usage();
        return 2;
    };
    // File names are appended to this text directly, with no separator added here. An empty result
    // means that no folder could be determined, and nothing is read or written then.
    const std::string folder = user_data_folder(folder_name);
    if (folder.empty()) {
        std::fprintf(stderr, "players: no user data folder (set KOVRA_DATA_HOME or HOME)\n");
        return 1;
    }
    // The game's message boxes (a session shows what it could not read) go to stderr.
    (void)platform::set_message_box_handler([](const char* text, const char*, std::uint32_t, void*) {
        // The box is answered with ok at once, so a command does not wait for a user.
        std::fprintf(stderr, "players: %s\n", text);
        return static_cast<int>(platform::id_ok);
    });

    if (command == "campaign" || command == "play" || command == "play-all" || command == "new-game") {
        // play takes a name and an optional level, so two or three words with the command; the
        // other three take exactly two.
        if (args.size() < 2 || args.size() > (command == "play" ? 3u : 2u))
            return usage();
        // The directory from the command line is put into the configuration before the values are
        // loaded and before the session that uses the campaign is made.
        if (!levels_dir.empty())
            kovra::corvel::application_config().set("levels/@dir", levels_dir);
        kovra::corvel::application_config().load_values();
        // An exception from the campaign or the session becomes a message and exit code 1 instead
        // of ending the program abruptly.
        try {
            return run_campaign(folder, args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "players: %s\n", e.what());
            return 1;
        }
    }
    if (command == "profiles" || command == "add-profile" || command == "remove-profile") {
        Profiles profiles;
        profiles.load(folder + kProfilesFileName);
        if (report_load_problem(profiles.load_problem()))
            return 1;
        if (command == "profiles" && args.size() == 1)
            return list_profiles(profiles);
        if (args.size() != 2)
            return usage();
        if (command == "add-profile") {
            // An existing name is refused before anything changes, so add-profile cannot enter a
            // second profile under it.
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

    // Filled by parse_score inside the conditions below, so it holds a parsed value wherever it is
    // used.
    std::int32_t score = 0;
    // The manager reads the file as it is constructed, so its load problem can be checked right
    // away, before any command could save over the file.
    ResultsManager results(folder + kResultsFileName, kBestResultsLimit);
    if (report_load_problem(results.load_problem()))
        return 1;
    // The words after the command are taken as level names; there may be none.
    if (command == "results")
        return list_results(results, std::vector<std::string>(args.begin() + 1, args.end()));
    // The score is parsed as part of the condition, so a wrong word count or a score such as "12x"
    // falls through to the usage at the end with nothing added.
    if (command == "add-result" && args.size() == 3 && parse_score(args[2].c_str(), score)) {
        const std::uint32_t place =
            results.add_game_result(kBestResultsTableKey, ResultEntry(args[1], std::make_shared<GameScoreResult>(score)));
        std::printf("place %u\n", place);
        return results.save() ? 0 : 1;
    }
    if (command == "add-level-result" && args.size() == 4 && parse_score(args[3].c_str(), score)) {
        const auto result = std::make_shared<ScoreLevelResult>(kovra::BasicStrDup<char>(args[1]),
                                                               kovra::BasicStrDup<char>(args[2]), score);
        // Added first, then ranked through the same pointer, so the rank takes the new result into
        // account. Ranks count from 0 and are printed from 1: rank 0 appears as 1.
        results.add_level_result(result);
        std::printf("rank %u\n", results.level_result_rank(result) + 1);
        return results.save() ? 0 : 1;
    }
    // Unknown commands arrive here too, after the results file has been loaded; if that file is
    // damaged, its problem is reported with exit code 1 before the usage could be shown.
    return usage();
}
