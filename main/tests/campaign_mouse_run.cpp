// The demo campaign played at the mouse: from a fresh user folder the program replays a
// demo recorded once and kept as text beside this test (demos/campaign_mouse.demo): a new player
// "Ann", "Play", every level of both chapters opened on the map in the campaign's order, each
// story screen paged through, each hidden-object level won in the campaign's play mode and each
// mini-game solved by clicks and drags at the places its board shows. All of it is window
// messages at screen positions; nothing is pressed or set from code and the shipped data is used
// as it is. Afterwards the player's files, read by the game's own readers, hold every action done
// that the play reached, and the program's log holds no error line.
//
// It goes through every level of chapter 0 (forest, river with the pipe, the tower's five
// mini-games; the river, once won, is restarted from its level complete box and its new play
// left for the map, so the river stays won and the next chapter opens all the same) and of
// chapter 1 (the cave's crystal hall, then its pipe move, board recovery,
// puzzle and rotation puzzle; the lake's associations, radio and pick lock) to the campaign's end
// screen, the best results, then to the trophy room and a gallery. The persons' bonus tasks are
// done on the way. The pick lock is played a move at a time from where its key lies, so the
// tutorial's lessons that come between its moves are closed and the key is taken again.
// Beyond winning, the player meets what the data offers on the way (scripted_feature_tour.h):
// the mouse rests on the map's river button (its tooltip) and on the fisherman's note by the
// river's chest (the lock's combination), the chest is opened by its lock; in the crystal hall a
// lesson fades the hall to black and white, the fish leaps, the cart's wheel flies in, and clicks
// at nothing bring a foul whose ghost is chased off; after the hall the trophy room shows the
// cave's chapter's trophies, and after the campaign's end the room still shows them, each
// named by a tooltip under the mouse. A picture of each is compared with its reference.
//
// The recording is made by the scripted player (scripted_game_player.h, its mini-game solves in
// scripted_mini_game_solves.h) through the program's own recording. Remake it on purpose only,
// when the data or the screens changed what it clicks:
//   KOVRA_RECORD_DEMOS=1 build/main/main_run_tests --gtest_filter='CampaignMouse.*'
// (then KOVRA_UPDATE_REFERENCE_IMAGES=1 for the pictures, if they changed on purpose too).

#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/kept_recording.h"
#include "main/tests/level_recording.h"
#include "main/tests/log_troubles.h"
#include "main/tests/mouse_campaign_recording.h"
#include "main/tests/program_files.h"
#include "main/tests/scripted_feature_tour.h"
#include "main/tests/scripted_game_player.h"

#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/level_id.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/results/game_score_result.h"
#include "core/results/result_entry.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "framework/app/tulo_app_base.h"
#include "gui/testing/reference_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMouseCampaignListing = KOVRA_MAIN_SOURCE_DIR "/tests/demos/campaign_mouse.demo";
using testing::kMouseCampaignLevels;
// The pictures taken at the play's marks, and their references.
const struct {
    const char* mark;
    const char* reference;
} kMouseCampaignShots[] = {
    {"map tooltip", "campaign_mouse_map_tooltip.png"},
    {"lock clue", "campaign_mouse_lock_clue.png"},
    {"chest open", "campaign_mouse_chest_open.png"},
    {"cave lesson fading", "campaign_mouse_cave_lesson_fading.png"},
    {"cave lesson", "campaign_mouse_cave_lesson.png"},
    {"fish leaping", "campaign_mouse_fish_leaping.png"},
    {"wheel flying", "campaign_mouse_wheel_flying.png"},
    {"ghost", "campaign_mouse_ghost.png"},
    {"trophy room of the cave's chapter", "campaign_mouse_cave_trophies.png"},
    {"map before lake", "campaign_mouse_chapter1_map.png"},
    {"campaign end", "campaign_mouse_end.png"},
    {"trophy name", "campaign_mouse_trophy_name.png"},
};

