/*
 * Checks how an output file gets its name and place: counters in base 36, rotation of the former
 * file to ".prev", numbered names when the plain one cannot be opened, and the folders tried in
 * turn. The tests go from the small helpers up to find_suitable_folder and
 * open_in_suitable_folder. In them mode 0x12 writes and 0x1 reads, and only writing may rename
 * files or try other names.
 */
#include "base/files/suitable_folder.h"

#include "base/log/file.h"
#include "base/process_paths.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedEnvironment;
using platform::testing::TempDir;

TEST(AppendCounter, Base36PaddedToSixDigits)
{
    // Digits run from 0 to 9 and then a to z, so 35 is "z" and 36 is "10", or "000010" when
    // padded.
    const struct {
        std::uint32_t counter;  // as its 32 bits
        bool pad;
        const char* text;
    } cases[] = {
        {0, true, "game_000000"},        {1, true, "game_000001"},   {10, true, "game_00000a"},
        {35, true, "game_00000z"},       {36, true, "game_000010"},  {36, false, "game_10"},
        {2147483647, true, "game_zik0zj"},
        {2176782335, true, "game_zzzzzz"},  // 36^6 - 1: the widest that fits (a negative counter)
        {4294967295, true, "game_1z141z"},  // -1 is "1z141z3": only the first six digits
        {0, false, "game_0"},
    };
    for (const auto& c : cases) {
        std::string text = "game_";
        // Values above 2147483647 become negative in this cast; the expected texts show that their
        // 32 bits are read as an unsigned number, without a sign.
        kovra::append_counter(text, static_cast<std::int32_t>(c.counter), c.pad);
        EXPECT_EQ(text, c.text) << c.counter;
    }
}

TEST(OpenRotating, KeepsThePreviousFileAsPrev)
{
    const TempDir dir;
    dir.write("game.log", "old run");
    dir.write("game.prev.log", "older run");
    kovra::File file;
    ASSERT_TRUE(kovra::open_rotating(file, dir.path().string(), "game", ".log", 0x12));
    ASSERT_EQ(file.write("new", 3), 3u);
    file.close();
    EXPECT_EQ(TempDir::read(dir / "game.log"), "new");
    // Only one former file is kept: "older run" has been replaced.
    EXPECT_EQ(TempDir::read(dir / "game.prev.log"), "old run");
}

TEST(OpenRotating, ReadingLeavesFilesAlone)
{
    const TempDir dir;
    dir.write("game.log", "content");
    kovra::File file;
    // The folder may end in a slash or not; the other tests leave it out.
    ASSERT_TRUE(kovra::open_rotating(file, dir.path().string() + "/", "game", ".log", 0x1));
    EXPECT_FALSE(fs::exists(dir / "game.prev.log"));
    kovra::File missing;
    // When reading, a missing file is simply a failure: no numbered name is tried or created.
    EXPECT_FALSE(kovra::open_rotating(missing, dir.path().string(), "none", ".log", 0x1));
    EXPECT_FALSE(fs::exists(dir / "none_000000.log"));
}

TEST(OpenRotating, FallsBackToNumberedNames)
{
    // Folders in the way of the names, which no mode can open; "game.prev.log" is a folder
    // with something in it, so the rotation cannot move "game.log" out of the way either.
    const TempDir dir;
    fs::create_directories(dir / "game.log");
    dir.write("game.prev.log/x", "");
    fs::create_directories(dir / "game_000000.log");
    kovra::File file;
    ASSERT_TRUE(kovra::open_rotating(file, dir.path().string(), "game", ".log", 0x12));
    // Number 0 is taken by a folder, so the next one is used. Checking for a regular file tells it
    // from the folders put in the way.
    EXPECT_TRUE(fs::is_regular_file(dir / "game_000001.log"));
}

