// The application's message boxes once it has taken over the process-wide box that the layers
// below call: its own dialog in the window once the loop draws (answered by a click), the
// system's box before that, and at once with the default button where nobody can answer. The
// framework's widget demo application runs in this process (`MessageBoxesInProcess`); the game
// program's boxes are seen through its runs (a headless run prints and logs each one).

#include "framework/testing/app_parts_access.h"
#include "framework/tools/widget_demo_app.h"

#include "platform/debug_output.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Where the "YES" button of a one-line yes/no box stands in the demo's 640 x 480 window.
constexpr int kYesX = 250;
constexpr int kYesY = 200;

struct BoxRun {
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> display =
        platform::make_headless_display_services(host.windows, host.clock);
    Tulo::WidgetDemoApp app{host.services, display.get()};
    std::string output;
    platform::DebugOutputSink previous_sink;

    BoxRun()
    {
        previous_sink = platform::set_debug_output_sink([this](std::string_view text) { output += text; });
        app.Dialogs().TakeOverMessageBoxes();
        app.Initialise();
        // The window has the player's focus, as a window on the desktop would.
        host.windows.script(Tulo::InputEvent::notice(Tulo::InputKind::activate, 1).to(app.Window().MainWindow()), host.clock.now_ms());
        for (int pass = 0; pass < 5; ++pass)
            (void)app.PumpStep(nullptr);
    }
    ~BoxRun() { platform::set_debug_output_sink(std::move(previous_sink)); }

    void click_at(int x, int y, std::uint32_t at)
    {
        using Tulo::InputEvent;
        using Tulo::InputKind;
        const platform::WindowHandle w = app.Window().MainWindow();
        host.windows.script(InputEvent::pointer(InputKind::mouse_move, x, y).to(w), at);
        host.windows.script(InputEvent::pointer(InputKind::button_down, x, y, Tulo::kClickLeft, Tulo::kHeldLeft).to(w), at);
        host.windows.script(InputEvent::pointer(InputKind::button_up, x, y, Tulo::kClickLeft).to(w), at + 50);
    }
};

TEST(MessageBoxesInProcess, TheLayersBoxReachesThePlayerOrTakesItsDefaultWhereNobodyAnswers)
{
    enum class Situation { loop_draws, before_the_loop, unattended, demo_plays };
    const struct {
        const char* name;
        Situation situation;
        int answer;
        bool system_box;  // the system's box was shown, not the application's own
        bool waited;      // the answer came with the click, not at once
    } cases[] = {
        {"the window draws", Situation::loop_draws, platform::id_yes, false, true},
        {"before the window draws", Situation::before_the_loop, platform::id_no, true, false},
        {"nobody answers this run", Situation::unattended, platform::id_no, false, false},
        {"a demo plays", Situation::demo_plays, platform::id_no, false, false},
    };
    // The style's default is "NO": only the click on "YES" tells that a person answered it.
    constexpr std::uint32_t kStyle = platform::mb_yesno | platform::mb_defbutton2 | platform::mb_iconquestion;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRun run;
        Tulo::testing::AppPartsAccess::SetRunning(run.app.RunState(), c.situation != Situation::before_the_loop);  // as while the loop runs
        if (c.situation == Situation::unattended)
            run.app.RunState().RunUnattended();
        Tulo::testing::AppPartsAccess::SetPlayingDemo(run.app.Demo(), c.situation == Situation::demo_plays);
        const std::uint32_t start = run.host.clock.now_ms();
        // The first click misses the buttons, the second presses "YES".
        run.click_at(5, 5, start + 300);
        run.click_at(kYesX, kYesY, start + 600);
        EXPECT_EQ(platform::message_box("Keep the picture?", "Painter", kStyle), c.answer);
        EXPECT_EQ(run.host.clock.now_ms() - start >= 600, c.waited);
        EXPECT_EQ(run.host.windows.message_boxes(),
                  c.system_box ? std::vector<std::string>{"Painter: Keep the picture?"} : std::vector<std::string>{});
        const bool said_unanswered = run.output.find("Painter: Keep the picture?\n(answered No: nobody answers") !=
                                     std::string::npos;
        EXPECT_EQ(said_unanswered, c.situation == Situation::unattended || c.situation == Situation::demo_plays)
            << run.output;
        Tulo::testing::AppPartsAccess::SetRunning(run.app.RunState(), false);
        Tulo::testing::AppPartsAccess::SetPlayingDemo(run.app.Demo(), false);
    }
}

TEST(MessageBoxesInProcess, TheLayersBoxIsTheirOwnAgainOnceTheApplicationIsGone)
{
    std::vector<std::string> seen;
    const platform::MessageBoxHandler previous =
        platform::set_message_box_handler([&](const char* text, const char* caption, std::uint32_t, void*) {
            seen.push_back(std::string(caption) + ": " + text);
            return static_cast<int>(platform::id_cancel);
        });
    {
        BoxRun run;
        run.app.RunState().RunUnattended();
        EXPECT_EQ(platform::message_box("Saved", "Note", platform::mb_okcancel), platform::id_ok);
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(platform::message_box("Saved", "Note", platform::mb_okcancel), platform::id_cancel);
    EXPECT_EQ(seen, std::vector<std::string>{"Note: Saved"});
    platform::set_message_box_handler(previous);
}

}  // namespace