// The level buttons each map picture shows, by the top left corner of their 96 x 96 boxes (the
// skin's "menu/campaign/level-button" places): the map's dotted path must lead to each.
const struct {
    const char* mark;
    const char* button;
    int left;
    int top;
} kMapPathEnds[] = {
    {"map tooltip", "river", 508, 352},
    {"map tooltip", "tower", 688, 292},
    {"map before lake", "lake", 776, 500},
};

// The pixels of the map's dotted path (its brown, #6a4a2a) in the ring just around a level
// button's round picture: none when the path ends short of the button or passes it by.
int path_pixels_around_button(Tulo::MemoryImage& map, int left, int top)
{
    const int cx = left + 48, cy = top + 48;
    int n = 0;
    for (int y = cy - 64; y <= cy + 64; ++y)
        for (int x = cx - 64; x <= cx + 64; ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 < 48 * 48 || d2 > 64 * 64 || x < 0 || y < 0 || x >= map.GetWidth() || y >= map.GetHeight())
                continue;
            const std::uint32_t p = map.GetBits()[y * map.GetWidth() + x];
            const int dr = static_cast<int>((p >> 16) & 0xFF) - 0x6a, dg = static_cast<int>((p >> 8) & 0xFF) - 0x4a,
                      db = static_cast<int>(p & 0xFF) - 0x2a;
            n += dr * dr + dg * dg + db * db < 12 * 12 ? 1 : 0;
        }
    return n;
}

// Ann's scores at the campaign's end, by level (the level's own record, then its hidden-object
// game's result), and the best results, as the recorded play makes them. The river's are gone
// with its restart: the new play, left for the map, took back the win's score and result.
constexpr const char* kMouseCampaignScores =
    "forest 409 (forest 409), river 0, tower 0, cave 223 (cave 223), lake 0, total 632";
constexpr const char* kMouseCampaignBestResults =
    "Martha 900, Oliver 750, Ann 632, Agnes 600, Felix 450, Rose 300, ";

// A level of the campaign file: its id "chapter;level", its button, its actions and the files
// of its hidden-object games.
struct MouseCampaignLevel {
    std::string id;
    std::string button;
    std::uint32_t actions = 0;
    std::uint32_t scenarios = 0;
    std::vector<std::string> games;
};

// The campaign's levels as its file lists them.
std::vector<MouseCampaignLevel> mouse_campaign_levels()
{
    const std::string text = testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR).parent_path() /
                                                 "data/logic/levels/campaign.xml");
    std::vector<MouseCampaignLevel> levels;
    const std::regex chapter_re(R"re(<chapter(\d+)[\s>][\s\S]*?</chapter\1>)re");
    const std::regex level_re(R"re(<level(\d+) level_button_id="([^"]*)"[\s\S]*?</level\1>)re");
    const std::regex action_re(R"re(<action\d+ type="([^"]*)"(?: fname="([^"]*)")?)re");
    for (auto c = std::sregex_iterator(text.begin(), text.end(), chapter_re); c != std::sregex_iterator(); ++c) {
        const std::string chapter = c->str();
        for (auto l = std::sregex_iterator(chapter.begin(), chapter.end(), level_re); l != std::sregex_iterator();
             ++l) {
            MouseCampaignLevel level{(*c)[1].str() + ";" + (*l)[1].str(), (*l)[2].str(), 0, 0, {}};
            const std::string body = l->str();
            for (auto a = std::sregex_iterator(body.begin(), body.end(), action_re); a != std::sregex_iterator();
                 ++a) {
                ++level.actions;
                if ((*a)[1] == "scenario_action")
                    ++level.scenarios;
                if ((*a)[1] == "game")
                    level.games.push_back((*a)[2].str());
            }
            levels.push_back(level);
        }
    }
    return levels;
}

std::string record_mouse_campaign()
{
    return testing::record_mouse_campaign(
        "", "# The whole campaign at the mouse, as main/tests/campaign_mouse_run.cpp says; remade by\n"
            "#   KOVRA_RECORD_DEMOS=1 build/main/main_run_tests --gtest_filter='CampaignMouse.*'\n");
}

struct MouseCampaignReplay {
    testing::ProgramRun run;
    std::string log;
    fs::path user_folder;
    std::vector<fs::path> shots;
};

// Replays the listing with the program in its game folder, from a fresh user folder, taking the
// pictures at the listing's marks.
MouseCampaignReplay replay_mouse_campaign(const std::string& listing, const testing::GameFolder& game)
{
    const fs::path demo = game.path() / "campaign.dmo";
    const std::vector<std::uint8_t> bytes = testing::demo_from_listing(listing);
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const auto markers = testing::demo_listing_markers(listing);
    MouseCampaignReplay replay;
    replay.user_folder = game.user_folder();
    std::string shots;
    for (const auto& shot : kMouseCampaignShots) {
        replay.shots.push_back(game.path() / (std::string(shot.reference)));
        shots += " --shot-at " + std::to_string(markers.contains(shot.mark) ? markers.at(shot.mark) : 0) + " '" +
                 replay.shots.back().string() + "'";
    }
    replay.run = game.run("--headless --play '" + demo.string() + "' --frames " +
                          std::to_string(markers.contains("end") ? markers.at("end") : 1) + shots);
    replay.log = game.log();
    return replay;
}

// The log's lines that report an error or a failed expectation, a missing font, a piece not
// wired or a file that could not be opened.
std::string mouse_campaign_errors(const std::string& log)
{
    std::string found;
    for (const std::string& line : testing::log_troubles(log))
        found += line + "\n";
    return found;
}

// How often the log tells of a screen of that class pushed.
std::size_t mouse_campaign_pushes(const std::string& log, const std::string& screen_class)
{
    std::size_t count = 0;
    for (const char* push : {"pushed class ", "pushed modal class "}) {
        const std::string line = push + screen_class + "\n";
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size()))
            ++count;
    }
    return count;
}

