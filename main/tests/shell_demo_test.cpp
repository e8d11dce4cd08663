// The program as it runs: the shell's application over the demo data, headless.

#include "main/shell_demo_app.h"

#include "corvel/shell/logo_fader_screen.h"

#include "framework/testing/reference_image.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

// Drives the shell's application headless and in-process, then checks what it left behind.
// run_program sets up a headless host, scripts window messages against its clock, lets the
// application run its loop, and copies the results into a ProgramRun. The tests vary only the step
// limit and the messages, and read those copies once the application is gone.
struct ProgramRun {
    std::vector<std::string> events;
    bool menu = false;
    std::uint64_t steps = 0;
    ImageLib::Image picture{0, 0};
};

// Runs the program for the steps (0: until it ends by itself), with the messages posted to its
// window at the given milliseconds after the start.
ProgramRun run_program(std::uint64_t frames, const std::vector<std::pair<std::uint32_t, platform::WindowMessage>>& input = {})
{
    // The working directory belongs to the whole process, so it is put back after the run, lest a
    // change carry into the next one.
    const std::filesystem::path folder = std::filesystem::current_path();
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    ShellDemoOptions options;
    options.data_folder = KOVRA_BUILD_DATA_DIR;
    options.frames = frames;
    options.headless = true;
    ProgramRun run;
    {
        // The inner block destroys the application before the display and host it was given.
        ShellDemoApp app(host.services, display.get(), options);
        app.Initialise();
        // Each message is copied because its window is known only after Initialise; callers pass
        // no_window.
        for (auto [at, message] : input) {
            message.window = app.mMainWindow;
            host.windows.script(message, host.clock.now_ms() + at);
        }
        app.RunLoop();
        run.events = app.events();
        run.menu = app.menu_reached();
        run.steps = app.step_count();
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        // If the capture fails the picture stays 0 by 0, and a test's width check stops it before
        // the image comparison.
        if (app.CaptureScreen(pixels, width, height)) {
            run.picture = ImageLib::Image(width, height);
            std::copy(pixels.begin(), pixels.end(), run.picture.bits.get());
        }
    }
    std::filesystem::current_path(folder);
    return run;
}

bool has(const ProgramRun& run, const std::string& event)
{
    return std::find(run.events.begin(), run.events.end(), event) != run.events.end();
}

TEST(ShellDemo, ThreeHundredStepsFadeTheLogosAndShowTheSkinnedScreen)
{
    const ProgramRun run = run_program(300);
    EXPECT_EQ(run.steps, 300u);
    EXPECT_TRUE(run.menu);
    EXPECT_TRUE(has(run, "logos: finished"));
    EXPECT_TRUE(has(run, "menu: shown with sparks"));
    EXPECT_TRUE(has(run, "music: 1 track(s) from data/music/playlist.txt"));
    ASSERT_EQ(run.picture.width, ShellDemoApp::kWidth);
    Tulo::testing::ExpectMatchesReference(run.picture, KOVRA_MAIN_SOURCE_DIR "/tests/reference/kovra_300.png");
}

TEST(ShellDemo, AKeyPressSkipsTheLogos)
{
    // The control run: the same 60 steps without the key must not reach the menu.
    const ProgramRun untouched = run_program(60);
    EXPECT_FALSE(untouched.menu);  // two logos take about 125 steps
    const ProgramRun skipped = run_program(60, {{500, {platform::no_window, platform::wm_keydown, ' ', 0}}});
    EXPECT_TRUE(skipped.menu);
}

TEST(ShellDemo, ClosingTheWindowEndsTheRun)
{
    // With no step limit, only the close message ends this run; 21 to 39 steps pass.
    const ProgramRun run = run_program(0, {{1000, {platform::no_window, platform::wm_close, 0, 0}}});
    EXPECT_GT(run.steps, 20u);
    EXPECT_LT(run.steps, 40u);
}

}  // namespace
}  // namespace kovra::game
