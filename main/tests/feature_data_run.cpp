// What the shipped data switches on, seen through the program: headless, from a fresh user
// folder, the build's data, input as window messages at screen positions. The options box waves
// in over the main menu turned grey, the best results are brushed in, the cave's crystal hall
// takes an object with the stars along its outline and shows a hint, lays its shadows and a
// mask's shade, turns black and white under its lesson, lets its fish leap and its loose wheel
// fly into the cart, and lets a ghost loose after clicks at nothing, the forest path's pines
// slide by in the cut-scene under captions that stand whole long enough to be read, the game's own arrow and hand stand at the mouse in the forest, and
// the radio's knobs and its Morse table answer the player, a puzzle piece dropped amiss
// sounds, and the painter tells what it is.
// Their reference pictures are regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_run_tests --gtest_filter='FeatureDataRun.*'

#include "gui/testing/reference_image.h"
#include "main/tests/demo_listing.h"
#include "main/tests/log_troubles.h"
#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include "framework/image/memory_image.h"
#include "platform/testing/shell_command.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct FeatureRun {
    int exit_code = -1;  // 128 + the signal's number when a signal ended it
    std::string output;
    std::set<std::string> troubles;  // the log's troubles (log_troubles.h)
    std::map<std::string, fs::path> shots;
};

std::set<std::string> trouble_lines_of(const fs::path& log)
{
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> found = kovra::game::testing::log_troubles(text.str());
    return {found.begin(), found.end()};
}