struct MouseCampaignCut {
    testing::ProgramRun run;
    std::string log;
};

// The recorded listing up to and including update `until`, then the input lines of `more`,
// played by the program in the game folder, from its fresh user folder, to update `end`.
MouseCampaignCut play_mouse_campaign_cut(const testing::GameFolder& game, const char* listing_file, std::int32_t until,
                                         const std::string& more, std::int32_t end)
{
    const fs::path demo = game.path() / "cut.dmo";
    const std::vector<std::uint8_t> bytes =
        testing::demo_from_listing(testing::demo_listing_cut(testing::file_bytes(listing_file), until, more, end));
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    MouseCampaignCut cut;
    cut.run = game.run("--headless --play '" + demo.string() + "' --frames " + std::to_string(end));
    cut.log = game.log();
    return cut;
}

MouseCampaignCut play_mouse_campaign_cut(const char* listing_file, std::int32_t until, const std::string& more,
                                         std::int32_t end)
{
    const testing::GameFolder game;
    return play_mouse_campaign_cut(game, listing_file, until, more, end);
}

// A click at a screen position, `at` updates on, as the window sends it.
std::string mouse_campaign_click(std::int32_t at, int x, int y)
{
    const std::string place = std::to_string(x) + " " + std::to_string(y);
    return "at " + std::to_string(at) + " move_to " + place + "\nat " + std::to_string(at + 1) +
           " button down 1\nat " + std::to_string(at + 4) + " button up 1\n";
}

TEST(CampaignMouse, AfterTheForestTheRiversButtonOpensTheRiver)
{
    // The recorded play as far as the map after the forest, then a click in the middle of the
    // river's button (data/skin_en.xml: 508;352, 96 x 96). The forest's scenario was shown once,
    // so nothing of the forest is left over the map: the river's first action, its pipe, opens.
    const auto markers = testing::demo_listing_markers(testing::file_bytes(kMouseCampaignListing));
    ASSERT_TRUE(markers.contains("map before river"));
    const std::int32_t map = markers.at("map before river");
    const MouseCampaignCut cut = play_mouse_campaign_cut(kMouseCampaignListing, map,
                                                         mouse_campaign_click(map + 20, 556, 400), map + 300);
    ASSERT_EQ(cut.run.exit_code, 0) << cut.run.output;
    EXPECT_EQ(mouse_campaign_pushes(cut.log, "kovra::dusk_grove::ScenarioActionScreen"), 1u) << cut.log;
    EXPECT_NE(cut.run.output.find("scenario, cut-scene, level, level complete, level end, map, mini-game pipe"),
              std::string::npos)
        << cut.run.output;
    EXPECT_EQ(mouse_campaign_errors(cut.log), "");
}

