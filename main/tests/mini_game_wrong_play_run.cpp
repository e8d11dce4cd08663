// Wrong play never wins. Each mini-game is played in the real program on the build's data, from a
// fresh user folder, at the mouse, the way a player who has not found the answer yet plays it: a
// code that is not the code and "Open", a carving one hole short, a pipe turned out of the water's
// way, a piece dropped in another piece's place, the wrong answers checked, a wave a step off ...;
// then on to the answer; the lock's wrong code, the water let into the open pipe, the pairs
// checked wrong, a Morse sign keyed wrong and a hole off every cross of the carving (whose board
// then starts again) are answered with a line that says so. Each play is a script of its own in mini_game_plays/, whose line
// "# -- the last move --" marks the move that solves it. The play up to that line (and a long
// wait after it) leaves the game unsolved; the whole play solves it, once, and its last picture,
// the "Solved!" box with the board as the player left it in sight, is compared with its reference.
// The painter has no rules: played any way, it is never solved.
// The references are regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_run_tests --gtest_filter='MiniGameWrongPlay.*'

#include "main/tests/demo_listing.h"
#include "main/tests/drawn_texts.h"
#include "main/tests/game_folder.h"
#include "main/tests/language_texts.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSolved = "pushed modal class kovra::game::gui::MiniGameCompleteScreen";
constexpr const char* kLastMove = "# -- the last move --";
// One clock step of the program in milliseconds (its "app/@dt" of 0.032 s, rounded up, plus one).
constexpr std::uint64_t kStepMs = 33;

// A rectangle of the screen, its right and bottom edges outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

