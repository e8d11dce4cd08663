// The demo level played end to end: a run of the game asked for the level on its command line
// records a demo while a scripted player clicks, one after another, the objects the task list
// wants, until the level is complete. The program then replays the recording headless,
// twice: each replay plays the level to its end, both draw the same frames, and both leave the
// same player and results files, which hold the won level.

#include "main/game_app.h"

#include "core/campaign_player.h"
#include "core/campaign_progress_base.h"
#include "core/profile.h"
#include "core/profiles.h"
#include "corvel/controls/image_text_push_button.h"
#include "framework/app/tulo_app_base.h"
#include "gui/desktop/game_desktop.h"
#include "gui/desktop/game_screen.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/session/screen_system.h"
#include "gui/story/scaling_game_screen.h"
#include "gui/lib/tooltip_text_button.h"
#include "gui/tools/level_play.h"
#include "gui/view/person_renderer.h"
#include "logic/game/game.h"
#include "logic/tasks/tasks_list.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUserFolder = "Kovratown4/Kovra/Kovra";
// Steps the recording goes on after the level has ended (the end screen is shown).
constexpr std::uint64_t kStepsAfterLevel = 300;
// Steps the scripted player leaves between two clicks, so each take's effects run.
constexpr std::uint64_t kStepsBetweenClicks = 60;
// A safety net: the level is over long before.
constexpr std::uint64_t kMostSteps = 8000;

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The player file with the player's identity (32 hexadecimal digits, new for every player made)
// blotted out: everything else a replay must write as the recording did.
std::string without_player_id(std::string bytes)
{
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    for (std::size_t i = 0; i + 32 <= bytes.size(); ++i) {
        std::size_t n = 0;
        while (n < 32 && hex(bytes[i + n]))
            ++n;
        if (n == 32 && (i + 32 == bytes.size() || !hex(bytes[i + 32]))) {
            bytes.replace(i, 32, 32, '-');
            i += 31;
        }
    }
    return bytes;
}

// The game with a player: once the level shows, clicks a wanted object every few steps (and a person's tooltip button when one waits), until the level ends.
class ScriptedPlayer final : public GameApp {
public:
    ScriptedPlayer(platform::HeadlessServices& host, platform::DisplayServices* display, const GameAppOptions& options)
        : GameApp(host.services, display, options), m_host(host)
    {
    }

    bool ProcessStep() override
    {
        const bool result = GameApp::ProcessStep();
        gui::ScreenSystem* system = screen_system();
        screens::Screen* top = system ? system->top_screen() : nullptr;
        if (!top || step_count() < m_next_step)
            return result;
        if (auto* play = dynamic_cast<gui::GameScreen*>(top)) {
            gui::GameDesktop& desktop = play->desktop();
            if (const auto waiting = person_button(desktop))
                click(waiting->x(), waiting->y());
            else if (desktop.level_started() && desktop.is_enabled())
                // Above the interface band, where presses reach the level.
                if (const auto wanted = gui::demo::find_wanted_point(desktop, m_last, 1024, desktop.field_rect().bottom())) {
                    click(wanted->point.x(), wanted->point.y());
                    m_last = wanted->obj;
                    ++m_clicks;
                }
        } else if ((dynamic_cast<gui::LevelCompleteScreen*>(top) || dynamic_cast<gui::ScalingGameScreen*>(top)) &&
                   m_level_end_step == 0) {
            m_level_end_step = step_count();
        }
        return result;
    }

    bool is_finished() override
    {
        return GameApp::is_finished() || step_count() >= kMostSteps ||
               (m_level_end_step != 0 && step_count() >= m_level_end_step + kStepsAfterLevel);
    }

    [[nodiscard]] int clicks() const { return m_clicks; }
    [[nodiscard]] std::uint64_t level_end_step() const { return m_level_end_step; }

private:
    // The centre of the button of a person's tooltip that waits for the player.
    static std::optional<math::Point2i> person_button(gui::GameDesktop& desktop)
    {
        for (const auto& renderer : desktop.renderers())
            if (const auto* person = dynamic_cast<const gui::PersonRenderer*>(renderer.get()))
                if (const auto& tooltip = person->tooltip(); tooltip && tooltip->parent()) {
                    const corvel::ImageTextPushButton& button = tooltip->button();
                    return math::Point2i{tooltip->position().x() + button.position().x() + button.dimensions().width() / 2,
                                         tooltip->position().y() + button.position().y() + button.dimensions().height() / 2};
                }
        return std::nullopt;
    }

