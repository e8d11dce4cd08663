// The whole frame as the program draws and presents it: the game's application started headless
// in this process from a fresh user folder on the build's data, through its default display
// (the 3D-shaped device), on the forest level with its interface and lighting, on a mini-game's
// host and on the main menu. Only the frames' drawing and present are timed, never the update
// steps between them; the peer is BM_LevelFrameMemcpy, a copy of one 1024 x 768 frame.

#include "main/game_app.h"

#include "framework/tools/demo_services.h"
#include "framework/tools/widget_demo_app.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The application with its presented frames timed, whose main loop runs the given body instead
// of running until the program ends.
class TimedFrameApp final : public kovra::game::GameApp {
public:
    using GameApp::GameApp;

    bool DrawFrame() override
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = thread_cpu_seconds();
        const bool presented = GameApp::DrawFrame();
        if (presented) {
            m_drawn_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m_drawn_cpu_seconds += thread_cpu_seconds() - cpu_start;
            ++m_presented;
        }
        return presented;
    }
    void RunUntilQuit() override
    {
        if (m_body)
            m_body(*this);
    }

    void set_body(std::function<void(TimedFrameApp&)> body) { m_body = std::move(body); }
    [[nodiscard]] std::uint64_t presented() const { return m_presented; }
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
    std::function<void(TimedFrameApp&)> m_body;
    // The drawing thread's own processor time: on a busy machine, what the frame costs apart
    // from the time other programs take the core.
    static double thread_cpu_seconds()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    std::uint64_t m_presented = 0;
    double m_drawn_seconds = 0.0;
    double m_drawn_cpu_seconds = 0.0;
};

enum class ProgramScreen { forest, mini_game, main_menu };

// Runs the program's loop until the screen is up and has settled (about ten seconds of it: the
// level's opening and its first tip are on screen), then times one presented frame per iteration.
void BM_ProgramFrame(benchmark::State& state)
{
    const auto screen = static_cast<ProgramScreen>(state.range(0));
    const fs::path data = KOVRA_BUILD_DATA_DIR;
    // A folder of this process's own: one game runs per user folder, and two runs of the
    // benchmarks at once (two build folders) would otherwise meet on one.
    const fs::path home = fs::temp_directory_path() / ("kovra_bench_program_frame_" + std::to_string(state.range(0)) + "_" +
                                                       std::to_string(::getpid()));
    fs::remove_all(home);
    ::setenv("KOVRA_DATA_HOME", home.c_str(), 1);
    const fs::path before = fs::current_path();
    fs::current_path(data.parent_path());  // the game runs in its data folder's parent
    kovra::game::GameAppOptions options;
    options.headless = true;
    if (screen == ProgramScreen::forest)
        options.level = "forest";
    else if (screen == ProgramScreen::mini_game)
        options.mini_game = "pipe:pipe_demo";
    const std::string wanted = screen == ProgramScreen::forest      ? "level forest"
                               : screen == ProgramScreen::mini_game ? "mini-game"
                                                                    : "main menu";
    try {
        Tulo::DemoServices host(true);
        TimedFrameApp app(host.Services(), host.Display(), options);
        app.Product().SetWorkingFolder(data.parent_path().string());
        app.set_body([&](TimedFrameApp& running) {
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
            double cpu_seconds = 0.0;
            for (auto _ : state) {
                const std::uint64_t frames = running.presented();
                for (int step = 0; step < 1000 && running.presented() == frames; ++step)
                    running.ProcessStep();
                state.SetIterationTime(running.take_drawn_seconds());
                cpu_seconds += running.take_drawn_cpu_seconds();
            }
            state.counters["draw_cpu_ms"] = 1e3 * cpu_seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
            if (const char* shot = std::getenv("KOVRA_BENCH_PROGRAM_FRAME_SHOT"))
                (void)running.DisplayModes().SaveScreenPng(std::string(shot) + std::to_string(state.range(0)) + ".png");
        });
        app.Initialise();
        if (screen == ProgramScreen::main_menu) {
            // A first run asks the new player's name: one is typed, so the menu shows alone.
            std::string error;
            const auto script = Tulo::ParseWidgetScript("wait 7000\ntype Ann\nkey 13\n", error);
            for (auto [at, message] : script->messages) {
                message.window = app.Window().MainWindow();
                host.Script(message, at);
            }
        }
        app.RunLoop();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    fs::current_path(before);
    fs::remove_all(home);
    ::unsetenv("KOVRA_DATA_HOME");
    state.SetLabel(screen == ProgramScreen::forest      ? "forest level, interface, lighting"
                   : screen == ProgramScreen::mini_game ? "mini-game pipe_demo on its host"
                                                        : "main menu");
}
BENCHMARK(BM_ProgramFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(std::getenv("KOVRA_BENCH_FRAMES") ? std::atoi(std::getenv("KOVRA_BENCH_FRAMES")) : 100);

}  // namespace
