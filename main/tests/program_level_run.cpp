// The program plays the demo levels as a player meets them, headless, from fresh user folders,
// with input given as window messages at screen positions: every hidden-object level of the data
// (the forest, the river, the cave) in every play mode it offers (the search for differences on
// the levels made for it, which show their picture twice; pictures compared with references), a
// press on a transparent pixel of an object that takes nothing, the brush take effect, and a won
// level scored as the game's rules say. No run
// may write an error line to its log but the ones named below.
// The references are remade on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_run_tests --gtest_filter='ProgramLevel*'

#include "core/campaign/level_id.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "gui/story/scaling_game_screen.h"
#include "gui/testing/reference_image.h"
#include "main/level_start.h"
#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/level_recording.h"
#include "main/tests/program_files.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LevelRun {
    int exit_code = -1;
    std::string output;  // stdout and stderr
    std::string log;     // the program's log file
};

// Runs the program headless in a game folder of the test's own (the build's data linked in, a
// fresh user folder, its own settings and log); the script, when given, is written beside it.
// Unless the arguments play a demo, the run records one: while a demo is recorded the level's
// pictures are prepared at once instead of by a worker, so the level starts at the same step in
// every run.
LevelRun run_level(const kovra::game::testing::GameFolder& game, std::string arguments, const std::string& script = {})
{
    if (arguments.find("--play ") == std::string::npos)
        arguments += " --record '" + (game.path() / "run.dmo").string() + "'";
    if (!script.empty()) {
        std::ofstream(game.path() / "input.script") << script;
        arguments += " --script '" + (game.path() / "input.script").string() + "'";
    }
    const kovra::game::testing::ProgramRun program = game.run("--headless " + arguments);
    LevelRun run;
    run.exit_code = program.exit_code;
    run.output = program.output;
    run.log = game.log();
    return run;
}