std::string joined(const std::set<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The program in a folder of its own (its log is written there; its data folder leads to the
// build's) with those arguments, a picture taken at each named step. Every run here ends well:
// any other status (a sanitizer's report at exit among them) fails the test.
FeatureRun run_program(const fs::path& folder, const std::string& arguments, std::uint64_t steps,
                       const std::map<std::string, std::uint64_t>& marks)
{
    fs::create_directories(folder);
    if (!fs::exists(folder / "data"))
        fs::create_directory_symlink(KOVRA_BUILD_DATA_DIR, folder / "data");
    FeatureRun run;
    std::string shots;
    for (const auto& [name, step] : marks) {
        run.shots[name] = folder / (name + ".png");
        shots += " --shot-at " + std::to_string(step) + " '" + run.shots[name].string() + "'";
    }
    const std::string command = "cd '" + folder.string() + "' && KOVRA_DATA_HOME='" + (folder / "home").string() +
                                "' SDL_AUDIODRIVER=dummy '" + kovra::game::testing::program_in(folder).string() + "' --headless --data '" +
                                (folder / "data").string() + "' " + arguments + " --frames " + std::to_string(steps) +
                                shots;
    const platform::testing::ShellRun shell = platform::testing::run_in_shell(command);
    run.exit_code = shell.exit_code;
    run.output = shell.output;
    EXPECT_EQ(run.exit_code, 0) << arguments << "\n" << run.output;
    run.troubles = trouble_lines_of(kovra::game::testing::program_log_in(folder / "home"));
    return run;
}

fs::path write_script(const fs::path& folder, const std::string& text)
{
    fs::create_directories(folder);
    const fs::path script = folder / "run.script";
    std::ofstream(script) << text;
    return script;
}

std::string reference_folder() { return std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference"; }

void expect_picture(const FeatureRun& run, const std::string& shot, const char* reference)
{
    ASSERT_TRUE(run.shots.contains(shot));
    ASSERT_TRUE(fs::exists(run.shots.at(shot))) << run.output;
    kovra::testing::expect_reference(reference_folder(), reference, kovra::game::testing::png_picture(run.shots.at(shot)));
}

// Past the logos and the loading screen a new player "Ann" is named; the menu then rests.
constexpr const char* kNewPlayerAtTheMenu = "wait 7000\ntype Ann\nkey 13\nwait 3000\n";

TEST(FeatureDataRun, TheOptionsBoxWavesInOverTheMenuTurnedGrey)
{
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), std::string(kNewPlayerAtTheMenu) + "click 216 306\nwait 3000\n");
    const FeatureRun run = run_program(folder.path() / "run", "--script '" + script.string() + "'", 460,
                                       {{"waving", 372}, {"settled", 455}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    expect_picture(run, "waving", "feature_options_waving.png");
    expect_picture(run, "settled", "feature_options_over_grey_menu.png");
}

TEST(FeatureDataRun, TheBestResultsAreBrushedIn)
{
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), std::string(kNewPlayerAtTheMenu) + "click 216 368\nwait 3000\n");
    const FeatureRun run = run_program(folder.path() / "run", "--script '" + script.string() + "'", 380,
                                       {{"brushing", 368}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    expect_picture(run, "brushing", "feature_results_brushing.png");
}

// The hall's first lesson, after its loading: the tutorial points at the wax candle that the
// candlestick needs; its "OK" ends it. The list's lesson waits its ten seconds after it.
constexpr const char* kHallFirstLessonAnswered = "wait 10500\nclick 617 545\n";

TEST(FeatureDataRun, TheCrystalHallTakesAnObjectWithStarsAndGivesAHint)
{
    // The tutorial's first lesson is answered, the pickaxe of the list taken, then the hint asked.
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1500\nclick 345 527\nwait 3000\n"
                                                        "click 75 746\nwait 3000\n");
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       525, {{"start", 345}, {"taking", 391}, {"hint", 485}});
    EXPECT_NE(run.output.find("level cave"), std::string::npos) << run.output;
    // The hall adds no trouble of its own: the river, idle for as long, writes every line it does.
    const FeatureRun river = run_program(folder.path() / "river", "--level river --mode 0", 525, {});
    // A play-screen sound the data does not hold yet (the hint's) is the play screen's, not the hall's.
    for (const std::string& line : run.troubles) {
        if (line.find("cannot be loaded; it is not played") == std::string::npos) {
            EXPECT_TRUE(river.troubles.contains(line)) << line;
        }
    }
    expect_picture(run, "start", "feature_cave_start.png");
    expect_picture(run, "taking", "feature_cave_taking.png");
    expect_picture(run, "hint", "feature_cave_hint.png");
}

// The candlestick below the hall's pool (its flame over the wick at 702;532), the wax candle
// beside it and the match by the red gem.
constexpr int kMatchX = 236, kMatchY = 487;
constexpr int kWaxCandleX = 778, kWaxCandleY = 584;
constexpr int kCandlestickX = 702, kCandlestickY = 572;
constexpr int kFlameX = 702, kFlameY = 524;

struct Rgb {
    int red, green, blue;
};

Rgb rgb_at(const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y)
{
    const std::uint32_t pixel = picture->GetBits()[y * picture->GetWidth() + x];
    return {static_cast<int>((pixel >> 16) & 0xFFu), static_cast<int>((pixel >> 8) & 0xFFu),
            static_cast<int>(pixel & 0xFFu)};
}

bool warm_and_bright(const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y)
{
    const Rgb c = rgb_at(picture, x, y);
    return c.red > 200 && c.green > 150 && c.blue < c.red;
}

bool tooltip_cream(const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y)
{
    const Rgb c = rgb_at(picture, x, y);
    return c.red > 230 && c.green > 220 && c.blue > 190;
}

// One input line of a program script at a screen position: "click 702 572".
std::string script_line(const char* what, int x, int y)
{
    return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST(FeatureDataRun, TheMatchLightsTheCandleThePlayerPutIntoTheCandlestick)
{
    // The first lesson answered, the candlestick pressed empty-handed (nothing happens), then the
    // match and the wax candle taken, the candle put into the candlestick and the match struck
    // on it: the flame burns over the wick.
    const platform::testing::TempDir folder;
    const auto click = [](int x, int y) { return script_line("click", x, y); };
    const fs::path script = write_script(
        folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1000\n" + click(kCandlestickX, kCandlestickY) + "wait 1000\n" +
                           click(kMatchX, kMatchY) + "wait 1000\n" + click(kWaxCandleX, kWaxCandleY) + "wait 1000\n" +
                           click(kCandlestickX, kCandlestickY) + "wait 1000\n" + click(kCandlestickX, kCandlestickY) +
                           "wait 2000\n");
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       560, {{"empty", 375}, {"with candle", 470}, {"lit", 550}});
    EXPECT_NE(run.output.find("level cave"), std::string::npos) << run.output;
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    const auto empty = kovra::game::testing::png_picture(run.shots.at("empty"));
    const auto with_candle = kovra::game::testing::png_picture(run.shots.at("with candle"));
    const auto lit = kovra::game::testing::png_picture(run.shots.at("lit"));
    ASSERT_TRUE(empty && with_candle && lit);
    EXPECT_FALSE(warm_and_bright(empty, kFlameX, kFlameY));
    EXPECT_FALSE(warm_and_bright(with_candle, kFlameX, kFlameY)) << "the candle burns before the match is struck";
    EXPECT_TRUE(warm_and_bright(lit, kFlameX, kFlameY)) << "no flame over the candlestick's wick";
    // The candle stands in the candlestick; the match and the wax candle left the floor.
    expect_picture(run, "lit", "feature_cave_candle_lit.png");
}

TEST(FeatureDataRun, TheCandlestickAsksForTheCandleThenForTheMatchWhileTheMouseRestsOnIt)
{
    // The mouse rests on the empty candlestick: it asks for a candle. The wax candle taken and put
    // in, the mouse still on it: it asks for the match. Lit with the match: it asks for nothing.
    const platform::testing::TempDir folder;
    const auto at = script_line;
    const fs::path script = write_script(
        folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1000\n" + at("move", kCandlestickX, kCandlestickY) +
                           "wait 1500\n" + at("click", kWaxCandleX, kWaxCandleY) + "wait 1000\n" +
                           at("click", kCandlestickX, kCandlestickY) + "wait 1500\n" + at("click", kMatchX, kMatchY) +
                           "wait 1000\n" + at("click", kCandlestickX, kCandlestickY) + "wait 1500\n");
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       610, {{"needs candle", 390}, {"needs match", 460}, {"lit", 600}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    const auto needs_candle = kovra::game::testing::png_picture(run.shots.at("needs candle"));
    const auto needs_match = kovra::game::testing::png_picture(run.shots.at("needs match"));
    const auto lit = kovra::game::testing::png_picture(run.shots.at("lit"));
    ASSERT_TRUE(needs_candle && needs_match && lit);
    // The tooltip stands above the mouse and to its right.
    constexpr int kTipX = kCandlestickX + 10, kTipY = kCandlestickY - 20;
    EXPECT_TRUE(tooltip_cream(needs_candle, kTipX, kTipY)) << "no tooltip asking for the candle";
    EXPECT_TRUE(tooltip_cream(needs_match, kTipX, kTipY)) << "no tooltip asking for the match";
    EXPECT_FALSE(tooltip_cream(lit, kTipX, kTipY)) << "the lit candlestick still asks for something";
    EXPECT_TRUE(warm_and_bright(lit, kFlameX, kFlameY));
}

// A point of a picture as the scene's own drawing of the hall has it: what lies under everything
// the level puts on it.
Rgb hall_rgb_at(int x, int y)
{
    static const auto hall =
        kovra::game::testing::png_picture(fs::path(KOVRA_BUILD_DATA_DIR) / "Gui" / "Objects" / "cave" / "hall.png");
    return rgb_at(hall, x, y);
}

// Every channel of the shot at the point is at most that share of the hall's own.
bool darker_than_hall(const std::shared_ptr<Tulo::MemoryImage>& shot, int x, int y, float share)
{
    const Rgb c = rgb_at(shot, x, y), h = hall_rgb_at(x, y);
    return c.red <= h.red * share && c.green <= h.green * share && c.blue <= h.blue * share;
}

bool grey(const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y)
{
    const Rgb c = rgb_at(picture, x, y);
    return std::abs(c.red - c.green) <= 1 && std::abs(c.green - c.blue) <= 1;
}

// Pixels of the rectangle that the test counts.
template <typename Test>
int count_pixels(const std::shared_ptr<Tulo::MemoryImage>& picture, int left, int top, int right, int bottom, Test test)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += test(rgb_at(picture, x, y)) ? 1 : 0;
    return n;
}

TEST(FeatureDataRun, TheCrystalHallLaysShadowsUnderItsThingsAndAMasksShadeInItsHollow)
{
    // The first lesson answered, the hall at rest: under the cart and under the candlestick their
    // shadows darken the floor the hall's picture shows, and the mask's painted shade deepens the
    // hollow at the left into a tunnel's dark mouth.
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1500\n");
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       400, {{"hall", 390}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    const auto hall = kovra::game::testing::png_picture(run.shots.at("hall"));
    ASSERT_TRUE(hall);
    EXPECT_TRUE(darker_than_hall(hall, 395, 505, 0.8f)) << "no shadow under the cart";
    EXPECT_TRUE(darker_than_hall(hall, 704, 602, 0.85f)) << "no shadow under the candlestick";
    EXPECT_TRUE(darker_than_hall(hall, 170, 255, 0.4f)) << "no shade of the mask in the hollow";
    // Beside them the floor and the wall are as the hall's picture has them.
    const Rgb floor = rgb_at(hall, 560, 548), floor_drawn = hall_rgb_at(560, 548);
    EXPECT_EQ(floor.red, floor_drawn.red);
    expect_picture(run, "hall", "feature_cave_shadows_and_shade.png");
}

TEST(FeatureDataRun, TheHallsFirstLessonTurnsTheHallBlackAndWhite)
{
    // Under the lesson's overlay the hall turns grey; once its OK is pressed the colours are back.
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1500\n");
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       400, {{"lesson", 320}, {"after", 390}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    const auto lesson = kovra::game::testing::png_picture(run.shots.at("lesson"));
    const auto after = kovra::game::testing::png_picture(run.shots.at("after"));
    ASSERT_TRUE(lesson && after);
    for (const auto& [x, y] : {std::pair{110, 400}, std::pair{850, 520}, std::pair{278, 214}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(grey(lesson, x, y)) << "coloured under the lesson";
        EXPECT_FALSE(grey(after, x, y)) << "grey after the lesson";
    }
    expect_picture(run, "lesson", "feature_cave_lesson_black_and_white.png");
}

TEST(FeatureDataRun, TheFishLeapsAndTheLooseWheelFliesIntoTheCart)
{
    // The first lesson answered, the ripples on the pool clicked: the fish leaps out and dives
    // back (its animation); then the loose wheel on the floor clicked: it flies, spinning, to the
    // cart's empty axle and is set there.
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1500\n" +
                                                            script_line("click", 800, 525) + "wait 2500\n" +
                                                            script_line("click", 153, 541) + "wait 3000\n");
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       540, {{"before", 365}, {"leap", 390}, {"flight", 470}, {"set", 530}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    const auto before = kovra::game::testing::png_picture(run.shots.at("before"));
    const auto leap = kovra::game::testing::png_picture(run.shots.at("leap"));
    const auto flight = kovra::game::testing::png_picture(run.shots.at("flight"));
    const auto set = kovra::game::testing::png_picture(run.shots.at("set"));
    ASSERT_TRUE(before && leap && flight && set);
    const auto fish_orange = [](Rgb c) { return c.red > 150 && c.green > 70 && c.green < 170 && c.blue < 90; };
    EXPECT_EQ(count_pixels(before, 740, 450, 860, 540, fish_orange), 0);
    EXPECT_GT(count_pixels(leap, 740, 450, 860, 540, fish_orange), 40) << "no fish out of the pool";
    // The wheel's dark hub: on the floor before, at neither end in flight, on the axle at the end.
    const auto hub = [](const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y) {
        const Rgb c = rgb_at(picture, x, y);
        return c.red < 60 && c.green < 60 && c.blue < 70 && c.blue > c.red;
    };
    EXPECT_TRUE(hub(before, 149, 545));
    EXPECT_FALSE(hub(before, 424, 490)) << "the cart has its wheel from the start";
    EXPECT_FALSE(hub(flight, 149, 545));
    EXPECT_FALSE(hub(flight, 424, 490)) << "the wheel did not fly";
    EXPECT_TRUE(hub(set, 424, 490)) << "the wheel is not on the cart";
    expect_picture(run, "leap", "feature_cave_fish_leaping.png");
    expect_picture(run, "flight", "feature_cave_wheel_flying.png");
    expect_picture(run, "set", "feature_cave_wheel_set.png");
}

// The hall's first lesson answered, three quick clicks at the bare rock (the lesson on clicks at
// nothing), that lesson answered, and four more: the foul (at step 417) lets a ghost loose.
fs::path write_ghost_release_script(const fs::path& folder)
{
    std::string text = std::string(kHallFirstLessonAnswered) + "wait 1000\n";
    for (int i = 0; i < 3; ++i)
        text += script_line("click", 470, 150) + "wait 150\n";
    text += "wait 850\n" + script_line("click", 511, 417) + "wait 500\n";
    for (int i = 0; i < 4; ++i)
        text += script_line("click", 470, 150) + "wait 150\n";
    return write_script(folder, text + "wait 1500\n");
}

// The big ghost's pale pixels, brighter than anything of the hall or the band.
bool ghostly(Rgb c) { return c.red > 200 && c.green > 200 && c.blue > 215; }

TEST(FeatureDataRun, ClicksAtNothingLetAGhostLooseOverTheHall)
{
    // The first lesson answered, three quick clicks at the bare rock: the lesson on clicks at
    // nothing; answered, four more: a foul, and one of the ghosts the meter above the score holds
    // for the player's fouls comes over the hall, its life bar below it.
    const platform::testing::TempDir folder;
    const fs::path script = write_ghost_release_script(folder.path());
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       440, {{"before", 380}, {"ghost", 438}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    const auto before = kovra::game::testing::png_picture(run.shots.at("before"));
    const auto ghost = kovra::game::testing::png_picture(run.shots.at("ghost"));
    ASSERT_TRUE(before && ghost);
    EXPECT_GT(count_pixels(ghost, 560, 380, 1024, 768, ghostly), count_pixels(before, 560, 380, 1024, 768, ghostly) + 4000)
        << "no ghost over the hall";
    expect_picture(run, "ghost", "feature_cave_ghost.png");
}

// The ghost a foul lets loose is one of the meter's small ghosts given the big picture: it keeps
// its small size where it was, above the score, and grows into the big ghost over the scale time
// (0.6 s) as it flies; it does not leap out at full size.
TEST(FeatureDataRun, ALooseGhostStartsAtItsSmallSizeAndGrows)
{
    const platform::testing::TempDir folder;
    const fs::path script = write_ghost_release_script(folder.path());
    // The foul comes at step 417; a headless run draws every other step.
    const FeatureRun run = run_program(folder.path() / "cave", "--level cave --mode 0 --script '" + script.string() + "'",
                                       440, {{"before", 416}, {"first", 418}, {"growing", 426}, {"grown", 438}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    std::map<std::string, int> shown;  // the ghost's bright pixels over the right of the hall and the band
    for (const char* shot : {"before", "first", "growing", "grown"}) {
        const auto picture = kovra::game::testing::png_picture(run.shots.at(shot));
        ASSERT_TRUE(picture) << shot;
        shown[shot] = count_pixels(picture, 560, 380, 1024, 768, ghostly);
    }
    const int first = shown["first"] - shown["before"], growing = shown["growing"] - shown["before"],
              grown = shown["grown"] - shown["before"];
    EXPECT_GT(first, 100) << "no ghost let loose";
    EXPECT_LT(first, 1500) << "the ghost came out at full size";
    EXPECT_GT(growing, first);
    EXPECT_GT(grown, growing + 2000);
    expect_picture(run, "first", "feature_cave_ghost_first.png");
}

// Where the forest's mouse stands in each picture and which of the game's cursors it shows there:
// the arrow on a wall with nothing to find (its tip on the mouse), the hand on the "Menu" button
// (its finger's tip on the mouse).
struct CursorAtTheMouse {
    const char* shot;
    const char* picture;
    int x, y;
    int hot_x, hot_y;
};
constexpr CursorAtTheMouse kForestCursors[] = {{"arrow", "pointer.png", 400, 300, 2, 2},
                                               {"hand", "hand.png", 75, 643, 13, 2}};

// How many of the cursor picture's opaque pixels the shot shows unchanged with the picture's top
// left corner at (left, top), and how many opaque pixels it has.
std::pair<int, int> cursor_pixels_shown(Tulo::MemoryImage& shot, Tulo::MemoryImage& cursor, int left, int top)
{
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 4)
                return false;
        return true;
    };
    int shown = 0, opaque = 0;
    for (int y = 0; y < cursor.GetHeight(); ++y)
        for (int x = 0; x < cursor.GetWidth(); ++x) {
            const std::uint32_t pixel = cursor.GetBits()[y * cursor.GetWidth() + x];
            if ((pixel >> 24) != 0xFFu)
                continue;
            ++opaque;
            shown += near(pixel, shot.GetBits()[(top + y) * shot.GetWidth() + left + x]);
        }
    return {shown, opaque};
}

TEST(FeatureDataRun, TheGamesOwnCursorsStandAtTheMouseOverTheForest)
{
    // A new player has "The game's own cursors" ticked: over the forest's wall the game draws its
    // arrow, over a button its hand, each with its hot spot on the mouse. The same user folder
    // with the box unticked (its config as the game wrote it) shows neither: the system's cursor
    // is not in the picture.
    const platform::testing::TempDir folder;
    std::string moves = "wait 11000\nclick 356 657\nwait 1000\n";
    for (const CursorAtTheMouse& cursor : kForestCursors)
        moves += script_line("move", cursor.x, cursor.y) + "wait 3000\n";
    const fs::path script = write_script(folder.path(), moves);
    const std::string arguments = "--level forest --mode 0 --script '" + script.string() + "'";
    const std::map<std::string, std::uint64_t> shots{{"arrow", 420}, {"hand", 530}};
    const FeatureRun on = run_program(folder.path() / "on", arguments, 560, shots);
    EXPECT_NE(on.output.find("level forest"), std::string::npos) << on.output;
    EXPECT_TRUE(on.troubles.empty()) << joined(on.troubles);

    fs::path config;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path() / "on" / "home"))
        if (entry.path().filename() == "config_user.cfg.xml")
            config = entry.path();
    ASSERT_FALSE(config.empty()) << "the game wrote no user config";
    std::string text = kovra::game::testing::file_bytes(config);
    const std::string ticked = "custom_cursors=\"true\"";
    const auto at = text.find(ticked);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, ticked.size(), "custom_cursors=\"0\"");
    fs::create_directories(folder.path() / "off");
    fs::copy(folder.path() / "on" / "home", folder.path() / "off" / "home", fs::copy_options::recursive);
    std::ofstream(folder.path() / "off" / "home" / fs::relative(config, folder.path() / "on" / "home")) << text;
    const FeatureRun off = run_program(folder.path() / "off", arguments, 560, shots);

    for (const CursorAtTheMouse& c : kForestCursors) {
        SCOPED_TRACE(c.shot);
        const auto cursor = kovra::game::testing::png_picture(fs::path(KOVRA_BUILD_DATA_DIR) / "Gui" / "cursors" / c.picture);
        const auto with_own = kovra::game::testing::png_picture(on.shots.at(c.shot));
        const auto without = kovra::game::testing::png_picture(off.shots.at(c.shot));
        ASSERT_TRUE(cursor->GetWidth() > 0 && with_own->GetWidth() > 0 && without->GetWidth() > 0);
        const auto [shown, opaque] = cursor_pixels_shown(*with_own, *cursor, c.x - c.hot_x, c.y - c.hot_y);
        EXPECT_GT(opaque, 40);
        EXPECT_EQ(shown, opaque) << "the cursor is not drawn whole with its hot spot on the mouse";
        const auto [shown_unticked, opaque_unticked] = cursor_pixels_shown(*without, *cursor, c.x - c.hot_x, c.y - c.hot_y);
        EXPECT_LT(shown_unticked, opaque_unticked / 4) << "the cursor is drawn with the box unticked";
    }
    expect_picture(on, "arrow", "feature_forest_own_arrow.png");
    expect_picture(on, "hand", "feature_forest_own_hand.png");
}

// The recorded campaign (from a fresh user folder to the trophy room after the forest) up to and
// including step `until`, then those input lines, ending by a close at step `end`: a demo file of
// the folder's own.
fs::path campaign_demo_until(const fs::path& folder, int until, const std::string& more, int end)
{
    const std::string recorded = kovra::game::testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) +
                                                                  "/tests/demos/campaign_forest.demo");
    const std::string listing = kovra::game::testing::demo_listing_cut(recorded, until, more, end);
    fs::create_directories(folder);
    const fs::path demo = folder / "cut.dmo";
    const std::vector<std::uint8_t> bytes = kovra::game::testing::demo_from_listing(listing);
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return demo;
}

