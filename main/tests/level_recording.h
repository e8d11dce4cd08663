#pragma once
// The scripted player's run in a game folder, and a demo level played to its end by it at the
// game's window, recorded into a demo file that the program can replay: the game runs on a game
// folder's data and user folder and plays the level asked for on its command line.

#include "main/game_app.h"
#include "main/tests/game_folder.h"
#include "main/tests/scripted_game_player.h"

#include "framework/app/tulo_app_base.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/testing/scoped_environment.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace kovra::game::testing {

struct LevelRecording {
    std::uint64_t steps = 0;
    std::uint64_t level_end_step = 0;  // 0: the level did not end
    int clicks = 0;
    int person_presses = 0;
    int confirmed_takes = 0;
};

// Runs the game headless with the scripted player from the game folder, on its data and user
// folder with the tests' config. With a demo path the program records the play into it. `after`
// sees the player once its run has ended, before it goes (the demo file is written then).
inline void play_scripted(const GameFolder& game, GameAppOptions options, ScriptedPlay play,
                          const std::filesystem::path& demo, const std::function<void(ScriptedGamePlayer&)>& after)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", game.home().string());
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    options.headless = true;
    fs::current_path(game.path());
    Tulo::SetUserDataSubFolder("");
    {
        const std::string config_name = test_config_name();
        const OwnConfigFiles config(config_name);
        ScriptedGamePlayer app(host, display.get(), options, std::move(play));
        app.Product().mWorkingFolder = game.path().string();
        app.set_config_name(config_name);
        app.Settings().GiveCommandLine(demo.empty() ? std::string("kovra")
                                                    : "kovra -record -demofile=\"" + demo.string() + "\"");
        app.Initialise();
        app.RunLoop();
        after(app);
    }
    fs::current_path(before);
}

// Records the play of the level (in the play mode, below 0 the level's own choice) into the demo
// file; the run goes on this many steps after the level's end screen shows. With bonus_tasks the
// player does a person's bonus task (see ScriptedPlay).
inline LevelRecording record_level(const std::filesystem::path& demo, const GameFolder& game,
                                   const std::string& level, int play_mode, std::uint64_t steps_after_level,
                                   std::uint64_t most_steps, bool bonus_tasks = false)
{
    GameAppOptions options;
    options.level = level;
    options.play_mode = play_mode;
    ScriptedPlay play;
    play.stop_after_level = steps_after_level;
    play.most_steps = most_steps;
    play.bonus_tasks = bonus_tasks;
    LevelRecording result;
    play_scripted(game, options, play, demo, [&result](ScriptedGamePlayer& app) {
        result.steps = app.step_count();
        result.level_end_step = app.level_end_step();
        result.clicks = app.clicks();
        result.person_presses = app.person_presses();
        result.confirmed_takes = app.confirmed_takes();
    });
    return result;
}

}  // namespace kovra::game::testing