bool overlap(const ScreenRect& a, const ScreenRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::ostream& operator<<(std::ostream& out, const ScreenRect& r)
{
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

struct MiniGamePlay {
    const char* game;    // "type:id", as --minigame takes it
    const char* script;  // below mini_game_plays/
    bool solvable;
    std::vector<std::string> expected_troubles;
    // The line the host says under a try the wrong play makes and which does not solve it, by
    // its path in the language file; none for a game without such a try.
    const char* wrong_try = nullptr;
    // Where the finished board lies, as a player sees it: the pieces with their tray, plate or
    // frame (the host's close and test buttons are not the board).
    ScreenRect board = {};
};

const MiniGamePlay kPlays[] = {
    {"combination_lock:lock_demo", "combination_lock.script", true, {}, "menu/MiniGames/wrong_try/combination_lock",
     {348, 76, 677, 551}},
    {"carving:carving_demo", "carving.script", true, {}, "menu/MiniGames/wrong_try/carving", {118, 198, 743, 503}},
    {"pipe:pipe_demo", "pipe.script", true, {}, nullptr, {384, 288, 641, 481}},
    {"gears:gears_demo", "gears.script", true, {}, nullptr, {100, 78, 944, 643}},
    // The stones and, under them, the progress bar's plate and slot.
    {"quorbix:quorbix_demo", "quorbix.script", true, {}, nullptr, {140, 268, 637, 554}},
    {"pipe_move:pipe_move_cellar", "pipe_move.script", true, {}, "menu/MiniGames/wrong_try/pipe_move",
     {40, 262, 947, 727}},
    {"board_recovery:board_recovery_circuit", "board_recovery.script", true, {}, nullptr, {37, 63, 988, 732}},
    // The yard, its way out on the right included: the tallest board of all.
    {"walk:walk_courtyard", "walk.script", true, {}, nullptr, {60, 60, 1005, 709}},
    {"puzzle:puzzle_lake", "puzzle.script", true, {}, nullptr, {312, 234, 712, 534}},
    {"puzzle_rotation:puzzle_rotation_garden", "puzzle_rotation.script", true, {}, nullptr, {346, 218, 679, 551}},
    // The task line over the two columns, and the Check button under them.
    {"associations:associations_demo", "associations.script", true, {}, "menu/MiniGames/wrong_try/associations",
     {78, 64, 943, 533}},
    {"radio:radio_demo", "radio.script", true, {}, "menu/MiniGames/wrong_try/radio", {78, 167, 947, 474}},
    {"pick_lock:pick_lock_demo", "pick_lock.script", true, {}, nullptr, {380, 248, 645, 583}},
    // Its completion test says so in the log, every frame it is asked.
    {"painter:painter_demo", "painter.script", false, {"EXPECT: NOT IMPLEMENTED"}},
};

// How long the script runs, in steps, with three seconds to spare: its waits, and 20 ms for each
// line of input (a click's three messages come 20 ms apart; the spare covers them).
std::uint64_t script_steps(const std::string& script, std::uint64_t step_ms = kStepMs)
{
    std::istringstream lines(script);
    std::uint64_t ms = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        std::uint64_t wait = 0;
        if (!(words >> word))
            continue;
        ms += word == "wait" && (words >> wait) ? wait : 20;
    }
    return ms / step_ms + 3000 / step_ms;
}

struct PlayRun {
    testing::ProgramRun program;
    std::string log;
    std::vector<std::string> troubles;
    std::shared_ptr<Tulo::MemoryImage> end;  // the picture of the last steps
    std::vector<testing::DrawnText> texts;   // what it drew (--texts)
};

// The program's own settings for a play (its configuration file beside it), and the length of
// its clock step they make.
struct PlaySettings {
    std::string config;
    std::uint64_t step_ms = kStepMs;
};

PlayRun play(const MiniGamePlay& play, const std::string& script, const std::string& name,
             const std::string& language = "en", const PlaySettings& settings = {})
{
    const testing::GameFolder game;
    const fs::path file = game.path() / (name + ".script");
    std::ofstream(file) << script;
    if (!settings.config.empty()) {
        fs::create_directories(game.path() / "config");
        std::ofstream(game.path() / "config/config.cfg.xml") << settings.config;
    }
    const std::uint64_t steps = script_steps(script, settings.step_ms);
    const fs::path end = game.path() / "end.png";
    const fs::path texts = game.path() / "texts.txt";
    PlayRun run;
    run.program = game.run("--headless --lang " + language + " --minigame " + play.game + " --script '" + file.string() +
                           "' --frames " + std::to_string(steps) + " --shot-at " + std::to_string(steps - 5) + " '" +
                           end.string() + "' --texts '" + texts.string() + "'");
    run.end = testing::png_picture(end);
    run.texts = testing::read_drawn_texts(texts);
    run.log = game.log();
    run.troubles = testing::log_troubles(run.log, play.expected_troubles);
    return run;
}

// The "Solved!" box as drawn: the bounds of the pixels of its paper (the box is drawn over the
// shaded screen, so nothing else shows that colour so bright); empty when it is not shown.
ScreenRect solved_box(const Tulo::MemoryImage& picture)
{
    constexpr int paper[3] = {0xF3, 0xE6, 0xC4};
    ScreenRect box{picture.GetWidth(), picture.GetHeight(), 0, 0};
    const std::uint32_t* bits = const_cast<Tulo::MemoryImage&>(picture).GetBits();
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const std::uint32_t p = bits[y * picture.GetWidth() + x];
            const int rgb[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                static_cast<int>(p & 0xFF)};
            if (std::abs(rgb[0] - paper[0]) > 2 || std::abs(rgb[1] - paper[1]) > 2 || std::abs(rgb[2] - paper[2]) > 2)
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    return box.left < box.right ? box : ScreenRect{};
}

// The box that says the game is solved stands clear of the finished board.
void expect_board_in_sight(const MiniGamePlay& game, const PlayRun& run)
{
    ASSERT_TRUE(run.end);
    const ScreenRect box = solved_box(*run.end);
    ASSERT_LT(box.left, box.right) << "no \"Solved!\" box in the picture";
    EXPECT_FALSE(overlap(box, game.board)) << "the box " << box << " over the board " << game.board;
}

int lines_with(const std::string& log, const std::string& text)
{
    int n = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(MiniGameWrongPlay, EveryMiniGameStaysUnsolvedUntilItsLastRightMove)
{
    for (const MiniGamePlay& game : kPlays) {
        SCOPED_TRACE(game.game);
        const std::string script =
            testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays" / game.script);
        ASSERT_FALSE(script.empty()) << game.script;
        const std::size_t last = script.find(kLastMove);
        ASSERT_EQ(last != std::string::npos, game.solvable) << game.script << " marks its last move only if it has one";

        // Up to the last move, and long after: the wrong play and the right one short of its end.
        const std::string short_of_it = game.solvable ? script.substr(0, last) + "wait 4000\n" : script;
        const PlayRun before = play(game, short_of_it, "before");
        ASSERT_EQ(before.program.exit_code, 0) << before.program.output;
        EXPECT_NE(before.program.output.find(std::string("mini-game ") + game.game), std::string::npos)
            << before.program.output;
        EXPECT_EQ(lines_with(before.log, kSolved), 0) << "solved before its last move";
        EXPECT_EQ(before.program.output.find("mini-game complete"), std::string::npos) << before.program.output;
        EXPECT_TRUE(before.troubles.empty()) << testing::joined(before.troubles);
        // A try that does not solve the game is answered with a line that says why.
        if (game.wrong_try) {
            const std::optional<std::string> line = testing::LanguageTexts("en").text(game.wrong_try);
            ASSERT_TRUE(line.has_value()) << game.wrong_try;
            EXPECT_GE(testing::DrawnTextRecord(before.texts).first_shown(*line), 0)
                << "the wrong try was not answered with \"" << *line << "\"";
        }
        if (!game.solvable) {
            kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                             "wrong_play_painter.png", before.end);
            continue;
        }

        // The whole play: the last move solves it, once, and the box says so clear of the board.
        const PlayRun whole = play(game, script, "whole");
        ASSERT_EQ(whole.program.exit_code, 0) << whole.program.output;
        EXPECT_EQ(lines_with(whole.log, kSolved), 1) << "not solved by its last move";
        EXPECT_NE(whole.program.output.find("mini-game complete"), std::string::npos) << whole.program.output;
        EXPECT_TRUE(whole.troubles.empty()) << testing::joined(whole.troubles);
        expect_board_in_sight(game, whole);
        std::string type = game.game;
        type = type.substr(0, type.find(':'));
        kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                         ("wrong_play_then_solved_" + type + ".png").c_str(),
                                         whole.end);
    }
}

