// The whole frame as the program draws and presents it: the game's application started headless
// in this process from a fresh user folder on the build's data, through its default display
// (the 3D-shaped device), on the forest level with its interface and lighting, on a mini-game's
// host and on the main menu. Only the frames' drawing and present are timed, never the update
// steps between them; the peer is BM_LevelFrameMemcpy, a copy of one 1024 x 768 frame.
// In a real window: the forest in an SDL2 window on a virtual X server of the run's own (Xvfb),
// drawn through SDL2's software renderer, its drawn frames' processor time with the present
// (BM_WindowFrame), and the whole process's processor time a second while the level presents 60
// frames a second at the game's own update rate (BM_WindowLevelAt60Fps, the forest under its
// opening lesson; the X server's own time is not counted). BM_WindowLevelInPlay measures that
// second as a player is in it: the lessons closed by their OK buttons, the level running (not
// paused), the pointer still or moving over the level as a hand moves it, for the forest, the
// river and the cave, through SDL2's software renderer or the renderer SDL2 picks by default.

#include "main/game_app.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screens_screen_system.h"
#include "gui/desktop/game_desktop.h"
#include "gui/play/game_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/tutor_tooltip.h"
#include "logic/game/game.h"
#include "framework/input/input_event.h"

#include "framework/tools/demo_services.h"
#include "framework/tools/widget_demo_app.h"
#include "framework/widgets/widget_manager.h"

#ifdef KOVRA_BENCH_VIRTUAL_DISPLAY
#include "platform/testing/virtual_display.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double cpu_seconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The application with its presented frames timed, whose main loop runs the given body instead
// of running until the program ends.
class TimedFrameApp final : public kovra::game::GameApp {
public:
    using GameApp::GameApp;

    bool DrawFrame() override
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        const bool presented = GameApp::DrawFrame();
        if (presented) {
            m_drawn_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m_drawn_cpu_seconds += cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - cpu_start;
            ++m_presented;
        }
        return presented;
    }
    // A widget pass that drew nothing: the frame was recorded and found as it was shown.
    bool DrawDirtyWidgets() override
    {
        const std::uint64_t unchanged = GetWidgetManager()->UnchangedFrames();
        const auto start = std::chrono::steady_clock::now();
        const bool drew = GameApp::DrawDirtyWidgets();
        if (GetWidgetManager()->UnchangedFrames() != unchanged) {
            m_still_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++m_still_passes;
        }
        return drew;
    }
    void RunUntilQuit() override
    {
        if (m_body)
            m_body(*this);
    }

    void set_body(std::function<void(TimedFrameApp&)> body) { m_body = std::move(body); }
    [[nodiscard]] std::uint64_t presented() const { return m_presented; }
    [[nodiscard]] std::uint64_t still_passes() const { return m_still_passes; }
    [[nodiscard]] double take_still_seconds() { return std::exchange(m_still_seconds, 0.0); }
    [[nodiscard]] double take_drawn_seconds() { return std::exchange(m_drawn_seconds, 0.0); }
    [[nodiscard]] double take_drawn_cpu_seconds() { return std::exchange(m_drawn_cpu_seconds, 0.0); }
    [[nodiscard]] bool has_shown(const std::string& what) const
    {
        for (const std::string& shown : shown())
            if (shown.starts_with(what))
                return true;
        return false;
    }

private:
    // The drawing thread's own processor time is counted: on a busy machine, what the frame
    // costs apart from the time other programs take the core.
    std::function<void(TimedFrameApp&)> m_body;

    std::uint64_t m_presented = 0;
    std::uint64_t m_still_passes = 0;
    double m_still_seconds = 0.0;
    double m_drawn_seconds = 0.0;
    double m_drawn_cpu_seconds = 0.0;
};

enum class ProgramScreen { forest, mini_game, main_menu, river, cave };

const char* level_name(ProgramScreen screen)
{
    return screen == ProgramScreen::river ? "river" : screen == ProgramScreen::cave ? "cave" : "forest";
}

// How the window is drawn: SDL2's software renderer, or whatever renderer SDL2 picks by default.
enum class Renderer { software, sdl_default };