// The update of the first press of the solved band's "Continue" (944;30) after the mark: the
// update at which its button goes up.
std::int32_t mouse_campaign_continue_after(const std::string& listing, std::int32_t mark)
{
    std::istringstream lines(listing);
    bool at_continue = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string at, what;
        std::int32_t update = 0;
        if (!(words >> at >> update >> what) || at != "at" || update < mark)
            continue;
        if (what == "move_to") {
            int x = 0, y = 0;
            words >> x >> y;
            at_continue = x == 944 && y == 30;
        } else if (at_continue && line.ends_with("button up 1")) {
            return update;
        }
    }
    return -1;
}

TEST(CampaignMouse, TheCavesSecondMiniGameStaysUpAfterTheFirstIsSolved)
{
    // The recorded play through the crystal hall and its pipe move, to the "Continue" under the
    // pipe's "Solved!": the campaign closes the pipe and opens the board recovery in one go,
    // while the hall's end picture still waits under both. The board recovery stays up with its
    // lesson; the end picture, on top for a moment between the two, pops nothing but itself, and
    // that only after the board recovery is gone.
    const std::string listing = testing::file_bytes(kMouseCampaignListing);
    const auto markers = testing::demo_listing_markers(listing);
    ASSERT_TRUE(markers.contains("cave lesson"));
    const std::int32_t pressed = mouse_campaign_continue_after(listing, markers.at("cave lesson"));
    ASSERT_GT(pressed, 0) << "no Continue after the crystal hall";
    const MouseCampaignCut cut = play_mouse_campaign_cut(kMouseCampaignListing, pressed, "", pressed + 150);
    ASSERT_EQ(cut.run.exit_code, 0) << cut.run.output;
    const auto closed = cut.log.rfind("popped class kovra::game::gui::MiniGameCompleteScreen");
    ASSERT_NE(closed, std::string::npos) << "the pipe's Solved band was not closed";
    const std::string after = cut.log.substr(closed);
    EXPECT_EQ(mouse_campaign_pushes(after, "kovra::game::gui::MiniGameScreen"), 1u) << after;
    EXPECT_NE(after.find("[Tutor] lesson"), std::string::npos) << "the board recovery's lesson never showed\n" << after;
    EXPECT_EQ(after.find("popped class kovra::game::gui::ScalingGameScreen"), std::string::npos) << after;
    // Only the pipe's host leaves.
    const std::string host_popped = "popped class kovra::game::gui::MiniGameScreen";
    EXPECT_EQ(after.find(host_popped, after.find(host_popped) + 1), std::string::npos) << after;
    EXPECT_EQ(mouse_campaign_errors(cut.log), "");
}

