// What keeps a player file's data safe when the file is damaged or odd: every damaged copy is
// kept, a file that could be neither read nor kept aside is never written over, a file without
// read permission is reported and left alone, and only regular files are read.
#include "core/player/player_file.h"

#include "base/testing/log_capture.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/session/session_stats.h"
#include "core/results/game_score_result.h"
#include "core/tests/damage.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kovra::game::core {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

constexpr std::uint32_t kMagic = 7;

PlayerFileLoad read_magic(PlayerFile& file)
{
    return file.read([](io::IStream& in) {
        std::uint32_t value = 0;
        io::read_u32(in, value);
        if (value != kMagic)
            throw_damaged("not the magic number");
    });
}

bool write_magic(PlayerFile& file)
{
    return file.write([](io::OStream& out) { io::write_u32(out, kMagic); });
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t damaged_copies(const std::string& path)
{
    std::size_t count = 0;
    for (unsigned copy = 0; copy < kDamagedCopies; ++copy)
        count += fs::exists(fs::symlink_status(damaged_file_name(path, copy))) ? 1 : 0;
    return count;
}

class PlayerFileTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::string m_path = (m_dir / "saves" / "profiles.dat").string();
};

TEST_F(PlayerFileTest, EveryDamagedCopyIsKeptAndTheOldestStay)
{
    // An earlier ".bad" holds the player's good data: a newly damaged file must not replace it.
    testing::write_file(damaged_file_name(m_path), "good copy");
    PlayerFile file(m_path);
    const unsigned damages = kDamagedCopies + 2;
    for (unsigned n = 1; n <= damages; ++n) {
        SCOPED_TRACE(n);
        testing::write_file(m_path, "damaged " + std::to_string(n));
        EXPECT_EQ(read_magic(file), PlayerFileLoad::damaged);
        EXPECT_FALSE(fs::exists(m_path));
        const unsigned copy = std::min(n, kDamagedCopies - 1);
        EXPECT_TRUE(contains(file.problem(), "kept as \"" + damaged_file_name(m_path, copy) + "\""))
            << file.problem();
    }
    EXPECT_EQ(TempDir::read(damaged_file_name(m_path)), "good copy");
    for (unsigned copy = 1; copy + 1 < kDamagedCopies; ++copy)
        EXPECT_EQ(TempDir::read(damaged_file_name(m_path, copy)), "damaged " + std::to_string(copy));
    // With every name taken, the newest damaged file takes the last one.
    EXPECT_EQ(TempDir::read(damaged_file_name(m_path, kDamagedCopies - 1)), "damaged " + std::to_string(damages));
    EXPECT_EQ(damaged_file_name(m_path, 3), m_path + ".3.bad");

    // The path is free: the next save starts a new file.
    EXPECT_TRUE(write_magic(file));
    EXPECT_EQ(read_magic(file), PlayerFileLoad::loaded);
    EXPECT_EQ(file.problem(), "");
}

TEST_F(PlayerFileTest, AWriteCutShortLeavesTheOldFileAndItsLeftOverIsCleanedAtTheNextRead)
{
    PlayerFile file(m_path);
    ASSERT_TRUE(write_magic(file));
    const std::string saved = TempDir::read(m_path);
    // What a run killed in the middle of writing leaves: the old file whole, half a new one beside.
    const std::string temporary = m_path + ".tmp";
    testing::write_file(temporary, saved.substr(0, saved.size() / 2));
    for (const bool file_there : {true, false}) {
        SCOPED_TRACE(file_there ? "beside the file" : "alone");
        if (!file_there) {
            fs::remove(m_path);
            testing::write_file(temporary, "half");
        }
        PlayerFile again(m_path);
        EXPECT_EQ(read_magic(again), file_there ? PlayerFileLoad::loaded : PlayerFileLoad::missing);
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_EQ(damaged_copies(m_path), 0u);
    }
}

// One owner of a player file, driven through its own interface.
struct Owner {
    const char* name;
    std::function<bool(const std::string& path)> load;  // true when read whole
    std::function<std::string()> problem;
    std::function<bool()> save_something;
};