// In Russian too the "Solved!" band leaves the board in sight, its words within it: the walk,
// whose yard is the tallest board, and the puzzle, whose title is the longest.
TEST(MiniGameWrongPlay, TheSolvedBoxLeavesTheBoardInSightInRussian)
{
    for (const char* type : {"walk", "puzzle"}) {
        SCOPED_TRACE(type);
        const MiniGamePlay* game = nullptr;
        for (const MiniGamePlay& each : kPlays)
            game = std::string(each.game).starts_with(std::string(type) + ":") ? &each : game;
        ASSERT_TRUE(game);
        const std::string script =
            testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays" / game->script);
        const PlayRun run = play(*game, script, "ru", "ru");
        ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
        EXPECT_EQ(lines_with(run.log, kSolved), 1);
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        expect_board_in_sight(*game, run);
        kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                         (std::string("ru_solved_") + type + ".png").c_str(), run.end);
    }
}

}  // namespace
}  // namespace kovra::game

namespace kovra::game {
namespace {

// A hole drilled anywhere on a pencil cross is a hole on that cross: the crosses' arms reach 9
// pixels from their middles (the board at (520, 220), the middles at (560, 260), (680, 260),
// (620, 320), (560, 380) and (680, 380)), and the carving drilled at the arms' ends is solved.
TEST(MiniGameWrongPlay, TheCarvingTakesAHoleAnywhereOnItsPencilCross)
{
    const struct {
        const char* where;
        const char* clicks;
    } plays[] = {
        {"the left and upper ends", "click 551 260\nclick 671 260\nclick 620 311\nclick 560 371\nclick 680 371\n"},
        {"the right and lower ends", "click 569 260\nclick 689 260\nclick 620 329\nclick 560 389\nclick 689 380\n"},
    };
    for (const auto& [where, clicks] : plays) {
        SCOPED_TRACE(where);
        const std::string script = std::string("wait 9000\nclick 511 410\nwait 1800\n") + clicks + "wait 3000\n";
        const PlayRun run = play({"carving:carving_demo", "", true, {}}, script, "ends");
        ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
        EXPECT_EQ(lines_with(run.log, kSolved), 1) << "holes on the crosses' ends not taken";
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    }
}

// The radio's key comes once the wave matches, as the knobs go: away from every knob, so that a
// player's click meant for a knob (the "Longer" that matched, clicked once more) does not key a
// sign. The labels' places as drawn, a button apart at least (the buttons are 120 by 32).
TEST(MiniGameWrongPlay, TheRadiosKeyComesAwayFromItsKnobs)
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/radio.script");
    const PlayRun run = play({"radio:radio_demo", "", true, {}}, script, "key");
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    const testing::LanguageTexts texts("en");
    const auto places_of = [&](const char* path) {
        std::vector<std::pair<int, int>> places;
        const std::optional<std::string> label = texts.text(std::string("menu/buttons/") + path);
        EXPECT_TRUE(label.has_value()) << path;
        for (const testing::DrawnText& drawn : run.texts)
            if (label && testing::plain_words(drawn.text) == *label)
                places.emplace_back(drawn.x, drawn.y);
        return places;
    };
    const auto keys = places_of("transmitter");
    ASSERT_FALSE(keys.empty()) << "the key never shown";
    for (const char* knob : {"wave_longer", "wave_shorter", "wave_higher", "wave_lower"}) {
        const auto knobs = places_of(knob);
        ASSERT_FALSE(knobs.empty()) << knob << " never shown";
        for (const auto& [kx, ky] : keys)
            for (const auto& [x, y] : knobs)
                EXPECT_TRUE(std::abs(kx - x) >= 120 || std::abs(ky - y) >= 32)
                    << "the key at " << kx << "," << ky << " over " << knob << " at " << x << "," << y;
    }
}

// The radio's key on a slow machine, four frames a second (a step of 250 ms): the whole play keys
// "SOS" with presses of a tenth of a second for its dots and half a second for its dashes, as on
// a fast one. A press is as long as the player held the key, between its press and its release,
// not between the frames that saw them: a dot whose press and release come between two frames
// is a dot still, and one seen over two frames is no dash.
TEST(MiniGameWrongPlay, TheRadiosKeyReadsEachPressByItsOwnLengthAtFourFramesASecond)
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/radio.script");
    const PlayRun run = play({"radio:radio_demo", "", true, {}}, script, "slow", "en",
                             {"<config><app dt=\"0.25\"/></config>", 251});
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    EXPECT_EQ(lines_with(run.log, kSolved), 1) << "SOS keyed at four frames a second was not taken";
}

