// How often a run writes the player's results file: once for what changed together (the best
// results' defaults, a level's ten default scores), never when nothing changed, and always
// through a temporary file renamed over it.

#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
