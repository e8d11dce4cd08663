// The game in a real SDL window on a virtual X server of the test's own, as a player starts it:
// full screen (the default) on a desktop larger than the game, with and without a window
// manager; a key and a click each act once; a window drawn in software looks as one drawn by
// SDL's default renderer. The picture must fill the desktop as far as it fits (bars above and below) and the
// pointer must land where the picture shows: the new player is named by a click on the box's
// OK, the game is closed by its Exit button and the close question's Yes, and the next start
// plays a level for that player. Input goes through the X server as from a mouse and a keyboard,
// with the pauses of a person reading the screen. A box is spoken to only once the log says it
// has come in (until then its push effect swallows every key and click, which on a slow machine
// takes seconds); every wait has a bound and says what did not come. Skipped only where Xvfb
// cannot start.

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "platform/testing/virtual_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::GameFolder;
using kovra::game::testing::ProgramRun;
using namespace std::chrono_literals;

// The desktop, and the game's 1024x768 picture on it: 1.25 times as large, 32 pixels of black
// above and below.
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 1024;
constexpr int kBar = 32;

struct ScreenPoint {
    int x;
    int y;
};

// Where a point of the game's picture lies on the desktop.
ScreenPoint on_screen(int x, int y)
{
    return {x * 5 / 4, kBar + y * 5 / 4};
}

// Places of the shipped skin, in the game's picture: the middle of each button.
constexpr ScreenPoint kNewPlayerOk{272 + 96 + 60, 234 + 220 + 16};
constexpr ScreenPoint kMainMenuOptions{96 + 120, 282 + 24};
constexpr ScreenPoint kMainMenuExit{96 + 120, 560 + 24};
constexpr ScreenPoint kCloseQuestionYes{272 + 96 + 60, 264 + 172 + 16};

void read_the_screen()
{
    std::this_thread::sleep_for(2s);
}

// How long a test waits for anything the game does: far beyond what a loaded machine running a
// sanitizer build needs, short of the test's own time limit.
constexpr auto kPatience = 120s;

// Waits until the log holds the text; false when the run ended first or the patience ran out.
bool wait_for_log(const GameFolder& game, const std::string& text, const std::future<ProgramRun>& run)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (game.log().find(text) != std::string::npos)
            return true;
        if (run.wait_for(200ms) == std::future_status::ready)
            return game.log().find(text) != std::string::npos;
    }
    return false;
}

// Whether the players' file holds a profile of that name (its length, then its bytes).
bool has_player(const GameFolder& game, const std::string& name)
{
    std::string stored(4, '\0');
    stored[0] = static_cast<char>(name.size());
    return kovra::game::testing::file_bytes(game.user_folder() / "saves/profiles.dat").find(stored + name) != std::string::npos;
}

bool wait_for_player(const GameFolder& game, const std::string& name)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (has_player(game, name))
            return true;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// The picture fills the desktop between two black bars: nothing of it is cut off or lies beside.
void expect_the_picture_fits(const platform::testing::VirtualDisplay& screen, const char* shown)
{
    SCOPED_TRACE(shown);
    const std::vector<std::uint32_t> pixels = screen.screen();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kDesktopWidth) * kDesktopHeight);
    const auto row_is_black = [&](int y) {
        for (int x = 0; x < kDesktopWidth; ++x)
            if (pixels[static_cast<std::size_t>(y) * kDesktopWidth + x] != 0xFF000000u)
                return false;
        return true;
    };
    for (const int y : {0, kBar - 1, kDesktopHeight - kBar, kDesktopHeight - 1})
        EXPECT_TRUE(row_is_black(y)) << "row " << y << " lies outside the picture";
    for (const int y : {kBar, kDesktopHeight / 2, kDesktopHeight - kBar - 1})
        EXPECT_FALSE(row_is_black(y)) << "row " << y << " shows the picture";
    for (const ScreenPoint corner : {on_screen(0, 0), on_screen(1023, 0), on_screen(0, 767), on_screen(1023, 767)})
        EXPECT_NE(pixels[static_cast<std::size_t>(corner.y) * kDesktopWidth + corner.x], 0xFF000000u)
            << "the picture's corner at " << corner.x << "," << corner.y;
}