// The lake's puzzle board shows where its pieces go: the outline of each piece's place (three
// across, two down, their sides slanting as the pieces' do), not a grid of cells of another
// size. The board lies at (312, 234); its picture at the start, the lesson answered.
TEST(MiniGameWrongPlay, ThePuzzleBoardOutlinesThePlacesOfItsPieces)
{
    const PlayRun run = play({"puzzle:puzzle_lake", "", true, {}}, "wait 9000\nclick 511 400\nwait 1500\n", "board");
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    ASSERT_TRUE(run.end);
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    const auto pixel = [&run](int x, int y) { return run.end->GetBits()[y * run.end->GetWidth() + x] & 0xFFFFFF; };
    // Inside the places of the left pieces, where a grid of 100-pixel cells would draw its lines,
    // the tray is bare; the line between the top left and the top middle piece's places is drawn.
    const std::uint32_t tray = pixel(352, 300);
    for (const auto& [x, y] : {std::pair{412, 300}, std::pair{352, 334}, std::pair{362, 434}})
        EXPECT_EQ(pixel(x, y), tray) << "a line at " << x << "," << y;
    EXPECT_NE(pixel(444, 280), tray) << "no outline between the top pieces' places";
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                     "puzzle_board_at_the_start.png", run.end);
}

// The lake's puzzle scatters its loose pieces at random around the board, each in a band that
// reaches the screen's edge, where the host draws its frame. Whatever the seed, every piece and
// its shadow lie in sight inside the frame, a little clear of it: the strip just inside the frame
// shows the bare background. The seeds are those of a run recorded once (the lesson answered),
// each replayed; between them, their scatters come near each of the four edges.
TEST(MiniGameWrongPlay, ThePuzzlesLoosePiecesLieClearOfTheFrameWhateverTheSeed)
{
    constexpr int kFrame = 12;  // the frame's band over the screen's edge
    constexpr int kClear = 4;   // the strip inside it that no piece reaches
    constexpr std::int32_t kRecorded = 300, kEnd = 480;
    const testing::GameFolder recording;
    const fs::path recorded = recording.path() / "start.dmo";
    const testing::ProgramRun start = recording.run("--headless --minigame puzzle:puzzle_lake --frames " +
                                                    std::to_string(kRecorded) + " --record '" + recorded.string() + "'");
    ASSERT_EQ(start.exit_code, 0) << start.output;
    const std::string bytes = testing::file_bytes(recorded);
    // Without the program's writes as it closed; then the lesson's OK, and the pointer off to the
    // board's middle.
    const std::string listing = testing::demo_listing_cut(
        testing::demo_listing(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), kRecorded - 1,
        "at 400 move_to 511 400\nat 403 button down 1\nat 405 button up 1\nat 415 move_to 512 384\n", kEnd);
    const auto background =
        testing::png_picture(fs::path(KOVRA_BUILD_DATA_DIR) / "Gui/MiniGames/host_background.png");
    ASSERT_TRUE(background && background->GetWidth() == 1024 && background->GetHeight() == 768);
    for (const std::uint32_t seed : {1u, 2u, 5u, 8u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const testing::GameFolder game;
        const fs::path demo = game.path() / "seeded.dmo";
        const std::vector<std::uint8_t> seeded = testing::demo_from_listing(
            std::regex_replace(listing, std::regex("\nseed [0-9]+\n"), "\nseed " + std::to_string(seed) + "\n"));
        std::ofstream(demo, std::ios::binary)
            .write(reinterpret_cast<const char*>(seeded.data()), static_cast<std::streamsize>(seeded.size()));
        const fs::path board = game.path() / "board.png";
        const testing::ProgramRun run =
            game.run("--headless --minigame puzzle:puzzle_lake --play '" + demo.string() + "' --frames " +
                     std::to_string(kEnd) + " --shot-at " + std::to_string(kEnd - 30) + " '" + board.string() + "'");
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const std::vector<std::string> troubles = testing::log_troubles(game.log());
        EXPECT_TRUE(troubles.empty()) << joined(troubles);
        const auto picture = testing::png_picture(board);
        ASSERT_TRUE(picture && picture->GetWidth() == 1024 && picture->GetHeight() == 768) << run.output;
        if (const char* keep = std::getenv("KOVRA_PERSON_PICTURES"))
            fs::copy_file(board, fs::path(keep) / ("puzzle_seed_" + std::to_string(seed) + ".png"),
                          fs::copy_options::overwrite_existing);
        const ScreenRect inside{kFrame, kFrame, 1024 - kFrame, 768 - kFrame};
        const ScreenRect clear{kFrame + kClear, kFrame + kClear, 1024 - kFrame - kClear, 768 - kFrame - kClear};
        int covered = 0;
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x) {
                if (x >= clear.left && x < clear.right && y >= clear.top && y < clear.bottom)
                    continue;
                const std::uint32_t shown = picture->GetBits()[y * 1024 + x];
                const std::uint32_t bare = background->GetBits()[y * 1024 + x];
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((bare >> shift) & 0xFF)) > 3) {
                        ++covered;
                        break;
                    }
            }
        EXPECT_EQ(covered, 0) << "a loose piece reaches into the frame's edge";
    }
}