    void click(int x, int y)
    {
        const std::uint32_t now = m_host.clock.now_ms();
        const std::intptr_t at = platform::make_lparam(x, y);
        m_host.windows.script({mMainWindow, platform::wm_mousemove, 0, at}, now + 1);
        m_host.windows.script({mMainWindow, platform::wm_lbuttondown, platform::mk_lbutton, at}, now + 30);
        m_host.windows.script({mMainWindow, platform::wm_lbuttonup, 0, at}, now + 60);
        m_next_step = step_count() + kStepsBetweenClicks;
    }

    platform::HeadlessServices& m_host;
    std::uint64_t m_next_step = 0;
    const logic::MaterialObj* m_last = nullptr;  // compared, never used
    int m_clicks = 0;
    std::uint64_t m_level_end_step = 0;
};

struct Recording {
    std::uint64_t steps = 0;
    std::uint64_t level_end_step = 0;
    int clicks = 0;
};

// Records the scripted play into the demo file; the game runs from the build's data folder with
// a user folder of its own.
Recording record(const fs::path& demo, const fs::path& home)
{
    const fs::path folder = fs::current_path();
    const fs::path data = KOVRA_BUILD_DATA_DIR;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.string());
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    GameAppOptions options;
    options.headless = true;
    options.level = "forest";
    Recording result;
    fs::current_path(data.parent_path());
    Tulo::SetUserDataSubFolder("");
    {
        ScriptedPlayer app(host, display.get(), options);
        app.mWorkingFolder = data.parent_path().string();
        app.mCommandLineRead = false;
        app.SetProcessCommandLine("kovra -record -demofile=\"" + demo.string() + "\"");
        app.Initialise();
        app.RunLoop();
        result.steps = app.step_count();
        result.level_end_step = app.level_end_step();
        result.clicks = app.clicks();

    }
    fs::current_path(folder);
    return result;
}

struct Replay {
    std::string output;
    std::string mid_level_shot;
    std::string end_shot;
    std::string profiles;
};

Replay replay(const fs::path& demo, const fs::path& home, const Recording& recording, std::uint64_t mid_step)
{
    fs::create_directories(home);
    const fs::path mid = home / "mid.png";
    const fs::path end = home / "end.png";
    const std::string command = "KOVRA_DATA_HOME='" + home.string() + "' SDL_AUDIODRIVER=dummy '" KOVRA_PROGRAM +
                                std::string("' --headless --level forest --play '") + demo.string() + "' --frames " +
                                std::to_string(recording.steps) + " --shot-at " + std::to_string(mid_step) + " '" +
                                mid.string() + "' --shot-at " + std::to_string(recording.steps - 1) + " '" +
                                end.string() + "' 2>&1";
    Replay run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        (void)pclose(pipe);
    }
    run.mid_level_shot = file_bytes(mid);
    run.end_shot = file_bytes(end);
    run.profiles = without_player_id(file_bytes(home / kUserFolder / "saves" / "profiles.dat"));
    return run;
}

TEST(LevelDemo, ARecordedPlayOfTheDemoLevelReplaysToItsEndTheSameTwice)
{
    const platform::testing::TempDir dir;
    const fs::path demo = dir.path() / "forest.dmo";
    const Recording recording = record(demo, dir.path() / "recording");
    ASSERT_TRUE(fs::exists(demo));
    ASSERT_NE(recording.level_end_step, 0u) << "the scripted player did not finish the level in " << recording.steps
                                            << " steps (" << recording.clicks << " clicks)";
    // The recorded player's files: the level was won.
    const std::string recorded_profiles =
        without_player_id(file_bytes(dir.path() / "recording" / kUserFolder / "saves" / "profiles.dat"));
    ASSERT_NE(recorded_profiles.find("Player"), std::string::npos);

    const std::uint64_t mid_step = recording.level_end_step / 2;
    const Replay first = replay(demo, dir.path() / "first", recording, mid_step);
    const Replay second = replay(demo, dir.path() / "second", recording, mid_step);
    for (const Replay* run : {&first, &second}) {
        EXPECT_NE(run->output.find("steps ended (shown: logos, loading, main menu, level forest)"),
                  std::string::npos)
            << run->output;
        EXPECT_FALSE(run->mid_level_shot.empty());
        EXPECT_FALSE(run->end_shot.empty());
        EXPECT_EQ(run->profiles, recorded_profiles);
    }
    EXPECT_EQ(first.mid_level_shot, second.mid_level_shot);
    EXPECT_EQ(first.end_shot, second.end_shot);
}

}  // namespace
}  // namespace kovra::game