// How often the log holds the text.
std::size_t times_in_log(const GameFolder& game, const std::string& text)
{
    const std::string log = game.log();
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// The game's folder, its runs and the virtual X server they show on.
class WindowRun : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!screen.started())
            GTEST_SKIP() << screen.failure();
        ASSERT_EQ(screen.manager_failure(), "");
    }
    // A run on the server, as a player starts the program. No leak check in a window: SDL2's
    // D-Bus connection and the X11 libraries it unloads leave memory behind that no suppression
    // can name.
    [[nodiscard]] std::future<ProgramRun> start(const std::string& arguments, const std::string& environment = "")
    {
        const std::string window = "DISPLAY=" + screen.name() + " SDL_VIDEODRIVER=x11 " + environment +
                                   " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";
        return std::async(std::launch::async, [this, arguments, window] { return game.run(arguments, window); });
    }
    void click(ScreenPoint in_game)
    {
        const ScreenPoint at = on_screen(in_game.x, in_game.y);
        screen.click(at.x, at.y);
    }
    // Waits until the game's box (its class in kovra::game::gui) shows its controls and so takes
    // input, then reads it.
    void wait_for_box(const std::future<ProgramRun>& run, const std::string& box)
    {
        ASSERT_TRUE(wait_for_log(game, "shown class kovra::game::gui::" + box, run))
            << box << " did not come in (pushed, its push effect over) within " << kPatience.count() << " s\n"
            << game.log();
        read_the_screen();
    }
    // Waits until the box has left the stack.
    void wait_for_the_box_gone(const std::future<ProgramRun>& run, const std::string& box, const char* closed_by)
    {
        ASSERT_TRUE(wait_for_log(game, "popped class kovra::game::gui::" + box, run))
            << closed_by << " did not close " << box << " within " << kPatience.count() << " s\n"
            << game.log();
    }
    // A first start's new player box: the name typed into it.
    void type_the_name(const std::future<ProgramRun>& run, const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(wait_for_box(run, "NewPlayerScreen"));
        const ScreenPoint box = on_screen(512, 380);
        screen.move(box.x, box.y);
        screen.type(name);
    }
    void close_the_game(const std::future<ProgramRun>& run)
    {
        ASSERT_NO_FATAL_FAILURE(wait_for_box(run, "ConfirmCloseGameScreen"));
        click(kCloseQuestionYes);
    }
    // The run's end, once the close question was answered: a run that does not end fails the
    // test instead of holding it.
    void expect_the_end(std::future<ProgramRun>& run, ProgramRun& ended)
    {
        ASSERT_EQ(run.wait_for(kPatience), std::future_status::ready)
            << "the game did not end within " << kPatience.count() << " s of the close question's Yes\n"
            << game.log();
        ended = run.get();
    }

    const GameFolder game;
    // Declared before the server: a run the test leaves ends with it.
    std::future<ProgramRun> first;
    std::future<ProgramRun> second;
    platform::testing::VirtualDisplay screen{{kDesktopWidth, kDesktopHeight, GetParam()}};
};

TEST_P(WindowRun, FullScreenNamesAPlayerByTheBoxAndPlaysALevel)
{
    // A first start: the new player's box over the main menu.
    first = start("");
    ASSERT_NO_FATAL_FAILURE(type_the_name(first, "Ann"));
    expect_the_picture_fits(screen, "the new player's box");
    read_the_screen();
    click(kNewPlayerOk);
    ASSERT_TRUE(wait_for_player(game, "Ann")) << "the box's OK was not reached";
    ASSERT_NO_FATAL_FAILURE(wait_for_the_box_gone(first, "NewPlayerScreen", "the box's OK"));
    read_the_screen();
    click(kMainMenuExit);
    ASSERT_NO_FATAL_FAILURE(close_the_game(first));
    ProgramRun named;
    ASSERT_NO_FATAL_FAILURE(expect_the_end(first, named));
    EXPECT_EQ(named.exit_code, 0) << named.output;
    EXPECT_NE(named.output.find("after the player confirmed the close"), std::string::npos) << named.output;

    // The next start plays a level for Ann (no player of its own is made), and is closed from it.
    second = start("--level forest");
    ASSERT_NO_FATAL_FAILURE(wait_for_the_box_gone(second, "LevelLoadingScreen", "the level's loading"));
    std::this_thread::sleep_for(4s);  // the level shows; a person looks at it
    expect_the_picture_fits(screen, "the level");
    screen.key("F4", true);
    ASSERT_NO_FATAL_FAILURE(close_the_game(second));
    ProgramRun played;
    ASSERT_NO_FATAL_FAILURE(expect_the_end(second, played));
    EXPECT_EQ(played.exit_code, 0) << played.output;
    EXPECT_NE(played.output.find("level forest, close question"), std::string::npos) << played.output;
    EXPECT_FALSE(has_player(game, "Player"));
    EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
}