// The part of a picture at (x, y), width by height pixels.
std::shared_ptr<Tulo::MemoryImage> cut_out(const Tulo::MemoryImage& picture, int x, int y, int width, int height)
{
    auto part = std::make_shared<Tulo::MemoryImage>();
    part->SetSize(width, height);
    const std::uint32_t* from = const_cast<Tulo::MemoryImage&>(picture).GetBits();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            part->GetBits()[row * width + column] = from[(y + row) * picture.GetWidth() + x + column];
    return part;
}

// Solved with the hand over the gear just set, the gears give the plain pointer back: the
// "Solved!" box is pointed at, and so is the screen the player goes back to.
TEST(MiniGameWrongPlay, TheGearsSolvedGiveThePointerBack)
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/gears.script");
    const PlayRun run = play({"gears:gears_demo", "", true, {}}, script, "solved");
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    ASSERT_TRUE(run.end);
    EXPECT_EQ(lines_with(run.log, kSolved), 1);
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    // The pointer's tip stands on the mouse, left where the gear was let go (238, 380).
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                     "gears_solved_pointer.png", cut_out(*run.end, 222, 372, 44, 40));
}

// A hole drilled off every cross (between the two upper ones, at (620, 260)) leaves a carving
// that can never be finished, as holes stay: the line says so and, a moment later, the board
// starts again bare, the hole gone, without the game closed and opened anew.
TEST(MiniGameWrongPlay, TheCarvingStartsAgainAfterAHoleOffEveryCross)
{
    const testing::GameFolder game;
    const fs::path script = game.path() / "stray.script";
    std::ofstream(script) << "wait 9000\nclick 511 410\nwait 1800\nmove 620 520\nwait 500\nclick 620 260\n"
                             "move 620 520\nwait 3000\n";
    const testing::ProgramRun run = game.run(
        "--headless --minigame carving:carving_demo --script '" + script.string() + "' --frames 420 --shot-at 340 '" +
        (game.path() / "before.png").string() + "' --shot-at 370 '" + (game.path() / "drilled.png").string() +
        "' --shot-at 415 '" + (game.path() / "again.png").string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string log = game.log();
    EXPECT_EQ(lines_with(log, kSolved), 0);
    EXPECT_TRUE(testing::log_troubles(log).empty()) << testing::joined(testing::log_troubles(log));
    const auto before = testing::png_picture(game.path() / "before.png");
    const auto drilled = testing::png_picture(game.path() / "drilled.png");
    const auto again = testing::png_picture(game.path() / "again.png");
    ASSERT_TRUE(before && drilled && again);
    const auto pixel = [](const Tulo::MemoryImage& picture, int x, int y) {
        return const_cast<Tulo::MemoryImage&>(picture).GetBits()[y * picture.GetWidth() + x] & 0xFFFFFF;
    };
    EXPECT_NE(pixel(*drilled, 620, 260), pixel(*before, 620, 260)) << "the hole was not drilled";
    EXPECT_EQ(pixel(*again, 620, 260), pixel(*before, 620, 260)) << "the hole is still there";
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                     "carving_hole_off_every_cross.png", drilled);
}