TEST(CampaignMouse, AMiniGameThatCannotBeMadeStopsItsLevelWithAnErrorAndIsNotCounted)
{
    // A copy of the data whose river starts with a mini-game of a type no game has, in place of
    // its pipe; the recorded play to the map after the forest, then the river's button. The
    // campaign says so in its log as an error and leaves the river for the map with nothing of
    // it counted: a campaign cannot end past a mini-game nobody could play.
    const testing::GameFolder game(testing::GameFolder::Data::copied);
    const fs::path campaign = game.data() / "logic/levels/campaign.xml";
    std::string text = testing::file_bytes(campaign);
    const std::string pipe = R"(mini_game_type="pipe" id="pipe_demo")";
    const auto at = text.find(pipe);
    ASSERT_NE(at, std::string::npos) << campaign;
    text.replace(at, pipe.size(), R"(mini_game_type="no_such_game" id="pipe_demo")");
    fs::remove(campaign);  // a copy of the build's file, never the file itself
    std::ofstream(campaign, std::ios::binary) << text;

    const auto markers = testing::demo_listing_markers(testing::file_bytes(kMouseCampaignListing));
    ASSERT_TRUE(markers.contains("map before river"));
    const std::int32_t map = markers.at("map before river");
    const MouseCampaignCut cut = play_mouse_campaign_cut(game, kMouseCampaignListing, map,
                                                         mouse_campaign_click(map + 20, 556, 400), map + 300);
    ASSERT_EQ(cut.run.exit_code, 0) << cut.run.output;
    // The mini-games' maker names the type it does not know, the campaign the level it stops.
    const std::vector<std::string> troubles = testing::log_troubles(cut.log);
    ASSERT_EQ(troubles.size(), 2u) << mouse_campaign_errors(cut.log);
    EXPECT_NE(troubles[0].find("error: Incorrect mini-game type: no_such_game"), std::string::npos) << troubles[0];
    EXPECT_NE(troubles[1].find("error: CampaignManager: the mini-game \"no_such_game\" (pipe_demo) cannot be made; "
                               "level 0;1 stops before it"),
              std::string::npos)
        << troubles[1];
    const auto shown = cut.run.output.find("(shown: ");
    ASSERT_NE(shown, std::string::npos) << cut.run.output;
    EXPECT_EQ(cut.run.output.find("mini-game", shown), std::string::npos) << cut.run.output;

    core::Profiles store;
    store.load((game.user_folder() / "saves/profiles.dat").string());
    const std::shared_ptr<core::Profile> ann = store.find("Ann");
    ASSERT_TRUE(ann) << cut.run.output;
    const auto player = ann->property<core::CampaignPlayer>();
    ASSERT_TRUE(player && player->progress());
    core::CampaignProgressBase& progress = *player->progress();
    const core::LevelId river("0;1");
    for (const core::CompletedAction& action : progress.completed_actions())
        EXPECT_NE(action.level_id, river) << "action " << action.action_index << " of the river counted";
    EXPECT_EQ(progress.level_action_curr_index(river), 0u);
    EXPECT_FALSE(progress.level_info(river).complete);
    EXPECT_TRUE(progress.level_id_curr().empty());
}

TEST(CampaignMouse, TheBandsMapButtonLeavesTheLevelSavedForTheMapWithoutTrouble)
{
    // The recorded play into the river's level, once its chest stands open, then the band's Map
    // button (76;677). The level is saved, and the map, building the river button's tooltip,
    // opens that save to count the objects left.
    const auto markers = testing::demo_listing_markers(testing::file_bytes(kMouseCampaignListing));
    ASSERT_TRUE(markers.contains("chest open"));
    const std::int32_t kInTheRiver = markers.at("chest open");
    const MouseCampaignCut cut = play_mouse_campaign_cut(kMouseCampaignListing, kInTheRiver,
                                                         mouse_campaign_click(kInTheRiver + 20, 76, 677),
                                                         kInTheRiver + 200);
    ASSERT_EQ(cut.run.exit_code, 0) << cut.run.output;
    EXPECT_NE(cut.log.find("/level_0;1' file opened"), std::string::npos) << cut.log;
    EXPECT_EQ(mouse_campaign_errors(cut.log), "");
}

