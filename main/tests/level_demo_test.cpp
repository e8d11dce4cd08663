// The demo level played end to end: a run of the game asked for the level on its command line
// records a demo while a scripted player clicks, one after another, the objects the task list
// wants, until the level is complete. The program then replays the recording headless,
// twice: each replay plays the level to its end, both draw the same frames, and both leave the
// same player and results files, which hold the won level.

#include "main/tests/game_folder.h"
#include "main/tests/level_recording.h"
#include "main/tests/program_files.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

// Steps the recording goes on after the level has ended: the end screen is up and settled.
constexpr std::uint64_t kStepsAfterLevel = 60;
// A safety net: the level is over long before.
constexpr std::uint64_t kMostSteps = 8000;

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

using Recording = testing::LevelRecording;

// Records the scripted play of the forest into the demo file; the game runs on the game
// folder's data and user folder.
Recording record(const fs::path& demo, const testing::GameFolder& game)
{
    return testing::record_level(demo, game, "forest", -1, kStepsAfterLevel, kMostSteps);
}

struct Replay {
    testing::ProgramRun run;
    std::string mid_level_shot;
    std::string end_shot;
    std::string profiles;
};

Replay replay(const fs::path& demo, const Recording& recording, std::uint64_t mid_step)
{
    const testing::GameFolder game;
    const fs::path mid = game.path() / "mid.png";
    const fs::path end = game.path() / "end.png";
    Replay replay;
    replay.run = game.run("--headless --level forest --play '" + demo.string() + "' --frames " +
                          std::to_string(recording.steps) + " --shot-at " + std::to_string(mid_step) + " '" +
                          mid.string() + "' --shot-at " + std::to_string(recording.steps - 1) + " '" + end.string() +
                          "'");
    replay.mid_level_shot = testing::file_bytes(mid);
    replay.end_shot = testing::file_bytes(end);
    replay.profiles = without_player_id(testing::file_bytes(game.user_folder() / "saves" / "profiles.dat"));
    return replay;
}

TEST(LevelDemo, ARecordedPlayOfTheDemoLevelReplaysToItsEndTheSameTwice)
{
    const testing::GameFolder recording_folder;
    const fs::path demo = recording_folder.path() / "forest.dmo";
    const Recording recording = record(demo, recording_folder);
    ASSERT_TRUE(fs::exists(demo));
    ASSERT_NE(recording.level_end_step, 0u) << "the scripted player did not finish the level in " << recording.steps
                                            << " steps (" << recording.clicks << " clicks)";
    // The recorded player's files: the level was won.
    const std::string recorded_profiles =
        without_player_id(testing::file_bytes(recording_folder.user_folder() / "saves" / "profiles.dat"));
    ASSERT_NE(recorded_profiles.find("Player"), std::string::npos);

    const std::uint64_t mid_step = recording.level_end_step / 2;
    const Replay first = replay(demo, recording, mid_step);
    const Replay second = replay(demo, recording, mid_step);
    for (const Replay* run : {&first, &second}) {
        EXPECT_EQ(run->run.exit_code, 0) << run->run.output;
        EXPECT_NE(run->run.output.find("steps ended (shown: logos, loading, main menu, level forest, level complete)"),
                  std::string::npos)
            << run->run.output;
        EXPECT_FALSE(run->mid_level_shot.empty());
        EXPECT_FALSE(run->end_shot.empty());
        EXPECT_EQ(run->profiles, recorded_profiles);
    }
    EXPECT_EQ(first.mid_level_shot, second.mid_level_shot);
    EXPECT_EQ(first.end_shot, second.end_shot);
}

}  // namespace
}  // namespace kovra::game