// A key and a click from the X server go through SDL's event queue into the game and each act
// once: Return names the new player once (the box's OK, not the name typed again nor the menu
// under it), the click on the menu's Options opens the options box once, Escape closes it once
// the box has come in (while it waves in, its push effect takes every key). The log's pushes and
// the screens the run showed, in order, say what happened.
TEST_P(WindowRun, AKeyAndAClickEachActOnce)
{
    first = start("");
    ASSERT_NO_FATAL_FAILURE(type_the_name(first, "Ann"));
    screen.key("Return");
    ASSERT_TRUE(wait_for_player(game, "Ann")) << "Return did not name the player";
    ASSERT_NO_FATAL_FAILURE(wait_for_the_box_gone(first, "NewPlayerScreen", "Return"));
    read_the_screen();
    click(kMainMenuOptions);
    ASSERT_NO_FATAL_FAILURE(wait_for_box(first, "OptionsScreen"));
    screen.key("Escape");
    ASSERT_NO_FATAL_FAILURE(wait_for_the_box_gone(first, "OptionsScreen", "Escape"));
    read_the_screen();
    click(kMainMenuExit);
    ASSERT_NO_FATAL_FAILURE(close_the_game(first));
    ProgramRun ended;
    ASSERT_NO_FATAL_FAILURE(expect_the_end(first, ended));
    EXPECT_EQ(ended.exit_code, 0) << ended.output;
    EXPECT_NE(ended.output.find("after the player confirmed the close (shown: logos, loading, main menu, new player, "
                                "options)"),
              std::string::npos)
        << ended.output;
    for (const char* box : {"NewPlayerScreen", "OptionsScreen", "ConfirmCloseGameScreen"})
        EXPECT_EQ(times_in_log(game, std::string("pushed modal class kovra::game::gui::") + box), 1u) << box;
    EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
}

// With the developer keys and the brush effect's editor switched on, B on the main menu opens the
// editor and F3 shows the frame-rate overlay, and only that: the editor's load of a recording
// (its F3 while the developer keys are off; there is none to load) does not run, so the log
// stays clean. Alt+F4 and the close question's Yes end the run.
TEST_P(WindowRun, F3OnTheBrushEffectEditorShowsTheOverlayOnly)
{
    std::filesystem::create_directories(game.path() / "config");
    std::ofstream(game.path() / "config" / "config.cfg.xml")
        << R"(<config><debug debug_keys="true" brush_effect_editing="true"/></config>)";
    first = start("");
    ASSERT_NO_FATAL_FAILURE(type_the_name(first, "Ann"));
    screen.key("Return");
    ASSERT_TRUE(wait_for_player(game, "Ann")) << "Return did not name the player";
    ASSERT_NO_FATAL_FAILURE(wait_for_the_box_gone(first, "NewPlayerScreen", "Return"));
    read_the_screen();
    screen.key("b");
    ASSERT_NO_FATAL_FAILURE(wait_for_box(first, "BrushEffectEditor"));
    screen.key("F3");
    read_the_screen();
    screen.key("F4", true);
    ASSERT_NO_FATAL_FAILURE(close_the_game(first));
    ProgramRun ended;
    ASSERT_NO_FATAL_FAILURE(expect_the_end(first, ended));
    EXPECT_EQ(ended.exit_code, 0) << ended.output;
    EXPECT_EQ(times_in_log(game, "pushed modal class kovra::game::gui::BrushEffectEditor"), 1u);
    EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
}

// The river's first lesson turns the scene grey from a copy read back out of the window's frame:
// that copy holds the whole scene, not only what last changed, each part as light as its colours
// are. The places are ones every run of the river has (its hidden objects change from run to run).
TEST_P(WindowRun, TheLessonsGreyCopyHoldsTheWholeScene)
{
    first = start("--level river --mode 0");
    ASSERT_TRUE(wait_for_log(game, "lesson 1 shown", first)) << game.log();
    std::this_thread::sleep_for(3s);  // the grey has faded in
    const std::vector<std::uint32_t> pixels = screen.screen();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kDesktopWidth) * kDesktopHeight);
    struct Place {
        const char* what;
        int x, y;
        int grey;  // the mean of the place's colours
    };
    for (const Place& place : {Place{"the jetty's plank", 640, 409, 97}, Place{"the boat", 370, 375, 99},
                               Place{"the sand", 520, 503, 183}, Place{"the mill's wall", 850, 230, 177}}) {
        const ScreenPoint at = on_screen(place.x, place.y);
        const std::uint32_t p = pixels[static_cast<std::size_t>(at.y) * kDesktopWidth + at.x];
        const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        SCOPED_TRACE(place.what);
        EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 3) << "not grey: " << r << ',' << g << ',' << b;
        EXPECT_NEAR(g, place.grey, 8);
    }
    screen.key("F4", true);
    ASSERT_NO_FATAL_FAILURE(close_the_game(first));
    ProgramRun ended;
    ASSERT_NO_FATAL_FAILURE(expect_the_end(first, ended));
    EXPECT_EQ(ended.exit_code, 0) << ended.output;
    EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
}

