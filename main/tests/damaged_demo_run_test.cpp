// The shipped campaign demo (demos/campaign_forest.demo) damaged as a lost tail or another
// program's file leaves it, played by the program: cut after every one of its bytes, and with a
// format version this program does not read. Each is refused with a message naming the file and
// ends with status 1; none plays on as if it were whole. A cut inside the recording's last update
// (among its close-down's results) passes every check of the file and is found as the close-down
// asks for what is missing.

#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShippedDemoListing = KOVRA_MAIN_SOURCE_DIR "/tests/demos/campaign_forest.demo";
// The format version's place in a demo file, after its signature.
constexpr std::size_t kFormatVersionAt = 4;
// Runs at once: most end at the start, a cut in the last update replays the whole play.
constexpr std::size_t kRunsAtOnce = 2;

struct DamagedDemo {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct DamagedReplay {
    testing::ProgramRun run;
    std::string demo;  // the file's path
};

// Plays the demo from a fresh user folder of its own, at most to the recording's end.
DamagedReplay replay_damaged(const DamagedDemo& damaged, const std::string& length)
{
    const testing::GameFolder game;
    const fs::path demo = game.path() / "damaged.dmo";
    std::ofstream(demo, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.bytes.data()), static_cast<std::streamsize>(damaged.bytes.size()));
    return {game.run("--headless --play '" + demo.string() + "' --frames " + length), demo.string()};
}

TEST(DamagedDemoRun, TheShippedDemoCutAtAnyByteOrOfAnotherFormatVersionIsRefused)
{
    const std::string listing = testing::file_bytes(kShippedDemoListing);
    ASSERT_FALSE(listing.empty()) << kShippedDemoListing;
    const std::vector<std::uint8_t> whole = testing::demo_from_listing(listing);
    const std::size_t length_line = listing.find("\nlength ");
    ASSERT_NE(length_line, std::string::npos) << listing;
    const std::string length = listing.substr(length_line + 8, listing.find('\n', length_line + 1) - length_line - 8);

    std::vector<DamagedDemo> damaged;
    for (const std::uint32_t version : {0u, 3u, 0x102u}) {
        std::vector<std::uint8_t> bytes = whole;
        for (std::size_t i = 0; i < 4; ++i)
            bytes[kFormatVersionAt + i] = static_cast<std::uint8_t>(version >> (8 * i));
        damaged.push_back({"format version " + std::to_string(version), bytes});
    }
    for (std::size_t size = 0; size < whole.size(); ++size)
        damaged.push_back({"cut to " + std::to_string(size) + " of " + std::to_string(whole.size()) + " bytes",
                           std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))});

    std::size_t found_at_the_close_down = 0;
    for (std::size_t first = 0; first < damaged.size(); first += kRunsAtOnce) {
        std::vector<std::future<DamagedReplay>> runs;
        for (std::size_t i = first; i < std::min(first + kRunsAtOnce, damaged.size()); ++i)
            runs.push_back(std::async(std::launch::async, replay_damaged, std::cref(damaged[i]), std::cref(length)));
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const DamagedDemo& demo = damaged[first + i];
            SCOPED_TRACE(demo.name);
            const DamagedReplay replay = runs[i].get();
            const std::string& output = replay.run.output;
            EXPECT_EQ(replay.run.exit_code, 1) << output;
            EXPECT_NE(output.find(replay.demo), std::string::npos) << output;
            const bool refused_at_start = output.find("Invalid demo file.") != std::string::npos;
            const bool cut_short = output.find("is damaged, or was recorded by another program: its records end at update " +
                                               length) != std::string::npos &&
                                   output.find("the file is cut short") != std::string::npos;
            EXPECT_TRUE(refused_at_start || cut_short) << output;
            if (demo.name.starts_with("format version"))
                EXPECT_NE(output.find("its format version"), std::string::npos) << output;
            found_at_the_close_down += cut_short ? 1 : 0;
        }
    }
    // The close-down's results fill more than a byte, so some cuts fall among them.
    EXPECT_GT(found_at_the_close_down, 0u);
}

}  // namespace
}  // namespace kovra::game