// Starts the program on the screen (headless, or in an SDL2 window on a virtual X server of its
// own drawn by SDL2's software renderer), runs its loop until the screen is up and has settled
// (about ten seconds of it: the level's opening and its first tip are on screen), then hands it to
// measure.
void run_program(benchmark::State& state, ProgramScreen screen, bool in_window,
                 const std::function<void(TimedFrameApp&, Tulo::DemoServices&)>& measure, Renderer renderer = Renderer::software)
{
    const auto key = std::to_string(static_cast<int>(screen)) + (in_window ? "w" : "");
    const fs::path data = KOVRA_BUILD_DATA_DIR;
    // A folder of this process's own: one game runs per user folder, and two runs of the
    // benchmarks at once (two build folders) would otherwise meet on one.
    const fs::path home =
        fs::temp_directory_path() / ("kovra_bench_program_frame_" + key + "_" + std::to_string(::getpid()));
#ifdef KOVRA_BENCH_VIRTUAL_DISPLAY
    std::optional<platform::testing::VirtualDisplay> server;
    if (in_window) {
        // With a window manager, so that the game's window has the focus and runs as in use.
        server.emplace(platform::testing::VirtualDisplay::Options{.window_manager = true});
        if (!server->started()) {
            state.SkipWithError(("no virtual X server: " + server->failure()).c_str());
            return;
        }
        ::setenv("DISPLAY", server->name().c_str(), 1);
        // SDL2's software renderer into the window's own X11 framebuffer (SDL2 would otherwise
        // carry that framebuffer through an OpenGL texture, on Xvfb Mesa's software OpenGL).
        if (renderer == Renderer::software) {
            ::setenv("SDL_RENDER_DRIVER", "software", 1);
            ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        } else {
            ::unsetenv("SDL_RENDER_DRIVER");
            ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        }
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
#else
    if (in_window) {
        state.SkipWithError("built without the virtual X server");
        return;
    }
#endif
    // Whatever way the run ends, it leaves the folder it started in and removes the one it wrote.
    struct RunFolder {
        fs::path home;
        fs::path before = fs::current_path();
        ~RunFolder()
        {
            std::error_code ignored;
            fs::current_path(before, ignored);
            fs::remove_all(home, ignored);
            ::unsetenv("KOVRA_DATA_HOME");
        }
    } run_folder{home};
    fs::remove_all(home);
    // The game runs in its data folder's parent and writes its logs there: a folder of the run's
    // own with the build's data linked in, so that no log lands in the build folder.
    const fs::path game_folder = home / "game";
    fs::create_directories(game_folder);
    fs::create_directory_symlink(data, game_folder / "data");
    ::setenv("KOVRA_DATA_HOME", home.c_str(), 1);
    fs::current_path(game_folder);
    kovra::game::GameAppOptions options;
    options.headless = !in_window;
    const bool level = screen != ProgramScreen::mini_game && screen != ProgramScreen::main_menu;
    if (level)
        options.level = level_name(screen);
    else if (screen == ProgramScreen::mini_game)
        options.mini_game = "pipe:pipe_demo";
    const std::string wanted = level                                ? std::string("level ") + level_name(screen)
                               : screen == ProgramScreen::mini_game ? "mini-game"
                                                                    : "main menu";
    try {
        Tulo::DemoServices host(!in_window);
        if (in_window && host.HeadlessWindows()) {
            state.SkipWithError("SDL could not open a window on the virtual X server");
        } else {
            TimedFrameApp app(host.Services(), host.Display(), options);
            app.Product().mWorkingFolder = game_folder.string();
            app.set_body([&](TimedFrameApp& running) {
                // The game starts in full screen; the window is what is measured here.
                if (in_window && !running.Window().Windowed())
                    running.DisplayModes().SwitchScreenWindowed(true);
                // Headless the clock is virtual; in a window the steps take real time.
                for (int step = 0; step < 20000 && !running.has_shown(wanted); ++step)
                    running.ProcessStep();
                const std::uint64_t settled = running.step_count() + 1000;
                while (running.step_count() < settled && !running.RunState().Shutdown())
                    running.ProcessStep();
                if (!running.has_shown(wanted) || running.RunState().Shutdown()) {
                    state.SkipWithError(("the program did not show the " + wanted).c_str());
                    return;
                }
                (void)running.take_drawn_seconds();
                (void)running.take_drawn_cpu_seconds();
                measure(running, host);
                if (const char* shot = std::getenv("KOVRA_BENCH_PROGRAM_FRAME_SHOT"))
                    (void)running.DisplayModes().SaveScreenPng(std::string(shot) + key + ".png");
            });
            app.Initialise();
            if (screen == ProgramScreen::main_menu) {
                // A first run asks the new player's name: one is typed, so the menu shows alone.
                std::string error;
                const auto script = Tulo::ParseWidgetScript("wait 7000\ntype Ann\nkey 13\n", error);
                for (const auto& [at, input] : script->events)
                    host.Script(input.to(app.Window().MainWindow()), at);
            }
            app.RunLoop();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// One presented frame per iteration; the update steps between them are not timed.
void time_presented_frames(benchmark::State& state, TimedFrameApp& running, bool by_processor_time)
{
    double cpu_seconds = 0.0;
    for (auto _ : state) {
        const std::uint64_t frames = running.presented();
        for (int step = 0; step < 1000 && running.presented() == frames; ++step)
            running.ProcessStep();
        const double wall = running.take_drawn_seconds();
        const double cpu = running.take_drawn_cpu_seconds();
        state.SetIterationTime(by_processor_time ? cpu : wall);
        cpu_seconds += cpu;
    }
    state.counters["draw_cpu_ms"] = 1e3 * cpu_seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

int frames_to_time()
{
    return std::getenv("KOVRA_BENCH_FRAMES") ? std::atoi(std::getenv("KOVRA_BENCH_FRAMES")) : 100;
}

void BM_ProgramFrame(benchmark::State& state)
{
    const auto screen = static_cast<ProgramScreen>(state.range(0));
    run_program(state, screen, false, [&state](TimedFrameApp& running, Tulo::DemoServices&) { time_presented_frames(state, running, false); });
    state.SetLabel(screen == ProgramScreen::forest      ? "forest level, interface, lighting"
                   : screen == ProgramScreen::mini_game ? "mini-game pipe_demo on its host"
                                                        : "main menu");
}
BENCHMARK(BM_ProgramFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(frames_to_time());

// A frame where nothing moved: the main menu at rest, its widget pass recorded and compared with
// the frame shown, nothing drawn or presented. One such pass per iteration, wall time.
void BM_ProgramStillFrame(benchmark::State& state)
{
    run_program(state, ProgramScreen::main_menu, false, [&state](TimedFrameApp& running, Tulo::DemoServices&) {
        (void)running.take_still_seconds();  // the passes while the menu settled
        for (auto _ : state) {
            const std::uint64_t passes = running.still_passes();
            for (int step = 0; step < 1000 && running.still_passes() == passes; ++step)
                running.ProcessStep();
            state.SetIterationTime(running.take_still_seconds());
        }
    });
    state.SetLabel("main menu at rest: the pass recorded, nothing drawn");
}
BENCHMARK(BM_ProgramStillFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(frames_to_time());

// The forest's drawn frame in a real window, the present into the window included; the time is
// the drawing thread's processor time (the X server's copy to its screen is its own).
void BM_WindowFrame(benchmark::State& state)
{
    run_program(state, ProgramScreen::forest, true, [&state](TimedFrameApp& running, Tulo::DemoServices&) { time_presented_frames(state, running, true); });
    state.SetLabel("forest in an SDL window on Xvfb, software renderer, processor time");
}
BENCHMARK(BM_WindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(frames_to_time());

// The level's game, when a level runs on top with nothing over it.
kovra::game::logic::Game* level_on_top(TimedFrameApp& running)
{
    kovra::game::gui::ScreenSystem* system = running.screen_system();
    auto* play = dynamic_cast<kovra::game::gui::GameScreen*>(system ? system->top_screen() : nullptr);
    if (!play || !play->desktop().level_started())
        return nullptr;
    return play->desktop().game();
}

// A click at the point, as the window gets it from a hand: move there, press, let go.
void click_at(Tulo::DemoServices& host, TimedFrameApp& running, int x, int y)
{
    const auto window = running.Window().MainWindow();
    const std::uint32_t now = host.ScriptNow();
    host.Script(Tulo::InputEvent::pointer(Tulo::InputKind::mouse_move, x, y).to(window), now + 1);
    host.Script(Tulo::InputEvent::pointer(Tulo::InputKind::button_down, x, y, Tulo::kClickLeft, Tulo::kHeldLeft).to(window), now + 60);
    host.Script(Tulo::InputEvent::pointer(Tulo::InputKind::button_up, x, y, Tulo::kClickLeft).to(window), now + 120);
}

// Closes the level's lessons by their OK buttons, as a player does, until the level has run
// unpaused for about three seconds; false when it did not come to that.
bool close_lessons(TimedFrameApp& running, Tulo::DemoServices& host)
{
    using Clock = std::chrono::steady_clock;
    const auto give_up = Clock::now() + std::chrono::seconds(60);
    auto running_since = Clock::now();
    auto next_click = Clock::now();
    while (Clock::now() < give_up && !running.RunState().Shutdown()) {
        running.ProcessStep();
        kovra::game::gui::ScreenSystem* system = running.screen_system();
        auto* top = system ? system->top_screen() : nullptr;
        if (auto* lesson = dynamic_cast<kovra::game::gui::EmptyScreen*>(top)) {
            running_since = Clock::now();
            if (!lesson->takes_input() || Clock::now() < next_click)
                continue;
            for (const auto& item : lesson->items()) {
                const auto& ok = item->ok_button();
                if (!ok.is_visible() || !ok.is_enabled())
                    continue;
                const auto at = ok.global_position();
                click_at(host, running, at.x() + ok.dimensions().width() / 2, at.y() + ok.dimensions().height() / 2);
                next_click = Clock::now() + std::chrono::milliseconds(700);
                break;
            }
            continue;
        }
        const kovra::game::logic::Game* game = level_on_top(running);
        if (!game || game->is_paused())
            running_since = Clock::now();
        else if (Clock::now() - running_since > std::chrono::seconds(3))
            return true;
    }
    return false;
}

// The whole process's processor time over one second of the level presenting 60 frames a second,
// as a display's vertical sync paces it, per iteration (so 100 ms is a tenth of a core); before
// each second `second` may script that second's input. Counts the frames a second; fails the row
// when the window lost the focus or, in play, the level paused.
void time_seconds_at_60fps(benchmark::State& state, TimedFrameApp& running, bool in_play,
                           const std::function<void()>& second = {})
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    double frames = 0.0;
    bool paused = false;
    for (auto _ : state) {
        if (second)
            second();
        const double cpu_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = Clock::now();
        auto next = start + kFrame;
        std::uint64_t presented = running.presented();
        while (Clock::now() - start < std::chrono::seconds(1) && !running.RunState().Shutdown()) {
            running.ProcessStep();
            if (running.presented() != presented) {
                presented = running.presented();
                frames += 1.0;
                std::this_thread::sleep_until(next);  // the present waits for the next blank
                next += kFrame;
                if (next < Clock::now())
                    next = Clock::now() + kFrame;
            }
        }
        state.SetIterationTime(cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start);
        if (in_play) {
            const kovra::game::logic::Game* game = level_on_top(running);
            paused = paused || !game || game->is_paused();
        }
    }
    // Frames where nothing moved are neither drawn nor presented, so fewer than 60 come.
    const double rate = frames / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frames_a_second"] = rate;
    // A second game in one process may find its window without the focus (the level paused):
    // that figure would not be the level's.
    if (!running.Window().Active())
        state.SkipWithError("the game's window lost the focus: run this row in a process of its own");
    else if (paused)
        state.SkipWithError("the level was paused or left while it was measured");
}

// The forest under its opening lesson (the level paused): the whole process's processor time a
// second at 60 frames a second.
void BM_WindowLevelAt60Fps(benchmark::State& state)
{
    run_program(state, ProgramScreen::forest, true,
                [&state](TimedFrameApp& running, Tulo::DemoServices&) { time_seconds_at_60fps(state, running, false); });
    state.SetLabel("forest in an SDL window on Xvfb at 60 fps: process processor time a second");
}
BENCHMARK(BM_WindowLevelAt60Fps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A level in play: arguments level (0 forest, 3 river, 4 cave), pointer (0 still, 1 moving) and
// renderer (0 SDL2's software renderer, 1 SDL2's default). The moving pointer sweeps the level
// as a hand does looking for things, a slow loop of about 300 pixels a second.
void BM_WindowLevelInPlay(benchmark::State& state)
{
    const auto screen = static_cast<ProgramScreen>(state.range(0));
    const bool moving = state.range(1) != 0;
    const auto renderer = state.range(2) == 0 ? Renderer::software : Renderer::sdl_default;
    run_program(
        state, screen, true,
        [&](TimedFrameApp& running, Tulo::DemoServices& host) {
            if (!close_lessons(running, host)) {
                state.SkipWithError("the lessons did not close: the level is not in play");
                return;
            }
            const auto window = running.Window().MainWindow();
            const auto point = [](double seconds) {
                // A loop across the middle of the level, above the interface band.
                constexpr double kTurn = 2.0 * 3.14159265358979;
                return std::array<int, 2>{512 + static_cast<int>(300.0 * std::sin(kTurn * seconds / 4.0)),
                                          330 + static_cast<int>(150.0 * std::sin(kTurn * seconds / 3.0))};
            };
            const auto p = point(0.0);
            host.Script(Tulo::InputEvent::pointer(Tulo::InputKind::mouse_move, p[0], p[1]).to(window), host.ScriptNow() + 1);
            double seconds = 0.0;
            time_seconds_at_60fps(state, running, true, [&] {
                if (!moving)
                    return;
                // One move a frame for the second to come.
                const std::uint32_t now = host.ScriptNow();
                for (int ms = 0; ms < 1000; ms += 16) {
                    const auto at = point(seconds + ms / 1000.0);
                    host.Script(Tulo::InputEvent::pointer(Tulo::InputKind::mouse_move, at[0], at[1]).to(window),
                                now + static_cast<std::uint32_t>(ms));
                }
                seconds += 1.0;
            });
        },
        renderer);
    state.SetLabel(std::string(level_name(screen)) + " in play in an SDL window on Xvfb at 60 fps, pointer " +
                   (moving ? "moving" : "still") + ", " + (renderer == Renderer::software ? "software" : "default") +
                   " renderer: process processor time a second");
}
BENCHMARK(BM_WindowLevelInPlay)
    ->ArgsProduct({{static_cast<int>(ProgramScreen::forest), static_cast<int>(ProgramScreen::river),
                    static_cast<int>(ProgramScreen::cave)},
                   {0, 1},
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