TEST(FeatureDataRun, ThePinesSlideByInTheForestPathCutScene)
{
    // The recorded campaign as far as the forest path's cut-scene, two pictures of it a second
    // apart: the pines' picture has moved inside its quad.
    constexpr int kEarly = 1420;
    constexpr int kLate = 1460;
    const platform::testing::TempDir folder;
    const fs::path demo = campaign_demo_until(folder.path(), kLate, "", kLate + 5);
    const FeatureRun run = run_program(folder.path() / "run", "--play '" + demo.string() + "'", kLate + 10,
                                       {{"early", kEarly}, {"late", kLate}});
    expect_picture(run, "early", "feature_forest_path_early.png");
    expect_picture(run, "late", "feature_forest_path_late.png");
    // Above the lantern's way only the pines are drawn: that band changed between the two.
    const auto early = kovra::game::testing::png_picture(run.shots.at("early"));
    const auto late = kovra::game::testing::png_picture(run.shots.at("late"));
    ASSERT_TRUE(early && late);
    int changed = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < early->GetWidth(); ++x)
            changed += early->GetBits()[y * early->GetWidth() + x] != late->GetBits()[y * late->GetWidth() + x];
    EXPECT_GT(changed, 1000);
}

// The pixels of the captions' band in the caption's own cream colour: as the letters come out
// they grow; while a caption stands whole they stay as they are.
int caption_pixels(Tulo::MemoryImage& picture)
{
    int n = 0;
    for (int y = 616; y < 700; ++y)
        for (int x = 112; x < 912; ++x) {
            const std::uint32_t p = picture.GetBits()[y * picture.GetWidth() + x];
            const int dr = static_cast<int>((p >> 16) & 0xFF) - 255, dg = static_cast<int>((p >> 8) & 0xFF) - 244,
                      db = static_cast<int>(p & 0xFF) - 214;
            n += dr * dr + dg * dg + db * db < 24 * 24 ? 1 : 0;
        }
    return n;
}

