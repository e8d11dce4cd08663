// How often a run writes the player's results file: once for what changed together (the best
// results' defaults, a level's ten default scores, the best results cleared and filled with
// their defaults again), never when nothing changed, and always through a temporary file
// renamed over it.

#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include "core/results/game_score_result.h"
#include "core/results/results_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::GameFolder;
using kovra::game::testing::ProgramRun;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kWritesSanitized = true;
#elif defined(__has_feature)
constexpr bool kWritesSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kWritesSanitized = false;
#endif

// How many lines of the write log name the file exactly.
int writes_of(const fs::path& write_log, const fs::path& file)
{
    std::istringstream lines(kovra::game::testing::file_bytes(write_log));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line == file.string();
    return count;
}

// A first start of the forest fills the best results' defaults and the level's ten default scores:
// one write each. A second start of it finds them and writes nothing.
TEST(Program, TheResultsFileIsWrittenOnlyWhenItChanges)
{
    if (kWritesSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const GameFolder game;
    const fs::path results = game.user_folder() / "saves/results.bin";
    const struct {
        const char* what;
        int temporary_writes;
    } runs[] = {{"first start", 2}, {"second start", 0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        const fs::path write_log = game.path() / (std::string(run.what) + ".writes");
        const ProgramRun played = game.run("--level forest --headless --frames 700",
                                           std::string("env LD_PRELOAD='") + KOVRA_FILE_FAULT_LIBRARY +
                                               "' KOVRA_WRITE_LOG='" + write_log.string() + "'");
        ASSERT_EQ(played.exit_code, 0) << played.output;
        ASSERT_NE(played.output.find("level forest"), std::string::npos) << played.output;
        EXPECT_EQ(writes_of(write_log, results.string() + ".tmp"), run.temporary_writes)
            << kovra::game::testing::file_bytes(write_log);
        EXPECT_EQ(writes_of(write_log, results), 0) << "written in place";
        EXPECT_TRUE(fs::is_regular_file(results));
    }
}

// A player clears the best results at the mouse: the emptied table and the defaults that fill it
// again reach the file in one write. A first start makes the player and the default results;
// a row of a game played is added before the second, whose clear removes it.
TEST(Program, ClearingTheBestResultsWritesTheResultsFileOnce)
{
    if (kWritesSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    namespace core = kovra::game::core;
    const GameFolder game;
    const fs::path results = game.user_folder() / "saves/results.bin";
    std::ofstream(game.path() / "new_player.script") << "wait 7000\ntype Ann\nkey 13\nwait 1000\n";
    const ProgramRun started = game.run("--headless --frames 300 --script '" + (game.path() / "new_player.script").string() + "'");
    ASSERT_EQ(started.exit_code, 0) << started.output;
    core::ResultsManager(results.string(), 10).add_game_result(
        core::kBestResultsTableKey, core::ResultEntry("Zed", std::make_shared<core::GameScoreResult>(5000)));

    // Ann, remembered, comes straight to the main menu: "Best results", "Clear" and "Yes".
    std::ofstream(game.path() / "clear.script") << "wait 7000\nclick 216 368\nwait 3000\nclick 603 579\nwait 2000\n"
                                                   "click 428 451\nwait 2000\n";
    const fs::path write_log = game.path() / "clear.writes";
    const ProgramRun cleared = game.run("--headless --frames 560 --script '" + (game.path() / "clear.script").string() + "'",
                                        std::string("env LD_PRELOAD='") + KOVRA_FILE_FAULT_LIBRARY +
                                            "' KOVRA_WRITE_LOG='" + write_log.string() + "'");
    ASSERT_EQ(cleared.exit_code, 0) << cleared.output;
    ASSERT_NE(cleared.output.find("best results)"), std::string::npos) << cleared.output;
    EXPECT_EQ(writes_of(write_log, results.string() + ".tmp"), 1) << kovra::game::testing::file_bytes(write_log);
    EXPECT_EQ(writes_of(write_log, results), 0) << "written in place";

    std::string rows;
    for (const core::ResultEntry& row : core::ResultsManager(results.string(), 10).game_results(core::kBestResultsTableKey, 10)) {
        const auto* score = dynamic_cast<const core::GameScoreResult*>(row.result().get());
        rows += row.name() + " " + (score ? std::to_string(score->score()) : "?") + ", ";
    }
    EXPECT_EQ(rows, "Martha 900, Oliver 750, Agnes 600, Felix 450, Rose 300, ");
}

}  // namespace