// The quorbix's progress panel stands before the first move: its plate with the three stones'
// colours and the bar's slot under the board, drawn at the start, when nothing is taken yet.
TEST(MiniGameWrongPlay, TheQuorbixShowsItsProgressPanelBeforeTheFirstMove)
{
    const PlayRun run = play({"quorbix:quorbix_demo", "", true, {}}, "wait 9000\nclick 512 428\nwait 1500\n", "start");
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    ASSERT_TRUE(run.end);
    EXPECT_EQ(lines_with(run.log, kSolved), 0);
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    const auto channels = [&run](int x, int y) {
        const std::uint32_t p = run.end->GetBits()[y * run.end->GetWidth() + x];
        return std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>(p & 0xFF)};
    };
    const struct {
        const char* what;
        int x, y;
        bool (*seen)(std::array<int, 3>);
    } marks[] = {
        {"the gold stone's dot", 162, 537, [](std::array<int, 3> c) { return c[0] > 180 && c[1] > 120 && c[2] < 90; }},
        {"the blue stone's dot", 184, 537, [](std::array<int, 3> c) { return c[2] > 160 && c[0] < 100; }},
        {"the green stone's dot", 206, 537, [](std::array<int, 3> c) { return c[1] > 120 && c[0] < 90 && c[2] < 110; }},
        {"the slot's rim", 500, 527, [](std::array<int, 3> c) { return c[2] > 120 && c[1] > 100; }},
    };
    for (const auto& mark : marks)
        EXPECT_TRUE(mark.seen(channels(mark.x, mark.y)))
            << mark.what << " at " << mark.x << "," << mark.y << ": " << channels(mark.x, mark.y)[0] << " "
            << channels(mark.x, mark.y)[1] << " " << channels(mark.x, mark.y)[2];
}