TEST(FeatureDataRun, EachCutSceneCaptionStaysWholeLongEnoughToBeRead)
{
    // The recorded campaign through the forest path's cut-scene, a picture every fifth step: each
    // of its two captions, once its letters are out, stands whole (its pixels within a few of the
    // most it shows: the pines slide by under the letters' edges) for two seconds at least before
    // the next one replaces it.
    constexpr int kFrom = 1360;
    constexpr int kTo = 1630;
    constexpr int kEvery = 5;
    constexpr double kSecondsPerStep = 0.033;
    const platform::testing::TempDir folder;
    const fs::path demo = campaign_demo_until(folder.path(), kTo, "", kTo + 5);
    std::map<std::string, std::uint64_t> marks;
    for (int step = kFrom; step <= kTo; step += kEvery)
        marks[std::to_string(step)] = static_cast<std::uint64_t>(step);
    const FeatureRun run = run_program(folder.path() / "run", "--play '" + demo.string() + "'", kTo + 10, marks);
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    // The captions met, each as the counts of its pictures: a new one starts where the count
    // falls to less than half of the one before.
    std::vector<std::vector<int>> captions;
    int before = 0;
    for (int step = kFrom; step <= kTo; step += kEvery) {
        const auto picture = kovra::game::testing::png_picture(run.shots.at(std::to_string(step)));
        ASSERT_TRUE(picture && picture->GetWidth() == 1024) << step;
        const int n = caption_pixels(*picture);
        if (n > 0 && (captions.empty() || n * 2 < before))
            captions.emplace_back();
        if (!captions.empty() && n > 0)
            captions.back().push_back(n);
        before = n;
    }
    ASSERT_EQ(captions.size(), 2u) << "the cut-scene's two captions";
    for (std::size_t i = 0; i < captions.size(); ++i) {
        SCOPED_TRACE(i);
        const int whole = *std::max_element(captions[i].begin(), captions[i].end());
        EXPECT_GT(whole, 3000) << "a caption of a line's letters";
        const auto shown_whole = std::count_if(captions[i].begin(), captions[i].end(),
                                               [whole](int n) { return n * 100 >= whole * 99; });
        EXPECT_GE(static_cast<double>(shown_whole * kEvery) * kSecondsPerStep, 2.0);
    }
}