// The log's lines that report an error and that no run is expected to write.
std::vector<std::string> unexpected_errors(const std::string& log)
{
    return kovra::game::testing::log_troubles(log);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

const std::string kReferenceFolder = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";

// After the level's loading the tutorial's first tip waits for its "OK" (up by 4.2 s of the
// script's clock); a click on it lets the level run, and a second one, half a second later, falls
// on the interface's band. The tips of the pairs and the differences stand a little lower.
std::string dismiss_first_tip(int mode)
{
    const std::string ok = mode == 1 || mode == 2 ? "click 344 673\n" : "click 358 657\n";
    return "wait 5000\n" + ok + "wait 500\n" + ok;
}

// The cave opens with the tutorial's candle lesson, which greys the hall until its "OK" (in the
// box's middle) is pressed; the first tip follows.
std::string dismiss_first_lessons(const std::string& level, int mode)
{
    if (level != "cave")
        return dismiss_first_tip(mode);
    return "wait 5000\nclick 616 545\nwait 500\n" + dismiss_first_tip(mode).substr(std::string("wait 5000\n").size());
}

TEST(ProgramLevel, AModeTheLevelDoesNotOfferEndsTheRunNamingTheModesItHas)
{
    // The forest offers no search for differences (its pictures for that are another level's):
    // asked for it, the program says so on the error output and in its log with the modes the
    // level has, and ends with a failure instead of playing another mode.
    const kovra::game::testing::GameFolder dir;
    const LevelRun run = run_level(dir, "--level forest --mode 2 --frames 600");
    const std::string message = "level \"forest\" has no play mode 2 (search_differences); its modes are 0 "
                                "(by_title), 1 (search_pairs), 3 (by_image), 4 (by_keys)";
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("kovra: " + message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(", level forest"), std::string::npos) << run.output;
    EXPECT_EQ(unexpected_errors(run.log), std::vector<std::string>{"[] error: " + message});
}

TEST(ProgramLevel, EveryLevelShowsItselfInEveryPlayMode)
{
    // The pictures a few seconds into play; the levels by keys have no first tip to wait for and
    // are taken earlier, before the tutorial's hint lesson comes. Its list has one entry, so the miller
    // comes at once: the picture shows his dialogue over the level.
    const struct {
        const char* level;
        int mode;
        int step;
        const char* reference;
    } cases[] = {
        {"forest", 0, 700, "program_level_forest_by_title.png"},
        {"forest", 1, 700, "program_level_forest_search_pairs.png"},
        {"forest_differences", 2, 700, "program_level_forest_search_differences.png"},
        {"forest", 3, 700, "program_level_forest_by_image.png"},
        {"forest", 4, 560, "program_level_forest_by_keys.png"},
        {"river", 0, 700, "program_level_river_by_title.png"},
        {"river", 1, 700, "program_level_river_search_pairs.png"},
        {"river_differences", 2, 700, "program_level_river_search_differences.png"},
        {"river", 3, 700, "program_level_river_by_image.png"},
        {"river", 4, 560, "program_level_river_by_keys.png"},
        {"cave", 0, 700, "program_level_cave_by_title.png"},
        {"cave", 1, 700, "program_level_cave_search_pairs.png"},
        {"cave", 3, 700, "program_level_cave_by_image.png"},
        {"cave", 4, 560, "program_level_cave_by_keys.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const kovra::game::testing::GameFolder dir;
        const fs::path shot = dir.path() / "level.png";
        const LevelRun run = run_level(dir,
                                       std::string("--level ") + c.level + " --mode " + std::to_string(c.mode) +
                                           " --frames " + std::to_string(c.step + 20) + " --shot-at " +
                                           std::to_string(c.step) + " '" + shot.string() + "'",
                                       dismiss_first_lessons(c.level, c.mode));
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("(shown: logos, loading, main menu, level ") + c.level + ")"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(joined(unexpected_errors(run.log)), "");
        kovra::testing::expect_reference(kReferenceFolder, c.reference, kovra::game::testing::png_picture(shot));
    }
}

// The river's duck, a task of the river's task by titles: its picture (56 x 40) stands with its
// top-left at (880, 404); its top-left corner is transparent, its body opaque.
constexpr int kDuckTransparentX = 881, kDuckTransparentY = 405;
constexpr int kDuckBodyX = 900, kDuckBodyY = 431;

std::uint32_t pixel_at(const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y)
{
    return picture->GetBits()[y * picture->GetWidth() + x] & 0xFFFFFFu;
}

struct PictureRegion {
    int x, y, width, height;
};

// How many pixels of the region differ between the two pictures by more than a few levels.
int changed_pixels(const std::shared_ptr<Tulo::MemoryImage>& a, const std::shared_ptr<Tulo::MemoryImage>& b,
                   PictureRegion region)
{
    int changed = 0;
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x) {
            const std::uint32_t pa = pixel_at(a, x, y), pb = pixel_at(b, x, y);
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((pa >> shift) & 0xFF) - static_cast<int>((pb >> shift) & 0xFF)) >
                    kovra::testing::kReferenceTolerance) {
                    ++changed;
                    break;
                }
        }
    return changed;
}

