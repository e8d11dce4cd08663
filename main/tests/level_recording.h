#pragma once
// A demo level played to its end by the scripted player at the game's window, recorded into a
// demo file that the program can replay: the game runs from the build's data folder with a user
// folder of its own and plays the level asked for on its command line.

#include "main/game_app.h"
#include "main/tests/scripted_game_player.h"

#include "framework/app/tulo_app_base.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/testing/scoped_environment.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kovra::game::testing {

struct LevelRecording {
    std::uint64_t steps = 0;
    std::uint64_t level_end_step = 0;  // 0: the level did not end
    int clicks = 0;
};

// Records the play of the level (in the play mode, below 0 the level's own choice) into the demo
// file; the run goes on this many steps after the level's end screen shows.
inline LevelRecording record_level(const std::filesystem::path& demo, const std::filesystem::path& home,
                                   const std::string& level, int play_mode, std::uint64_t steps_after_level,
                                   std::uint64_t most_steps)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path();
    const fs::path data = KOVRA_BUILD_DATA_DIR;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.string());
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    GameAppOptions options;
    options.headless = true;
    options.level = level;
    options.play_mode = play_mode;
    LevelRecording result;
    fs::current_path(data.parent_path());
    Tulo::SetUserDataSubFolder("");
    {
        ScriptedPlay play;
        play.stop_after_level = steps_after_level;
        play.most_steps = most_steps;
        ScriptedGamePlayer app(host, display.get(), options, play);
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

}  // namespace kovra::game::testing