// The game in a window drawn by SDL in software (straight into the window's own surface) shows
// on the screen exactly what the renderer SDL picks by default shows: a first start's new player
// box over the main menu, in two runs one after the other. What moves by itself (the name
// field's caret) is read several times in each run and left out of the comparison.
// Without a window manager, which places and frames each start's window as it likes.
class SoftwareWindowRun : public WindowRun {};

TEST_P(SoftwareWindowRun, AWindowDrawnInSoftwareShowsWhatTheDefaultRendererShows)
{
    fs::create_directories(game.user_folder() / "config");
    std::ofstream(game.user_folder() / "config" / "config_user.cfg.xml") << R"(<root><screen full_screen="0"/></root>)";
    constexpr int kShots = 5;
    struct Drawn {
        const char* renderer;
        const char* environment;
        std::future<ProgramRun>& run;
        std::vector<std::vector<std::uint32_t>> shots;
    };
    Drawn runs[] = {{"SDL's default", "", first, {}},
                    {"SDL's software", "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0", second, {}}};
    for (Drawn& drawn : runs) {
        SCOPED_TRACE(drawn.renderer);
        std::future<ProgramRun>& run = drawn.run;
        fs::remove(game.log_path());  // the box is awaited in this run's log
        run = start("", drawn.environment);
        ASSERT_NO_FATAL_FAILURE(wait_for_box(run, "NewPlayerScreen"));
        for (int shot = 0; shot < kShots; ++shot) {
            drawn.shots.push_back(screen.screen());
            std::this_thread::sleep_for(300ms);
        }
        // The close question's Yes lies elsewhere in a window: Enter answers it.
        screen.key("F4", true);
        ASSERT_NO_FATAL_FAILURE(wait_for_box(run, "ConfirmCloseGameScreen"));
        screen.key("Return");
        ProgramRun ended;
        ASSERT_NO_FATAL_FAILURE(expect_the_end(run, ended));
        EXPECT_EQ(ended.exit_code, 0) << ended.output;
        EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
    }
    // Where the window stands in each run: the box around all that is not the desktop's black.
    struct Box {
        int left = kDesktopWidth, top = kDesktopHeight, right = 0, bottom = 0;
    };
    Box boxes[2];
    for (int run = 0; run < 2; ++run) {
        const std::vector<std::uint32_t>& shot = runs[run].shots.front();
        ASSERT_EQ(shot.size(), static_cast<std::size_t>(kDesktopWidth) * kDesktopHeight);
        Box& box = boxes[run];
        for (int y = 0; y < kDesktopHeight; ++y)
            for (int x = 0; x < kDesktopWidth; ++x)
                if (shot[static_cast<std::size_t>(y) * kDesktopWidth + x] != 0xFF000000u)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    const int width = boxes[0].right - boxes[0].left, height = boxes[0].bottom - boxes[0].top;
    // The window with the menu and the box is on the screen, as large in both runs.
    ASSERT_GE(width, 640);
    ASSERT_GE(height, 480);
    ASSERT_EQ(boxes[1].right - boxes[1].left, width);
    ASSERT_EQ(boxes[1].bottom - boxes[1].top, height);
    const auto pixel = [&](int run, int shot, int x, int y) {
        return runs[run].shots[static_cast<std::size_t>(shot)]
                   [static_cast<std::size_t>(boxes[run].top + y) * kDesktopWidth + boxes[run].left + x];
    };
    std::size_t differing = 0;
    std::ostringstream first_difference;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool moves = false;
            for (int run = 0; run < 2; ++run)
                for (int shot = 1; shot < kShots; ++shot)
                    moves = moves || pixel(run, shot, x, y) != pixel(run, 0, x, y);
            if (!moves && pixel(1, 0, x, y) != pixel(0, 0, x, y) && differing++ == 0)
                first_difference << "first at " << x << "," << y << " in the window: software " << std::hex << pixel(1, 0, x, y)
                                 << ", default " << pixel(0, 0, x, y);
        }
    EXPECT_EQ(differing, 0u) << first_difference.str();
}

std::string manager_name(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithAWindowManager" : "WithoutAWindowManager";
}
INSTANTIATE_TEST_SUITE_P(Xvfb, WindowRun, ::testing::Values(false, true), manager_name);
INSTANTIATE_TEST_SUITE_P(Xvfb, SoftwareWindowRun, ::testing::Values(false), manager_name);

}  // namespace