TEST(ProgramLevel, TheHintLessonStandsBesideTheHintButtonByKeys)
{
    // By keys no first tip comes: once the task list's lesson is closed, the hint lesson shows
    // ten seconds later: its box, filled cream, points down at the Hint button on the band
    // (16;730) and leaves the wall at the top left dark. Taking the button's place on the band for
    // one on the screen put it up there.
    const kovra::game::testing::GameFolder dir;
    const fs::path shot = dir.path() / "hint_lesson.png";
    const fs::path script = dir.path() / "close_list_lesson.script";
    std::ofstream(script) << "wait 25000\nclick 348 657\nwait 25000\n";  // the list lesson's OK
    // Not recorded: a recording steps the screens once per update, slower than the script's clock.
    const kovra::game::testing::ProgramRun run = dir.run("--headless --level forest --mode 4 --script '" +
                                                         script.string() + "' --frames 1600 --shot-at 1590 '" +
                                                         shot.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(joined(unexpected_errors(dir.log())), "");
    kovra::testing::expect_reference(kReferenceFolder, "program_level_hint_lesson_by_keys.png",
                                     kovra::game::testing::png_picture(shot));
}

TEST(ProgramLevel, APressOnATransparentPixelTakesNothingAndATakenObjectIsBrushedAway)
{
    const kovra::game::testing::GameFolder dir;
    const fs::path before = dir.path() / "before.png", missed = dir.path() / "missed.png";
    const fs::path brushing = dir.path() / "brushing.png", gone = dir.path() / "gone.png";
    // The corner at 7 s of the script's clock, the body at 8 s; the pictures before, after the
    // corner, while the brush erases the duck (its press comes at step 790), and after.
    const LevelRun run = run_level(dir,
                                   "--level river --mode 0 --frames 900 --shot-at 680 '" + before.string() +
                                       "' --shot-at 760 '" + missed.string() + "' --shot-at 796 '" +
                                       brushing.string() + "' --shot-at 880 '" + gone.string() + "'",
                                   dismiss_first_tip(0) + "wait 1500\nclick " + std::to_string(kDuckTransparentX) + " " +
                                       std::to_string(kDuckTransparentY) + "\nwait 1000\nclick " +
                                       std::to_string(kDuckBodyX) + " " + std::to_string(kDuckBodyY) + "\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(joined(unexpected_errors(run.log)), "");

    const auto shown = kovra::game::testing::png_picture(before);
    const auto after_corner = kovra::game::testing::png_picture(missed);
    const auto after_body = kovra::game::testing::png_picture(gone);
    ASSERT_EQ(shown->GetWidth(), 1024);
    // The cursor's arrow stands at each press, to its lower right; the regions looked at keep
    // clear of it. The task list's first column lies on the band, left of where the tip's OK
    // left the cursor before the presses.
    constexpr PictureRegion task_list{150, 625, 190, 143};
    constexpr PictureRegion duck_right_of_corner{906, 404, 30, 40};  // the cursor at the corner
    constexpr PictureRegion duck_left_of_body{880, 404, 19, 40};     // the cursor on the body
    // The press on the transparent corner left the duck where it was, and on the list.
    EXPECT_EQ(changed_pixels(shown, after_corner, duck_right_of_corner), 0);
    EXPECT_EQ(changed_pixels(shown, after_corner, task_list), 0);
    // The press on its body took it: the river shows where it swam, and "Duck" left the list.
    EXPECT_GT(changed_pixels(shown, after_body, duck_left_of_body), duck_left_of_body.width * duck_left_of_body.height / 4);
    EXPECT_GT(changed_pixels(shown, after_body, task_list), 0);
    // Meanwhile the duck's outline faded in and the brush erased it with the outline: the picture
    // shows the half-erased duck, the brush over it and the purse with its prize at the cursor.
    kovra::testing::expect_reference(kReferenceFolder, "program_level_river_brush_take_effect.png",
                                     kovra::game::testing::png_picture(brushing));
}

TEST(ProgramLevel, EveryFrameDrawnWhereItChangedIsTheFrameDrawnWhole)
{
    // The river at the mouse: the first tip closed, the pointer moved over the scene, the duck
    // taken (its outline, the brush, the purse's coins, the score's pop-up), then left alone.
    // With KOVRA_CHECK_CHANGED_FRAMES each frame drawn where it changed is drawn again whole and
    // compared; a difference is an error line in the log.
    const kovra::game::testing::GameFolder dir;
    ::setenv("KOVRA_CHECK_CHANGED_FRAMES", "1", 1);
    ::unsetenv("KOVRA_WHOLE_FRAMES");
    const LevelRun run = run_level(dir, "--level river --mode 0 --frames 1400",
                                   dismiss_first_tip(0) + "wait 700\nmove 300 300\nwait 300\nmove 600 200\nwait 300\nclick " +
                                       std::to_string(kDuckBodyX) + " " + std::to_string(kDuckBodyY) + "\nwait 400\nmove 520 430\n");
    ::unsetenv("KOVRA_CHECK_CHANGED_FRAMES");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(joined(unexpected_errors(run.log)), "");
    // "frames drawn: S straight, R painted again (a picture changed), W whole, P where they
    // changed (C checked against the whole frame), U unchanged"
    const std::size_t at = run.log.find("frames drawn: ");
    ASSERT_NE(at, std::string::npos) << run.log;
    unsigned long straight = 0, repainted = 0, whole = 0, part = 0, checked = 0, unchanged = 0;
    ASSERT_EQ(std::sscanf(run.log.c_str() + at,
                          "frames drawn: %lu straight, %lu painted again (a picture changed), %lu whole, %lu where they "
                          "changed (%lu checked against the whole frame), %lu unchanged",
                          &straight, &repainted, &whole, &part, &checked, &unchanged),
              6)
        << run.log.substr(at, 200);
    EXPECT_GT(part, 100u);
    EXPECT_EQ(checked, part);
    EXPECT_EQ(repainted, 0u);
    EXPECT_GT(unchanged, 0u);
}

TEST(ProgramLevel, AWonLevelScoresItsObjectsPrizesAndTheLevelsPrize)
{
    // The river by titles, won by the scripted player at the window (its ten tasks, each worth a
    // prize of the campaign's score group 0, 10 to 19, thrown by the purse as coins into the
    // score), recorded and replayed by the program; then the level's prize of 120 is added. The
    // miller's bonus task comes halfway; the player's next find from the list, confirmed, loses it.
    const kovra::game::testing::GameFolder dir;
    const fs::path demo = dir.path() / "river.dmo";
    const kovra::game::testing::LevelRecording recording =
        kovra::game::testing::record_level(demo, dir, "river", 0, 120, 8000);
    ASSERT_NE(recording.level_end_step, 0u) << "the scripted player did not win the river in " << recording.steps
                                            << " steps (" << recording.clicks << " clicks)";

    const kovra::game::testing::GameFolder replay;
    const fs::path complete = replay.path() / "complete.png";
    const LevelRun run = run_level(replay,
                                   "--level river --mode 0 --play '" + demo.string() + "' --frames " +
                                       std::to_string(recording.steps) + " --shot-at " +
                                       std::to_string(recording.level_end_step + 60) + " '" + complete.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(joined(unexpected_errors(run.log)), "");

    const fs::path results_path = replay.path() / "home/Kovratown4/Kovra/Kovra/saves/results.bin";
    kovra::game::core::ResultsManager results(results_path.string(), 10);
    ASSERT_TRUE(results.load_problem().empty()) << results.load_problem();
    const auto river = results.level_results(kovra::game::core::LevelId(std::string("river")), 100);
    const auto won = std::find_if(river.begin(), river.end(),
                                  [](const auto& result) { return result->player_name().str() == "Player"; });
    ASSERT_NE(won, river.end());
    const int score = (*won)->score();
    // Its objects' prizes (10 to 19 each), the level's 120, and at most the river's bonuses for
    // sure clicks (50), for no hints (30) and for the miller's bonus task done in his order (40).
    EXPECT_GE(score, 120 + 10 * 10);
    EXPECT_LE(score, 120 + 19 * 10 + 50 + 30 + 40);
    // The scripted player's win as the box shows it: a level score of 155 (what the level's finds
    // earned in this deal, with the miller's twins in it), with the level's 120, both bonuses and
    // its total.
    EXPECT_EQ(score, 155 + 120 + 50 + 30);
    // The box shows the score of the objects, the level's row of 120, the bonuses and the total.
    kovra::testing::expect_reference(kReferenceFolder, "program_level_river_complete.png",
                                     kovra::game::testing::png_picture(complete));
}

TEST(ProgramLevel, ALevelsEndShrinksTheSceneOntoTheMapUnderItsCaptions)
{
    // The river won by the scripted player, who presses "Continue" in the level complete box and
    // then leaves the end transition alone: the interface slides off, the scene shrinks into its
    // box on the map picture under the level's caption, and at rest the second caption joins it.
    // The program replays the recording; its pictures are taken halfway through the slide, halfway
    // through the shrinking and at rest.
    const kovra::game::testing::GameFolder dir;
    const fs::path demo = dir.path() / "river_end.dmo";
    kovra::game::GameAppOptions options;
    options.level = "river";
    options.play_mode = 0;
    kovra::game::testing::ScriptedPlay play;
    play.most_steps = 8000;
    std::uint64_t shown_step = 0, scaling_step = 0, complete_step = 0, steps = 0;
    const auto phase = [](kovra::game::testing::ScriptedGamePlayer& player) {
        auto* system = player.screen_system();
        return system ? dynamic_cast<kovra::game::gui::ScalingGameScreen*>(system->top_screen()) : nullptr;
    };
    play.answer_first = [&phase](kovra::game::testing::ScriptedGamePlayer& player, kovra::screens::Screen&) {
        return phase(player) != nullptr;  // no click hurries the transition
    };
    play.done = [&](kovra::game::testing::ScriptedGamePlayer& player) {
        if (const auto* end = phase(player)) {
            if (!shown_step)
                shown_step = player.step_count();
            if (!scaling_step && end->state() != kovra::game::gui::ScalingGameScreen::state_interface)
                scaling_step = player.step_count();
            if (!complete_step && end->state() == kovra::game::gui::ScalingGameScreen::state_complete)
                complete_step = player.step_count();
        }
        return complete_step && player.step_count() >= complete_step + 20;
    };
    kovra::game::testing::play_scripted(dir, options, play, demo,
                                        [&steps](kovra::game::testing::ScriptedGamePlayer& player) {
                                            steps = player.step_count();
                                        });
    ASSERT_NE(complete_step, 0u) << "the end transition did not run to its end in " << steps << " steps";
    // Each phase lasts a good many steps when nothing hurries it.
    ASSERT_GT(scaling_step, shown_step + 10);
    ASSERT_GT(complete_step, scaling_step + 10);

    const kovra::game::testing::GameFolder replay;
    const fs::path sliding = replay.path() / "sliding.png";
    const fs::path shrinking = replay.path() / "shrinking.png";
    const fs::path at_rest = replay.path() / "at_rest.png";
    const auto shot = [](std::uint64_t step, const fs::path& file) {
        return " --shot-at " + std::to_string(step) + " '" + file.string() + "'";
    };
    const LevelRun run = run_level(replay, "--level river --mode 0 --play '" + demo.string() + "' --frames " +
                                               std::to_string(steps) + shot((shown_step + scaling_step) / 2, sliding) +
                                               shot((scaling_step + complete_step) / 2, shrinking) +
                                               shot(complete_step + 10, at_rest));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(joined(unexpected_errors(run.log)), "");
    // The slide: the finished scene without the level complete box, its interface band partly gone
    // off to the left.
    kovra::testing::expect_reference(kReferenceFolder, "program_level_river_end_sliding.png",
                                     kovra::game::testing::png_picture(sliding));
    // The shrinking: the scene on its way into the box, on the map picture (the level's caption
    // lies under it until it has shrunk past).
    kovra::testing::expect_reference(kReferenceFolder, "program_level_river_end_shrinking.png",
                                     kovra::game::testing::png_picture(shrinking));
    // At rest: the scene in its box, "Level complete" under it.
    kovra::testing::expect_reference(kReferenceFolder, "program_level_river_end_at_rest.png",
                                     kovra::game::testing::png_picture(at_rest));
}

TEST(ProgramLevel, ExitFromTheBreakMenuOfALevelStartedOverTheMainMenuGoesBackToIt)
{
    // A level started from the command line lies straight on the main menu (no map between): the
    // break menu's Exit takes the level away and the menu shows again, the program running on (it
    // used to take the menu too, which ended the program).
    const kovra::game::testing::GameFolder dir;
    const fs::path shot = dir.path() / "after_exit.png";
    const LevelRun run = run_level(dir, "--level forest --mode 0 --frames 1200 --shot '" + shot.string() + "'",
                                   dismiss_first_tip(0) + "wait 1500\nclick 75 643\nwait 2500\nmove 660 452\n"
                                                          "wait 800\nclick 660 452\nwait 4000\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("headless run of 1200 steps ended (shown:"), std::string::npos) << run.output;
    // The main menu, whole, where the level was.
    kovra::testing::expect_reference(kReferenceFolder, "program_level_exit_back_to_the_main_menu.png",
                                     kovra::game::testing::png_picture(shot));
    EXPECT_EQ(joined(unexpected_errors(run.log)), "");
}

// What the forest's file pays in a play mode: the level's prize, the bonus for sure clicks (its
// best row), for no hints, and the bonus group's prize for a person's bonus task; -1 for a figure
// the file does not give.
struct LevelPay {
    int level = -1, sure_clicks = -1, no_hints = -1, bonus_task = -1;
};
LevelPay level_pay(const std::string& level, int mode)
{
    // The mode's parameters: the element whose play_mode names it.
    const std::string file =
        kovra::game::testing::file_bytes(fs::path(KOVRA_BUILD_DATA_DIR) / ("logic/levels/" + level + ".xml"));
    const std::optional<std::string> name = kovra::game::play_mode_name(mode);
    const std::size_t named = name ? file.find("play_mode=\"" + *name + "\"") : std::string::npos;
    const std::size_t from = named == std::string::npos ? named : file.rfind("<play_params", named);
    const std::size_t to = from == std::string::npos ? from : file.find("</play_params", from);
    const std::string params = to == std::string::npos ? "" : file.substr(from, to - from);
    const auto figure = [](const std::string& text, const char* pattern) {
        std::smatch found;
        return std::regex_search(text, found, std::regex(pattern)) ? std::stoi(found[1]) : -1;
    };
    return {figure(file, R"re(<level prize="(\d+)")re"), figure(params, R"re(<prize0 [^>]*score_prize="(\d+)")re"),
            figure(params, R"re(<BonusWithoutTipsParams score_prize="(\d+)")re"),
            figure(params, R"re(<BonusGroupParams [^>]*score_prize="(\d+)")re")};
}

// The level played to its end at the window in the mode: halfway its person comes, is pressed
// (a person with a picture) or speaks (one with a word only: `shown` names his dialogue among the
// screens) and his two finds are made in his order before any other, so no "Take it?" box comes;
// his task starts (a list too short for it writes an error to the log). The scripted player records the
// play (it finds the person and his finds in the game's memory); the program then replays the
// recording from a fresh user folder, and its run is what is checked: the level won, the player's
// files as the recording left them (the person's bonus in the score), no error line in its log.
// `objects`: the prizes of the objects the mode's play takes (its list's, dealt the same in every
// run).
void expect_bonus_task_given_and_done(const std::string& level, int mode, int objects, int presses,
                                      const std::string& shown)
{
    SCOPED_TRACE(level + " mode " + std::to_string(mode));
    const kovra::game::testing::GameFolder dir;
    const fs::path demo = dir.path() / (level + ".dmo");
    const kovra::game::testing::LevelRecording recording =
        kovra::game::testing::record_level(demo, dir, level, mode, 60, 20000, true);
    ASSERT_NE(recording.level_end_step, 0u) << "not won in " << recording.steps << " steps";
    EXPECT_GE(recording.person_presses, presses);
    EXPECT_EQ(recording.confirmed_takes, 0);

    const kovra::game::testing::GameFolder replay_folder;
    const LevelRun replay = run_level(replay_folder, "--level " + level + " --mode " + std::to_string(mode) + " --play '" +
                                                         demo.string() + "' --frames " + std::to_string(recording.steps));
    ASSERT_EQ(replay.exit_code, 0) << replay.output;
    EXPECT_NE(replay.output.find("(shown: logos, loading, main menu, level " + level + shown + ", level complete"),
              std::string::npos)
        << replay.output;
    EXPECT_EQ(joined(unexpected_errors(replay.log)), "");
    // The level's result: the replay's score is the recording's, bonus and all.
    const auto score_of = [&level](const fs::path& results_file) {
        kovra::game::core::ResultsManager results(results_file.string(), 10);
        const auto played = results.level_results(kovra::game::core::LevelId(level), 100);
        const auto won = std::find_if(played.begin(), played.end(),
                                      [](const auto& result) { return result->player_name().str() == "Player"; });
        return won == played.end() ? -1 : (*won)->score();
    };
    const std::int32_t recorded = score_of(dir.user_folder() / "saves/results.bin");
    EXPECT_GT(recorded, 0);
    // The replay's score, as numbers of the data: the objects' prizes, the person's bonus task
    // paid once, the level's prize, and the bonuses for sure clicks and for no hints.
    const LevelPay pay = level_pay(level, mode);
    ASSERT_TRUE(pay.level > 0 && pay.sure_clicks > 0 && pay.no_hints > 0 && pay.bonus_task > 0);
    EXPECT_EQ(score_of(replay_folder.user_folder() / "saves/results.bin"),
              objects + pay.bonus_task + pay.level + pay.sure_clicks + pay.no_hints);
    EXPECT_EQ(score_of(replay_folder.user_folder() / "saves/results.bin"), recorded);
}

TEST(ProgramLevel, TheForesterGivesHisBonusTaskInEveryPlayModeAndItIsDone)
{
    const struct {
        int mode;
        int objects;
    } plays[] = {{0, 160}, {1, 116}, {3, 148}, {4, 115}};
    for (const auto [mode, objects] : plays)
        expect_bonus_task_given_and_done("forest", mode, objects, 2, "");  // his task given, then his thanks
}

// The miller, who comes with a word and no picture of his own, gives his task in every mode of
// the river, the search for pairs among them.
TEST(ProgramLevel, TheMillerGivesHisBonusTaskInEveryPlayModeAndItIsDone)
{
    const struct {
        int mode;
        int objects;
    } plays[] = {{0, 159}, {1, 81}, {3, 171}, {4, 166}};
    for (const auto [mode, objects] : plays)
        expect_bonus_task_given_and_done("river", mode, objects, 0, ", dialogue");
}

}  // namespace