TEST(FeatureDataRun, TheGalleryShowsTheForestAfterItsLevel)
{
    // The recorded campaign as far as the main menu after the forest (its Escape on the map comes
    // a little after the map's mark), then its Gallery button and the first chapter's: the
    // forest's picture with its title; then a click on the picture zooms it to the whole screen.
    const auto markers = kovra::game::testing::demo_listing_markers(kovra::game::testing::file_bytes(
        std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/demos/campaign_forest.demo"));
    ASSERT_TRUE(markers.contains("map after the level"));
    const int menu = markers.at("map after the level") + 75;
    const auto at = [menu](int later) { return "at " + std::to_string(menu + later) + " "; };
    const platform::testing::TempDir folder;
    const fs::path demo = campaign_demo_until(folder.path(), menu,
                                              at(10) + "move_to 216 492\n" + at(11) + "button down 1\n" + at(14) +
                                                  "button up 1\n" + at(50) + "move_to 488 316\n" + at(51) +
                                                  "button down 1\n" + at(54) + "button up 1\n" + at(70) +
                                                  "move_to 1000 20\n" + at(194) + "move_to 512 384\n" + at(195) +
                                                  "button down 1\n" + at(198) + "button up 1\n" + at(200) +
                                                  "move_to 1000 740\n",
                                              menu + 320);
    const FeatureRun run = run_program(folder.path() / "run", "--play '" + demo.string() + "'", menu + 325,
                                       {{"menu", menu + 5},
                                        {"chapters", menu + 45},
                                        {"gallery", menu + 190},
                                        {"zoomed", menu + 315}});
    // The galleries add no trouble of their own: the same play left resting at the menu writes
    // every line the level wrote.
    const fs::path resting = campaign_demo_until(folder.path() / "resting", menu, "", menu + 200);
    const FeatureRun baseline =
        run_program(folder.path() / "resting_run", "--play '" + resting.string() + "'", menu + 205, {});
    for (const std::string& line : run.troubles)
        EXPECT_TRUE(baseline.troubles.contains(line)) << line;
    expect_picture(run, "menu", "feature_gallery_menu.png");
    expect_picture(run, "chapters", "feature_gallery_chapters.png");
    expect_picture(run, "gallery", "feature_gallery.png");
    // Zoomed, the hut's window (see-through in the level, where the sky lies behind it) is dark:
    // neither the room nor the small picture's gold frame drawn before shows through it.
    expect_picture(run, "zoomed", "feature_gallery_zoomed.png");
    const auto zoomed = kovra::game::testing::png_picture(run.shots.at("zoomed"));
    ASSERT_TRUE(zoomed);
    for (const auto& [x, y] : {std::pair{660, 250}, std::pair{700, 150}, std::pair{780, 170}, std::pair{780, 250}}) {
        const std::uint32_t pixel = zoomed->GetBits()[y * zoomed->GetWidth() + x];
        EXPECT_EQ(pixel & 0xffffffu, 0u) << x << "," << y;
    }
}

TEST(FeatureDataRun, AHintWhoseStarPictureIsMissingIsNamedInTheLogAndThePlayGoesOn)
{
    // The build's data with the hint's star taken out of the resource list: the hint shows
    // without its stars, the log names the picture, and the run ends as asked.
    const platform::testing::TempDir folder;
    const fs::path game = folder.path() / "cave";
    fs::create_directories(game / "data");
    for (const auto& entry : fs::directory_iterator(KOVRA_BUILD_DATA_DIR))
        if (entry.path().filename() != "resources.xml")
            fs::create_symlink(entry.path(), game / "data" / entry.path().filename());
    std::string resources = kovra::game::testing::file_bytes(fs::path(KOVRA_BUILD_DATA_DIR) / "resources.xml");
    const std::string star = "<Image path=\"star.png\" id=\"effect_tip_star\"/>";
    const auto at = resources.find(star);
    ASSERT_NE(at, std::string::npos);
    resources.erase(at, star.size());
    std::ofstream(game / "data" / "resources.xml") << resources;
    const fs::path script = write_script(folder.path(), std::string(kHallFirstLessonAnswered) + "wait 1500\nclick 75 746\nwait 3000\n");
    const FeatureRun run = run_program(game, "--level cave --mode 0 --script '" + script.string() + "'", 485,
                                       {{"hint", 475}});
    EXPECT_NE(run.output.find("headless run of 485 steps ended"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(run.shots.at("hint"))) << run.output;
    EXPECT_TRUE(run.troubles.contains("[] error: Image resource not found: effect_tip_star (its stars are not shown)"))
        << joined(run.troubles);
}


// The combination lock's buttons act on a tap, a press let go before the next frame: "Open" on
// the drums set to "KEY" opens the lock, and "Close" leaves it, each on its first tap.
TEST(FeatureDataRun, TheLocksOpenAndCloseActOnATap)
{
    const struct {
        const char* button;
        std::string after_lesson;  // the script once the lesson is answered
        bool opened;               // the lock's box of success, else the main menu again
    } cases[] = {
        {"Open",
         "click 432 375\nwait 1000\nclick 432 375\nwait 1000\nclick 512 375\nwait 1000\nclick 512 375\n"
         "wait 1000\nclick 592 375\n"
         "wait 1000\nclick 592 375\nwait 1500\nmove 512 595\nwait 500\ntap 512 595\nwait 3000\n",
         true},
        {"Close", "move 950 45\nwait 500\ntap 950 45\nwait 2000\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const platform::testing::TempDir folder;
        const fs::path script = write_script(folder.path(), "wait 9000\nclick 512 428\nwait 1500\n" + c.after_lesson);
        const FeatureRun run = run_program(folder.path() / "lock", "--minigame combination_lock:lock_demo --script '" +
                                                                       script.string() + "'",
                                           620, {{"end", 600}});
        EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
        EXPECT_EQ(run.output.find("mini-game complete") != std::string::npos, c.opened) << run.output;
        if (!c.opened) {
            // The menu's brown "Play" where the lock's grey host stood.
            const auto end = kovra::game::testing::png_picture(run.shots.at("end"));
            ASSERT_TRUE(end);
            EXPECT_GT(count_pixels(end, 100, 225, 330, 265, [](Rgb p) { return p.red > p.blue + 40; }), 3000)
                << "the lock is still shown";
        }
    }
}

// The radio's own wave (drawn in 255;200;80 inside the display's box 212;200 600x240): the mean
// distance between its crests, which is the wave's length; 0 when fewer than two crests show.
float radio_user_wave_length(const std::shared_ptr<Tulo::MemoryImage>& picture)
{
    const auto yellow = [&](int x, int y) {
        const Rgb c = rgb_at(picture, x, y);
        return c.red > 200 && c.green > 140 && c.green < 230 && c.blue < 140;
    };
    std::vector<int> top;  // per column, the highest yellow row (or a row below the box)
    for (int x = 214; x < 810; ++x) {
        int y = 205;
        while (y < 436 && !yellow(x, y))
            ++y;
        top.push_back(y);
    }
    const int crest = *std::min_element(top.begin(), top.end());
    std::vector<float> centres;
    for (std::size_t i = 0; i < top.size();) {
        if (top[i] > crest + 1) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < top.size() && top[end] <= crest + 1)
            ++end;
        centres.push_back(static_cast<float>(i + end - 1) / 2.0f);
        i = end;
    }
    if (centres.size() < 2)
        return 0.0f;
    return (centres.back() - centres.front()) / static_cast<float>(centres.size() - 1);
}

TEST(FeatureDataRun, EveryQuickClickOnTheRadiosKnobLengthensTheWave)
{
    // The radio's lesson answered, then "Longer" clicked three times 300 ms apart, each press let
    // go within a frame: the wave, 120 long at the start, grows by a step of 20 at each click.
    const platform::testing::TempDir folder;
    std::string text = "wait 9000\nclick 511 399\nwait 1500\nmove 83 615\n";
    for (int i = 0; i < 3; ++i)
        text += "click 83 615\nwait 300\n";
    const fs::path script = write_script(folder.path(), text + "wait 500\nmove 600 650\n");
    const FeatureRun run = run_program(folder.path() / "radio", "--minigame radio:radio_demo --script '" + script.string() + "'",
                                       520, {{"tuned", 500}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    ASSERT_TRUE(fs::exists(run.shots.at("tuned"))) << run.output;
    EXPECT_NEAR(radio_user_wave_length(kovra::game::testing::png_picture(run.shots.at("tuned"))), 180.0f, 4.0f);
}

TEST(FeatureDataRun, TheRadiosMorseTableStandsWholeBesideTheKey)
{
    // The lesson answered, the wave tuned onto the target with two clicks on "Longer" and two on
    // "Higher"; once it matched, the panel under the display lists the whole alphabet below its
    // ruled line, clear of the "Key".
    const platform::testing::TempDir folder;
    std::string text = "wait 9000\nclick 511 399\nwait 1000\n";
    for (const char* knob : {"83 615", "83 615", "83 695", "83 695"})
        text += std::string("move ") + knob + "\npress " + knob + "\nwait 150\nrelease " + knob + "\nwait 300\n";
    const fs::path script = write_script(folder.path(), text + "wait 4000\nmove 960 440\n");
    const FeatureRun run = run_program(folder.path() / "radio", "--minigame radio:radio_demo --script '" + script.string() + "'",
                                       530, {{"transmitting", 520}});
    EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    expect_picture(run, "transmitting", "feature_radio_transmitting.png");
}

TEST(FeatureDataRun, APuzzlePieceLetGoAwayFromItsPlaceSoundsItsMiss)
{
    // The lesson answered, a piece taken from the tray and dropped far from its place, and the
    // same play with the piece still held at the end: the program's sound output (--audio) of the
    // two is the same up to the drop, then the drop's adds the miss's sound, a tenth of a second
    // long (data/sound/game/puzzle/element_release_wrong: the sound of a piece dropped in its
    // place, a chime, lasts 0.14 s), and nothing else. The window has the player's focus (a game
    // without it is silent). The log stays clean: the miss has its sound in the data.
    const platform::testing::TempDir folder;
    const std::string take = "activate 1\nwait 9000\nclick 511 399\nwait 800\nmove 640 100\npress 640 100\n"
                             "move 500 300\nmove 300 600\nmove 200 650\nwait 200\n";
    std::map<std::string, std::vector<std::int16_t>> sound;
    for (const auto& [name, end] : {std::pair{"dropped", "release 200 650\nwait 1000\n"}, std::pair{"held", "wait 1000\n"}}) {
        SCOPED_TRACE(name);
        const fs::path script = write_script(folder.path() / name, take + end);
        const fs::path wave = folder.path() / name / "sound.wav";
        const FeatureRun run = run_program(folder.path() / name / "puzzle",
                                           "--minigame puzzle:puzzle_lake --script '" + script.string() + "' --audio '" +
                                               wave.string() + "'",
                                           500, {});
        EXPECT_NE(run.output.find("mini-game puzzle:puzzle_lake"), std::string::npos) << run.output;
        EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
        sound[name] = kovra::game::testing::wave_samples(wave);
    }
    const std::vector<std::int16_t>& dropped = sound["dropped"];
    const std::vector<std::int16_t>& held = sound["held"];
    constexpr std::size_t kFramesPerSecond = 44100;
    ASSERT_GT(std::min(dropped.size(), held.size()), 2 * 12 * kFramesPerSecond) << "less than 12 s of sound";
    // The frames (stereo pairs) where the two differ: the drop's sound, from its first to its last.
    std::size_t first = 0, last = 0;
    bool differs = false;
    for (std::size_t i = 0; i < std::min(dropped.size(), held.size()); ++i)
        if (dropped[i] != held[i]) {
            if (!differs)
                first = i / 2;
            last = i / 2;
            differs = true;
        }
    ASSERT_TRUE(differs) << "the drop sounded nothing";
    // After the lesson and the piece taken (about 10 s of the program's clock in).
    EXPECT_GT(first, 9 * kFramesPerSecond);
    const double seconds = static_cast<double>(last + 1 - first) / kFramesPerSecond;
    EXPECT_GT(seconds, 0.08);
    EXPECT_LT(seconds, 0.12);
}

TEST(FeatureDataRun, ThePainterShowsItsEaselAndALessonThatPromisesNoPainting)
{
    // The painter has no rules: it shows its easel, its lesson says the picture cannot be painted
    // yet, and its completion test reports that it is not implemented, the only line of its log.
    const platform::testing::TempDir folder;
    const fs::path script = write_script(folder.path(), "wait 9000\n");
    const FeatureRun run = run_program(folder.path() / "painter", "--minigame painter:painter_demo --script '" + script.string() + "'",
                                       300, {{"lesson", 290}});
    ASSERT_FALSE(run.troubles.empty()) << run.output;
    for (const std::string& line : run.troubles)
        EXPECT_NE(line.find("EXPECT: NOT IMPLEMENTED"), std::string::npos) << line;
    expect_picture(run, "lesson", "feature_painter_lesson.png");
}

}  // namespace