TEST_F(PlayerFileTest, AFileThatCouldNotBeKeptAsideIsNeverWrittenOver)
{
    std::unique_ptr<Profiles> profiles;
    std::unique_ptr<ResultsManager> results;
    std::unique_ptr<StatsFile> stats;
    SessionStats some_stats;
    some_stats.record.accumulate(1.0f);
    const Owner owners[] = {
        {"profiles",
         [&](const std::string& path) {
             profiles = std::make_unique<Profiles>();
             profiles->load(path);
             return profiles->load_problem().empty() && fs::exists(path);
         },
         [&] { return profiles->load_problem(); },
         [&] {
             profiles->add(std::make_shared<Profile>("Ann"));
             return profiles->save();
         }},
        {"results",
         [&](const std::string& path) {
             results = std::make_unique<ResultsManager>(path, 10);
             return results->load_problem().empty() && fs::exists(path);
         },
         [&] { return results->load_problem(); },
         [&] {
             results->add_game_result("table", ResultEntry("Ann", std::make_shared<GameScoreResult>(5)));
             return results->save();
         }},
        {"statistics",
         [&](const std::string& path) {
             stats = std::make_unique<StatsFile>(path);
             SessionStats read;
             return stats->load(read);
         },
         [&] { return stats->load_problem(); },
         [&] { return stats->save(some_stats); }},
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        const std::string path = (m_dir / owner.name / "file.dat").string();
        // Every name a damaged copy could take is in use, the last one by a folder.
        for (unsigned copy = 0; copy + 1 < kDamagedCopies; ++copy)
            testing::write_file(damaged_file_name(path, copy), "older copy");
        fs::create_directories(damaged_file_name(path, kDamagedCopies - 1) + "/inside");
        const std::string damaged = "damaged player data";
        testing::write_file(path, damaged);

        {
            const kovra::testing::LogCapture log;
            EXPECT_FALSE(owner.load(path));
            EXPECT_TRUE(contains(owner.problem(), "\"" + path + "\"")) << owner.problem();
            EXPECT_TRUE(contains(owner.problem(), "not written over")) << owner.problem();
            EXPECT_FALSE(owner.save_something());
            EXPECT_GE(log.count("Cannot save \"" + path + "\""), 1) << log.text();
        }
        EXPECT_EQ(TempDir::read(path), damaged);
        EXPECT_EQ(TempDir::read(damaged_file_name(path)), "older copy");

        // Once a name is free the file goes there, and saving works again.
        fs::remove_all(damaged_file_name(path, kDamagedCopies - 1));
        EXPECT_FALSE(owner.load(path));
        EXPECT_TRUE(contains(owner.problem(), "kept as")) << owner.problem();
        EXPECT_EQ(TempDir::read(damaged_file_name(path, kDamagedCopies - 1)), damaged);
        EXPECT_TRUE(owner.save_something());
        EXPECT_TRUE(owner.load(path));
    }
}

TEST_F(PlayerFileTest, OnlyRegularFilesAreReadAndNothingElseIsSetAsideOrReplaced)
{
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* said;
    } cases[] = {
        {"folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }, "a folder"},
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a named pipe"},
        {"device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (m_dir / c.name).string() + ".dat";
        c.make(path);
        PlayerFile file(path);
        EXPECT_EQ(read_magic(file), PlayerFileLoad::refused);  // at once: an open would block
        EXPECT_TRUE(contains(file.problem(), "\"" + path + "\"")) << file.problem();
        EXPECT_TRUE(contains(file.problem(), c.said)) << file.problem();
        EXPECT_EQ(damaged_copies(path), 0u);
        EXPECT_FALSE(write_magic(file));
        EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
        EXPECT_FALSE(fs::is_regular_file(path));
    }
}

// Runs the check in a child process that cannot read files of others: as root, the child
// drops to the unprivileged user first. The child's exit code is the check's answer.
void expect_in_unprivileged_child(const std::function<bool()>& check)
{
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                std::_Exit(2);
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerFileTest, AFileWithoutReadPermissionIsReportedAndLeftAlone)
{
    testing::write_file(m_path, "whatever the player had");
    fs::permissions(m_dir.path(), fs::perms::all);
    fs::permissions(m_dir / "saves", fs::perms::all);
    fs::permissions(m_path, fs::perms::none);
    expect_in_unprivileged_child([&] {
        PlayerFile file(m_path);
        const bool refused = read_magic(file) == PlayerFileLoad::refused;
        const bool said = contains(file.problem(), "\"" + m_path + "\"") &&
                          contains(file.problem(), "Permission denied");
        if (!refused || !said)
            std::fprintf(stderr, "read: %s\n", file.problem().c_str());
        return refused && said && damaged_copies(m_path) == 0 && !write_magic(file);
    });
    fs::permissions(m_path, fs::perms::owner_read);
    EXPECT_EQ(TempDir::read(m_path), "whatever the player had");
}

}  // namespace
}  // namespace kovra::game::core