// Being seen by a guard of the walk changes nothing in play: the developer display (cheating on)
// says so in red, "was_seen = true" and, while a guard looks, "see_now"; the first stays once the
// hero has walked out of sight. Led on to the ring, the hero solves the walk all the same.
TEST(MiniGameWrongPlay, AHeroWalkedIntoAGuardsViewIsSeenAndWalksOn)
{
    const testing::GameFolder game;
    fs::create_directories(game.path() / "config");
    std::ofstream(game.path() / "config" / "config.cfg.xml") << "<config><debug cheating=\"true\"/></config>";
    // Into the yard's top left, where the guard beside the first wall turns to look; out of sight
    // at the bottom; round the second wall into the ring.
    const fs::path script = game.path() / "walk.script";
    std::ofstream(script) << "wait 9000\nclick 511 410\nwait 1500\n"
                             "move 320 300\npress 320 300\nwait 2500\nrelease 320 300\nwait 1500\n"
                             "move 520 600\npress 520 600\nwait 3000\nrelease 520 600\nwait 1000\n"
                             "move 660 180\npress 660 180\nwait 2500\nmove 880 384\nwait 1500\nrelease 880 384\nwait 3000\n";
    const testing::ProgramRun run = game.run("--headless --minigame walk:walk_courtyard --script '" + script.string() +
                                    "' --frames 900 --shot-at 420 '" + (game.path() / "seen.png").string() +
                                    "' --shot-at 600 '" + (game.path() / "away.png").string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string log = game.log();
    EXPECT_EQ(lines_with(log, kSolved), 1) << run.output;
    EXPECT_TRUE(testing::log_troubles(log).empty()) << testing::joined(testing::log_troubles(log));
    const std::string references = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";
    kovra::testing::expect_reference(references, "walk_hero_seen_by_a_guard.png",
                                     testing::png_picture(game.path() / "seen.png"));
    kovra::testing::expect_reference(references, "walk_hero_seen_then_out_of_sight.png",
                                     testing::png_picture(game.path() / "away.png"));
}

// The cellar pipe's parts, where they lie at the start, by the point a player takes each at (its
// middle), and the slots of the gap between the begin and the end pipe, by the point the part's
// middle comes to there.
struct PipeMovePart {
    int x;
    int y;
};
constexpr PipeMovePart kShortPart{382, 686};
constexpr PipeMovePart kLongPartNearTheMiddle{597, 471};
constexpr PipeMovePart kLongPartOnTheRight{754, 509};
constexpr PipeMovePart kShortSlot{359, 320};      // 300-420, beside the begin pipe
constexpr PipeMovePart kMiddleSlot{491, 320};     // 420-560
constexpr PipeMovePart kEndSlot{631, 320};        // 560-700, beside the end pipe
constexpr const char* kPipeMoveLesson = "wait 9000\nclick 512 437\nwait 1800\n";
constexpr const char* kWaterOn = "click 80 302\nwait 3000\n";

// A part carried at a person's pace: taken, moved in four steps, held a moment and let go.
std::string carried(PipeMovePart from, PipeMovePart to)
{
    std::ostringstream out;
    out << "move " << from.x << " " << from.y << "\npress " << from.x << " " << from.y << "\n";
    for (int step = 1; step <= 4; ++step)
        out << "move " << from.x + (to.x - from.x) * step / 4 << " " << from.y + (to.y - from.y) * step / 4 << "\n";
    out << "wait 300\nrelease " << to.x << " " << to.y << "\nwait 1000\n";
    return out.str();
}

// The two long parts of the cellar pipe look the same, so either goes in either of their slots:
// the pipe closes whatever order fills the gap.
TEST(MiniGameWrongPlay, ThePipeMovesLookAlikePartsFitInEitherOrder)
{
    const struct {
        const char* order;
        std::string moves;
    } plays[] = {
        {"the short part, then the long ones the other way round",
         carried(kShortPart, kShortSlot) + carried(kLongPartNearTheMiddle, kMiddleSlot) +
             carried(kLongPartOnTheRight, kEndSlot)},
        {"the long parts from the end back, the short one last",
         carried(kLongPartOnTheRight, kEndSlot) + carried(kLongPartNearTheMiddle, kMiddleSlot) +
             carried(kShortPart, kShortSlot)},
    };
    for (const auto& [order, moves] : plays) {
        SCOPED_TRACE(order);
        const PlayRun run = play({"pipe_move:pipe_move_cellar", "", true, {}}, kPipeMoveLesson + moves + kWaterOn,
                                 "look_alikes");
        ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
        EXPECT_EQ(lines_with(run.log, kSolved), 1) << "the pipe did not close";
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    }
}

// The mean brightness of a rectangle of a picture, its right and bottom edges outside it.
double mean_brightness(Tulo::MemoryImage& picture, const ScreenRect& r)
{
    double sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = picture.GetBits()[y * picture.GetWidth() + x];
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    return sum / (3.0 * (r.right - r.left) * (r.bottom - r.top));
}

// A long part put where the short one already lies is not taken: it would cover the short part,
// so it stays loose where it was let go, lifted, its shadow cast far below and right of it (a
// part taken in lies flat, its shadow close under it).
TEST(MiniGameWrongPlay, ThePipeMoveRefusesALongPartWhereTheShortOneLies)
{
    const PipeMovePart over_the_short_part{kShortSlot.x + 11, kShortSlot.y};
    const std::string script = std::string(kPipeMoveLesson) + carried(kShortPart, kShortSlot) +
                               carried(kLongPartOnTheRight, over_the_short_part) + "wait 1500\n";
    const PlayRun run = play({"pipe_move:pipe_move_cellar", "", true, {}}, script, "wrong_part");
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    EXPECT_EQ(lines_with(run.log, kSolved), 0);
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    ASSERT_TRUE(run.end);
    // Below the long part's right end, under the pipe's run, where only a lifted part's shadow
    // falls; beside it, past that shadow, the bare wall.
    const double under_its_end = mean_brightness(*run.end, {428, 346, 450, 355});
    const double bare_wall = mean_brightness(*run.end, {462, 346, 484, 355});
    EXPECT_LT(under_its_end, 0.8 * bare_wall) << "the long part was taken in over the short one";
}

}  // namespace
}  // namespace kovra::game