TEST(CreateUniqueFile, GivesUpAfterAHundredAndOneTries)
{
    const TempDir dir;
    // Blocks the numbers 0 to 100, which are exactly the 101 names tried when counting starts at
    // 0.
    for (int k = 0; k <= 100; ++k) {
        std::string name = "u_";
        kovra::append_counter(name, k, true);
        fs::create_directories(dir / (name + ".tmp"));
    }
    kovra::File file;
    EXPECT_FALSE(kovra::create_unique_file(file, dir.path().string(), "u_", "", 0, true, ".tmp", 0x12));
    // From 1 the last try is 101 ("2t" in base 36), the first free name.
    EXPECT_TRUE(kovra::create_unique_file(file, dir.path().string(), "u_", "", 1, true, ".tmp", 0x12));
    // 101 = 2 * 36 + 29, and digit 29 is "t".
    EXPECT_TRUE(fs::is_regular_file(dir / "u_00002t.tmp"));
}

struct Candidate {
    std::string folder, name, extension;
    bool operator==(const Candidate&) const = default;
};

// Records each place that the search offers and refuses it, so that the search runs to its end and
// returns false. The parts are copied into strings because the views need not outlive the call.
std::vector<Candidate> candidates(std::string_view path, std::uint32_t mode)
{
    std::vector<Candidate> tried;
    kovra::File file;
    const bool found = kovra::find_suitable_folder(
        file, path, mode, [&](kovra::AbstractFile&, std::string_view folder, std::string_view name, std::string_view extension, std::uint32_t) {
            tried.push_back({std::string(folder), std::string(name), std::string(extension)});
            return false;
        });
    EXPECT_FALSE(found);
    return tried;
}

TEST(FindSuitableFolder, OffersFoldersInOrder)
{
    const TempDir home;
    // The data folder does not exist yet, and the temporary folder is pinned, so that the whole
    // list of candidates is known in advance.
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", (home / "share").string());
    const ScopedEnvironment tmp("TMPDIR", "/tmp");
    const std::string program = kovra::module_file_path();
    // Keeps the final slash, which the program's folder is expected to have when it is offered.
    const std::string program_folder = program.substr(0, program.rfind('/') + 1);
    const std::string app_folder = (home / "share/game").string();

    // The order is the path's own folder, the program's, the user's data folder, the temporary one
    // and at last the current one. The path is split into folder, name and extension, and the
    // folder "logs" is used for the first offer only.
    EXPECT_EQ(candidates("logs\\game.log", 0x12), (std::vector<Candidate>{{"logs", "game", ".log"},
                                                                         {program_folder, "game", ".log"},
                                                                         {app_folder, "game", ".log"},
                                                                         {"/tmp/", "game", ".log"},
                                                                         {"./", "game", ".log"}}));
    // No file was opened, so the search itself created this folder before offering it.
    EXPECT_TRUE(fs::is_directory(app_folder));
    // The folder exists now; a second run must still be offered it.
    EXPECT_EQ(candidates("game.log", 0x12).at(1), (Candidate{app_folder, "game", ".log"}));
    // Reading stops after the path's own folder, or after the program's folder.
    EXPECT_EQ(candidates("logs/game.log", 0x1), (std::vector<Candidate>{{"logs", "game", ".log"}}));
    // A path without a folder has no first candidate of its own, so the list begins with the
    // program's folder.
    EXPECT_EQ(candidates("game.log", 0x1), (std::vector<Candidate>{{program_folder, "game", ".log"}}));
}

TEST(FindSuitableFolder, OpenFileIsRefusedAndRotatingOpenWorks)
{
    const TempDir dir;
    const std::string path = (dir / "out.log").string();
    kovra::File file;
    ASSERT_TRUE(kovra::open_in_suitable_folder(file, path, 0x12));
    EXPECT_TRUE(fs::exists(dir / "out.log"));
    // The file object is still open from the call above, so a second open is refused even though
    // the path is fine.
    EXPECT_FALSE(kovra::open_in_suitable_folder(file, path, 0x12));
}

}  // namespace