TEST(CampaignMouse, TheLockAndTheQuorbixAreSolvedAtTheMouseThroughTheirLessons)
{
    // Each on its host from a fresh user folder, the tutorial's lessons closed with their OK as
    // they come: the lake's pick lock, played a move at a time from where its key lies (its pick
    // events bring lessons between the moves), and the tower's quorbix, whose slide the solve
    // picks by a run across the slid line, as the game counts a match. The scripted player
    // records the play (it reads the key's hidden target and the board from the game's memory);
    // the program replays the recording from a fresh user folder, and its run is what is checked:
    // the lessons shown, the game complete, no error line in its log.
    for (const char* mini_game : {"pick_lock:pick_lock_demo", "quorbix:quorbix_demo"}) {
        SCOPED_TRACE(mini_game);
        const testing::GameFolder game;
        const fs::path demo = game.path() / "solve.dmo";
        GameAppOptions options;
        options.mini_game = mini_game;
        testing::ScriptedPlay play;
        play.most_steps = 6000;
        std::uint64_t complete_at = 0;
        play.done = [&complete_at](testing::ScriptedGamePlayer& player) {
            const bool complete =
                std::find(player.met().begin(), player.met().end(), "mini-game complete") != player.met().end();
            if (complete && !complete_at)
                complete_at = player.step_count();
            // A little longer, so that the replay shows the completion too.
            return complete && player.step_count() >= complete_at + 30;
        };
        std::uint64_t steps = 0;
        testing::play_scripted(game, options, play, demo, [&steps](testing::ScriptedGamePlayer& app) {
            steps = app.step_count();
        });
        ASSERT_NE(complete_at, 0u) << "not solved in " << steps << " steps";

        const testing::GameFolder replay_folder;
        const testing::ProgramRun replay = replay_folder.run(std::string("--headless --minigame ") + mini_game +
                                                             " --play '" + demo.string() + "' --frames " +
                                                             std::to_string(steps));
        ASSERT_EQ(replay.exit_code, 0) << replay.output;
        EXPECT_NE(replay.output.find("mini-game complete"), std::string::npos) << replay.output;
        const std::string log = replay_folder.log();
        EXPECT_NE(log.find("[Tutor] lesson "), std::string::npos) << log;
        EXPECT_EQ(mouse_campaign_errors(log), "");
    }
}

TEST(CampaignMouse, TheWholeCampaignIsPlayedToItsEndAtTheMouse)
{
    // A new recording is replayed and checked like the kept one, and kept only when all of this
    // test passes on it: a recording cannot bake in a campaign that ends short or wrong.
    const bool recording = std::getenv("KOVRA_RECORD_DEMOS") != nullptr;
    const std::string listing = recording ? record_mouse_campaign() : testing::file_bytes(kMouseCampaignListing);
    ASSERT_FALSE(listing.empty()) << kMouseCampaignListing;
    const testing::KeepListingIfPassed keep(recording, kMouseCampaignListing, listing);
    const testing::GameFolder game;
    const MouseCampaignReplay run = replay_mouse_campaign(listing, game);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_EQ(mouse_campaign_errors(run.log), "");
    // The shown: line names the lock, the end screen, the trophy room and the gallery.
    for (const char* shown : {"mini-game pick_lock", "best results", "trophy room", "gallery"})
        EXPECT_NE(run.run.output.find(shown), std::string::npos) << shown << "\n" << run.run.output;

    // Ann's progress: every action of every level done, no level left half played.
    core::Profiles store;
    store.load((run.user_folder / "saves/profiles.dat").string());
    ASSERT_EQ(store.count(), 1u) << run.run.output;
    const std::shared_ptr<core::Profile> ann = store.find("Ann");
    ASSERT_TRUE(ann);
    const auto player = ann->property<core::CampaignPlayer>();
    ASSERT_TRUE(player && player->progress());
    core::CampaignProgressBase& progress = *player->progress();
    const std::vector<MouseCampaignLevel> levels = mouse_campaign_levels();
    ASSERT_EQ(levels.size(), kMouseCampaignLevels.size());
    core::ResultsManager results((run.user_folder / "saves/results.bin").string(), 10);
    EXPECT_TRUE(results.load_problem().empty()) << results.load_problem();
    for (const MouseCampaignLevel& level : levels) {
        SCOPED_TRACE(level.button);
        std::vector<std::uint32_t> done;
        for (const core::CompletedAction& action : progress.completed_actions())
            if (action.level_id == core::LevelId(level.id))
                done.push_back(action.action_index);
        std::sort(done.begin(), done.end());
        std::vector<std::uint32_t> all(level.actions);
        for (std::uint32_t i = 0; i < level.actions; ++i)
            all[i] = i;
        EXPECT_EQ(done, all);
        // Each hidden-object level won holds Ann's result, but the river: its win was restarted
        // and the new play left, which takes the result back (the level stays won).
        for (const std::string& game : level.games) {
            const auto won = results.level_results(core::LevelId(game), 100);
            EXPECT_EQ(std::count_if(won.begin(), won.end(),
                                    [](const auto& result) { return result->player_name().str() == "Ann"; }),
                      game == "river" ? 0 : 1)
                << game;
        }
    }
    EXPECT_TRUE(progress.available_levels().empty());
    // The trophy room of the cave's chapter gave Ann its free trophies (chapter 1, slot 0: the
    // crystal and the miner's lamp), and the hall's ghost cost one of her fouls.
    using Trophy = core::CampaignPlayer::TrophyKey;
    EXPECT_EQ(player->trophies(), (std::vector<Trophy>{{1, 0, 0}, {1, 0, 1}}));
    EXPECT_EQ(progress.fouls_left(0), 2u);
    // Ann's scores as the recorded play makes them, level by level (the campaign's record and the
    // level's result, which the level complete box showed as its total) and in all; the best
    // results (the campaign's end screen) rank her total among the made-up ones.
    std::string scores;
    for (const MouseCampaignLevel& level : levels) {
        scores += level.button + " " + std::to_string(progress.level_info(core::LevelId(level.id)).score);
        for (const std::string& game : level.games) {
            const auto won = results.level_results(core::LevelId(game), 100);
            for (const auto& result : won)
                if (result->player_name().str() == "Ann")
                    scores += " (" + game + " " + std::to_string(result->score()) + ")";
        }
        scores += ", ";
    }
    scores += "total " + std::to_string(progress.score(2));
    EXPECT_EQ(scores, kMouseCampaignScores);
    std::string best_results;
    for (const core::ResultEntry& entry : results.game_results(core::kBestResultsTableKey, 10)) {
        const auto score = std::dynamic_pointer_cast<core::GameScoreResult>(entry.result());
        best_results += entry.name() + " " + (score ? std::to_string(score->score()) : "?") + ", ";
    }
    EXPECT_EQ(best_results, kMouseCampaignBestResults);
    // The river was restarted once from its level complete box, and never played to its end again.
    EXPECT_EQ(mouse_campaign_pushes(run.log, "kovra::game::gui::ConfirmLevelRestartScreen"), 1u);
    EXPECT_EQ(mouse_campaign_pushes(run.log, "kovra::game::gui::LevelCompleteScreen"), 3u);
    // Every scenario of the campaign was put on the screen once.
    std::size_t scenarios = 0;
    for (const MouseCampaignLevel& level : levels)
        scenarios += level.scenarios;
    EXPECT_EQ(mouse_campaign_pushes(run.log, "kovra::dusk_grove::ScenarioActionScreen"), scenarios);

    // On each chapter's map the dotted path leads to every place the map offers.
    ASSERT_EQ(run.shots.size(), std::size(kMouseCampaignShots));
    for (const auto& end : kMapPathEnds) {
        const auto shot = std::find_if(std::begin(kMouseCampaignShots), std::end(kMouseCampaignShots),
                                       [&](const auto& s) { return std::string(s.mark) == end.mark; });
        ASSERT_NE(shot, std::end(kMouseCampaignShots)) << end.mark;
        const std::shared_ptr<Tulo::MemoryImage> map =
            testing::png_picture(run.shots[static_cast<std::size_t>(shot - std::begin(kMouseCampaignShots))]);
        ASSERT_TRUE(map && map->GetWidth() == 1024) << end.mark;
        EXPECT_GT(path_pixels_around_button(*map, end.left, end.top), 20)
            << "the map's path does not lead to the " << end.button << " (" << end.mark << ")";
    }

    const std::string reference = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";
    for (std::size_t i = 0; i < run.shots.size(); ++i)
        kovra::testing::expect_reference(reference, kMouseCampaignShots[i].reference,
                                         testing::png_picture(run.shots[i]));
}

}  // namespace
}  // namespace kovra::game
