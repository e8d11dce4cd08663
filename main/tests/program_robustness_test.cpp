// The program where it must neither hang nor lose the player's data: damaged fonts and demos end
// the run with a message naming the file, a headless replay ends, a kill during play keeps the
// level's save (a new player's too), a damaged level save is kept aside and told, a save of
// another level or a newer program is refused and one of this level resumes it, an unreadable
// statistics file or level save is not written over, a save that fails (a full disk, a read-only
// folder, no rights) is told and the run goes on, a second run on one user folder is refused,
// boxes nobody can answer are answered at once, and a typed name keeps only what the profiles'
// code page holds. Each run has a time limit of its own: a run that does not end by then is
// killed and fails the test. The failing file systems are made by a library preloaded into the
// program (file_fault_preload.cpp), which needs no root.
// The name box's reference picture is regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_tests --gtest_filter='ProgramRobustness.*'

#include "gui/testing/reference_image.h"
#include "main/tests/demo_listing.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "core/player/player_file.h"
#include "core/player/profiles.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedEnvironment;
using platform::testing::TempDir;

// The user's folder of the product below the data home (company, product, publisher's folder).
constexpr const char* kRobustUserFolder = "Kovratown4/Kovra/Kovra";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kRobustSanitized = true;
#elif defined(__has_feature)
constexpr bool kRobustSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kRobustSanitized = false;
#endif
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitized = true;
#elif defined(__has_feature)
constexpr bool kThreadSanitized = __has_feature(thread_sanitizer);
#else
constexpr bool kThreadSanitized = false;
#endif
// Long enough for a run of a few thousand steps on a busy machine, ten times that under the
// thread sanitizer (as slow again as that); a hang ends far sooner.
constexpr int kRunSeconds = kThreadSanitized ? 2400 : 240;

struct RobustRun {
    bool ended = false;  // by itself, within its time
    int exit_code = -1;
    std::string output;  // stdout and stderr
};

// Starts the program with its output going to the file. It runs as a link in the folder, beside
// the data named by "--data" or else a link there to the build's: its settings beside the
// program and its log in the data's parent are the test's own.
pid_t start_robust_run(const fs::path& folder, const std::vector<std::string>& arguments, const fs::path& output)
{
    const fs::path program = folder / fs::path(KOVRA_PROGRAM).filename();
    std::error_code error;
    if (!fs::exists(program)) {
        fs::create_hard_link(KOVRA_PROGRAM, program, error);
        if (error)
            fs::copy_file(KOVRA_PROGRAM, program);
    }
    std::vector<std::string> words{program.string()};
    if (std::find(arguments.begin(), arguments.end(), "--data") == arguments.end()) {
        if (!fs::exists(folder / "data"))
            fs::create_directory_symlink(KOVRA_BUILD_DATA_DIR, folder / "data");
        words.insert(words.end(), {"--data", (folder / "data").string()});
    }
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

enum class RobustWait { condition_met, ended, timed_out };

// Waits until the condition holds or the program ends (its status then in *status), at most the
// given time.
template <class Condition>
RobustWait wait_robust_run(pid_t pid, int seconds, Condition condition, int* status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return RobustWait::condition_met;
        if (waitpid(pid, status, WNOHANG) == pid)
            return RobustWait::ended;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return RobustWait::timed_out;
}

// Waits for the program to end by itself; one still running after the time is killed.
RobustRun finish_robust_run(pid_t pid, const fs::path& output, int seconds)
{
    RobustRun run;
    if (pid > 0) {
        int status = 0;
        run.ended = wait_robust_run(pid, seconds, [] { return false; }, &status) == RobustWait::ended;
        if (!run.ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        run.exit_code = run.ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.output = kovra::game::testing::file_bytes(output);
    return run;
}

RobustRun run_robust(const std::vector<std::string>& arguments, const TempDir& dir, int seconds = kRunSeconds)
{
    const fs::path output = dir / "output.txt";
    return finish_robust_run(start_robust_run(dir.path(), arguments, output), output, seconds);
}

// The shipped data, copied for a test that changes it (the game runs in the copy's parent).
fs::path private_data(const TempDir& dir)
{
    const fs::path data = dir / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    return data;
}

// The program's log of a run, wherever below the folders it was written.
std::string robust_run_log(const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().filename() == "kovra.log")
                return kovra::game::testing::file_bytes(it->path());
    }
    return {};
}

TEST(ProgramRobustness, ADamagedFontDescriptorEndsTheRunWithAMessageNamingIt)
{
    const TempDir home;
    const TempDir copy;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path data = private_data(copy);
    std::ofstream(data / "fonts/main.txt", std::ios::trunc) << "Define Oops (\n";
    const RobustRun run = run_robust({"--headless", "--frames", "600", "--data", data.string()}, copy);
    ASSERT_TRUE(run.ended) << "the run did not end: " << run.output;
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("Font Descriptor Error in data/fonts/main.txt"), std::string::npos) << run.output;
}

TEST(ProgramRobustness, AHeadlessRecordingReplaysToItsEndAndDamagedDemosAreRefused)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path demo = work / "rec.dmo";
    const RobustRun recorded =
        run_robust({"--headless", "--record", demo.string(), "--level", "forest", "--frames", "300"}, work);
    ASSERT_TRUE(recorded.ended) << recorded.output;
    ASSERT_EQ(recorded.exit_code, 0) << recorded.output;
    ASSERT_TRUE(fs::exists(demo));
    EXPECT_FALSE(fs::exists(work / "rec.dmo.tmp"));

    // Where the recording ended, or at --frames when that comes first, the replay ends.
    for (const unsigned frames : {400u, 250u, 0u}) {
        SCOPED_TRACE(frames);
        std::vector<std::string> arguments{"--headless", "--play", demo.string()};
        if (frames > 0)
            arguments.insert(arguments.end(), {"--frames", std::to_string(frames)});
        const RobustRun replay = run_robust(arguments, work);
        ASSERT_TRUE(replay.ended) << "the replay did not end: " << replay.output;
        EXPECT_EQ(replay.exit_code, 0) << replay.output;
        const std::string steps = frames == 250 ? "250" : "300";
        EXPECT_NE(replay.output.find("headless run of " + steps + " steps ended"), std::string::npos) << replay.output;
    }

    const std::string bytes = kovra::game::testing::file_bytes(demo);
    // Bytes in the middle of the record stream turned over, as a bad copy leaves them.
    std::string flipped = bytes;
    for (std::size_t i = flipped.size() / 2; i < flipped.size() / 2 + 8; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    // A whole stream out of step: a key where the display mode was recorded.
    std::string listing = kovra::game::testing::demo_listing(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const std::size_t mode = listing.find(" display_mode ");
    ASSERT_NE(mode, std::string::npos) << listing;
    listing.replace(mode, listing.find('\n', mode) - mode, " key_down 32");
    const std::vector<std::uint8_t> out_of_step = kovra::game::testing::demo_from_listing(listing);
    const std::string invalid = "Invalid demo file.";
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t size;  // above the bytes: a sparse file of this size
        std::string said;
    } damaged[] = {
        {"cut in its header", bytes.substr(0, 10), 0, invalid},
        {"not a demo", "this is no demo file", 0, invalid},
        {"a gigabyte", bytes.substr(0, 64), std::uint64_t{1} << 30, invalid},
        {"cut in half", bytes.substr(0, bytes.size() / 2), 0, invalid},
        {"flipped record bytes", flipped, 0, invalid},
        {"a record of another kind than the one asked for", std::string(out_of_step.begin(), out_of_step.end()), 0,
         "is damaged, or was recorded by another program"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const fs::path bad = work / "bad.dmo";
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.bytes;
        if (c.size > 0)
            fs::resize_file(bad, c.size);
        const RobustRun replay = run_robust({"--headless", "--play", bad.string()}, work);
        ASSERT_TRUE(replay.ended) << replay.output;
        EXPECT_EQ(replay.exit_code, 1) << replay.output;
        EXPECT_NE(replay.output.find(c.said), std::string::npos) << replay.output;
        EXPECT_NE(replay.output.find(bad.string()), std::string::npos) << replay.output;
        EXPECT_EQ(replay.output.find("steps ended"), std::string::npos) << replay.output;
    }

    // What stands where the demo should be is said as what it is.
    fs::create_directory(work / "folder.dmo");
    ASSERT_EQ(mkfifo((work / "pipe.dmo").c_str(), 0600), 0);
    for (const auto& [name, what] : {std::pair{"folder.dmo", "a folder"}, std::pair{"pipe.dmo", "a named pipe"}}) {
        SCOPED_TRACE(name);
        const RobustRun replay = run_robust({"--headless", "--play", (work / name).string()}, work);
        ASSERT_TRUE(replay.ended) << replay.output;
        EXPECT_EQ(replay.exit_code, 1) << replay.output;
        EXPECT_NE(replay.output.find("Demo file cannot be read: " + (work / name).string() + ": " + what +
                                     " stands there, not a file"),
                  std::string::npos)
            << replay.output;
    }
}

TEST(ProgramRobustness, AKillDuringPlayKeepsTheLevelSave)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    // A copy of the data of its own: the runs' log is written beside it.
    const std::string data = private_data(work).string();
    const fs::path user = home.path() / kRobustUserFolder;
    const auto level_saves = [&] {
        std::vector<fs::path> found;
        std::error_code error;
        for (fs::recursive_directory_iterator it(user / "saves", error), end; !error && it != end; it.increment(error))
            if (it->path().filename().string().starts_with("level_"))
                found.push_back(it->path());
        return found;
    };

    // Leaving the level (here: the end of the run) saves it.
    const RobustRun first = run_robust({"--headless", "--data", data, "--level", "forest", "--frames", "900"}, work);
    ASSERT_TRUE(first.ended) << first.output;
    ASSERT_EQ(first.exit_code, 0) << first.output;
    std::vector<fs::path> saves = level_saves();
    ASSERT_EQ(saves.size(), 1u) << first.output;
    const fs::path save = saves.front();
    const std::string saved = kovra::game::testing::file_bytes(save);
    ASSERT_FALSE(saved.empty());

    // Killed at moments through the level's start and its play (each picture is a step reached):
    // the save read at the start is still there, whole.
    for (const int step : {300, 700, 1500}) {
        SCOPED_TRACE(step);
        const fs::path mark = work / ("step" + std::to_string(step) + ".png");
        const fs::path output = work / "killed.txt";
        const pid_t pid = start_robust_run(work.path(),
                                           {"--headless", "--data", data, "--level", "forest", "--frames", "100000",
                                            "--shot-at", std::to_string(step), mark.string()},
                                           output);
        ASSERT_GT(pid, 0);
        int status = 0;
        const RobustWait reached = wait_robust_run(pid, kRunSeconds, [&] { return fs::exists(mark); }, &status);
        if (reached != RobustWait::ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_EQ(reached, RobustWait::condition_met) << kovra::game::testing::file_bytes(output);
        EXPECT_EQ(level_saves(), saves);
        EXPECT_TRUE(kovra::game::testing::file_bytes(save) == saved) << "the save changed";
    }

    // The next run goes on from the save (paused, as a resumed level starts) and saves it again
    // when it leaves the level.
    const RobustRun resumed = run_robust({"--headless", "--data", data, "--level", "forest", "--frames", "900"}, work);
    ASSERT_TRUE(resumed.ended) << resumed.output;
    EXPECT_EQ(resumed.exit_code, 0) << resumed.output;
    EXPECT_NE(robust_run_log({work.path(), home.path()}).find("level \"forest\" resumed from its save"),
              std::string::npos);
    EXPECT_EQ(level_saves(), saves);
    EXPECT_TRUE(kovra::game::testing::file_bytes(save) == saved) << "the paused level was saved otherwise";
    std::error_code error;
    for (fs::recursive_directory_iterator it(user, error), end; !error && it != end; it.increment(error))
        EXPECT_FALSE(it->path().extension() == ".tmp" || it->path().extension() == ".bad") << it->path();
}

// The player folders below the autosave folder.
std::vector<fs::path> player_folders(const fs::path& autosave)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(autosave, error), end; !error && it != end; it.increment(error))
        if (it->is_directory())
            found.push_back(it->path());
    return found;
}

// The saved game of the forest in one of the player folders; empty when there is none.
fs::path forest_save(const fs::path& autosave)
{
    for (const fs::path& player : player_folders(autosave))
        if (fs::is_regular_file(player / "level_forest"))
            return player / "level_forest";
    return {};
}

// A user folder and a copy of the data of one case's own, and the run that leaves the forest in
// the middle (at its end), which saves the level.
struct ForestCase {
    TempDir home;
    TempDir work;
    ScopedEnvironment data_home{"KOVRA_DATA_HOME", home.path().string()};
    std::string data = private_data(work).string();
    fs::path autosave = home.path() / kRobustUserFolder / "saves/autosave";
    std::vector<std::string> forest{"--headless", "--data", data, "--level", "forest", "--frames", "900"};
};

TEST(ProgramRobustness, AKillInANewPlayersFirstRunKeepsTheLevelSaveForTheNextRun)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const std::string data = private_data(work).string();
    const fs::path autosave = home.path() / kRobustUserFolder / "saves/autosave";

    // The new player closes the lesson, finds the apple and goes to the map, which saves the
    // running level; the run is killed as soon as the save is there.
    const fs::path script = work / "to_the_map.script";
    std::ofstream(script) << "wait 12000\nclick 358 657\nwait 1000\nclick 358 657\nwait 2000\nclick 348 440\n"
                             "wait 2000\nclick 75 677\nwait 600000\n";
    const fs::path output = work / "killed.txt";
    const pid_t pid = start_robust_run(work.path(),
                                       {"--headless", "--data", data, "--level", "forest", "--mode", "0", "--frames",
                                        "100000", "--script", script.string()},
                                       output);
    ASSERT_GT(pid, 0);
    int status = 0;
    const RobustWait reached = wait_robust_run(pid, kRunSeconds, [&] { return !forest_save(autosave).empty(); }, &status);
    if (reached != RobustWait::ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_EQ(reached, RobustWait::condition_met) << kovra::game::testing::file_bytes(output);
    const fs::path save = forest_save(autosave);

    // The next run is the same player's: it goes on from that save, in the same folder.
    const RobustRun resumed =
        run_robust({"--headless", "--data", data, "--level", "forest", "--mode", "0", "--frames", "900"}, work);
    ASSERT_TRUE(resumed.ended) << resumed.output;
    EXPECT_EQ(resumed.exit_code, 0) << resumed.output;
    const std::string log = robust_run_log({work.path(), home.path()});
    EXPECT_NE(log.find("level \"forest\" resumed from its save"), std::string::npos) << log;
    EXPECT_EQ(kovra::game::testing::log_troubles(log), std::vector<std::string>{});
    EXPECT_EQ(player_folders(autosave), std::vector<fs::path>{save.parent_path()});
    EXPECT_TRUE(fs::is_regular_file(save));
}

TEST(ProgramRobustness, ADamagedLevelSaveIsKeptAsideToldAndTheLevelStartsAnew)
{
    // Objects of a class the program does not know are passed over by their lengths: the stream
    // reads on, but the level would come back without them.
    const std::string static_obj = "class kovra::game::logic::StaticObj";
    const struct {
        const char* name;
        std::string (*damage)(const std::string& save, const std::string& static_obj);
    } cases[] = {
        {"cut short", [](const std::string& save, const std::string&) { return save.substr(0, save.size() / 2); }},
        {"objects of no known class",
         [](const std::string& save, const std::string& static_obj) {
             std::string damaged = save;
             const std::size_t at = damaged.find(static_obj);
             if (at != std::string::npos)
                 damaged[at + static_obj.size() - 1] = 'X';
             return damaged;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ForestCase f;
        const TempDir& home = f.home;
        const TempDir& work = f.work;
        const fs::path& autosave = f.autosave;
        const std::vector<std::string>& forest = f.forest;

        const RobustRun first = run_robust(forest, work);  // leaving the level at the end saves it
        ASSERT_TRUE(first.ended) << first.output;
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const fs::path save = forest_save(autosave);
        ASSERT_FALSE(save.empty()) << first.output;
        const std::string saved = kovra::game::testing::file_bytes(save);
        ASSERT_NE(saved.find(static_obj), std::string::npos);
        const std::string damaged = c.damage(saved, static_obj);
        ASSERT_NE(damaged, saved);
        std::ofstream(save, std::ios::binary | std::ios::trunc) << damaged;

        const RobustRun second = run_robust(forest, work);
        ASSERT_TRUE(second.ended) << second.output;
        EXPECT_EQ(second.exit_code, 0) << second.output;
        const std::size_t box = second.output.find("Error: Some saved data could not be read.");
        ASSERT_NE(box, std::string::npos) << second.output;
        EXPECT_NE(second.output.find(save.string(), box), std::string::npos) << second.output;
        EXPECT_EQ(kovra::game::testing::file_bytes(kovra::game::core::damaged_file_name(save.string())), damaged);
        const std::string log = robust_run_log({work.path(), home.path()});
        EXPECT_EQ(log.find("resumed from its save"), std::string::npos) << log;
        // The lines that tell of the save name it (the reader's failure, where the file was kept).
        const std::string named = save.parent_path().filename().string() + "/level_forest";
        EXPECT_EQ(kovra::game::testing::log_troubles(log, {named, "error: class kovra::io::Failure"}),
                  std::vector<std::string>{});
        // The level started anew and was saved whole when the run left it.
        EXPECT_NE(kovra::game::testing::file_bytes(save).find(static_obj), std::string::npos);
    }
}

// A damaged save kept aside may be huge (a sparse gigabyte here): a level started anew leaves it
// out of its restart snapshot, where a copy would be a dense gigabyte written at every start.
TEST(ProgramRobustness, ADamagedSaveKeptAsideStaysOutOfTheRestartSnapshot)
{
    const ForestCase f;
    const RobustRun first = run_robust(f.forest, f.work);
    ASSERT_TRUE(first.ended) << first.output;
    ASSERT_EQ(first.exit_code, 0) << first.output;
    const fs::path save = forest_save(f.autosave);
    ASSERT_FALSE(save.empty()) << first.output;
    const fs::path kept = kovra::game::core::damaged_file_name(save.string());
    fs::rename(save, kept);
    fs::resize_file(kept, std::uintmax_t{1} << 30);

    const RobustRun second = run_robust(f.forest, f.work);
    ASSERT_TRUE(second.ended) << second.output;
    EXPECT_EQ(second.exit_code, 0) << second.output;
    std::vector<fs::path> snapshots;
    for (const fs::directory_entry& entry : fs::directory_iterator(save.parent_path()))
        if (entry.is_directory() && entry.path().filename().string().starts_with("restart_for_"))
            snapshots.push_back(entry.path());
    ASSERT_EQ(snapshots.size(), 1u) << "the level started anew writes its snapshot";
    for (const fs::directory_entry& entry : fs::directory_iterator(snapshots.front()))
        EXPECT_NE(entry.path().extension(), ".bad") << entry.path();
    struct stat kept_stat{};
    ASSERT_EQ(stat(kept.c_str(), &kept_stat), 0);
    EXPECT_EQ(kept_stat.st_size, off_t{1} << 30);
    EXPECT_LT(kept_stat.st_blocks * 512, off_t{1} << 20) << "the kept copy was written out";
}

TEST(ProgramRobustness, StatisticsThatCannotBeReadAreNotWrittenOver)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path stats = home.path() / kRobustUserFolder / "saves/stats.dat";
    fs::create_directories(stats.parent_path());
    ASSERT_EQ(mkfifo(stats.c_str(), 0600), 0);
    const RobustRun run = run_robust({"--headless", "--frames", "600"}, work);
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(fs::status(stats).type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(stats.string() + ".tmp"));
    // The run's statistics are lost: the player is told, and the run ends failed.
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("Cannot save \"" + stats.string() + "\": the file there could not be read"), std::string::npos)
        << run.output;
}

TEST(ProgramRobustness, SavedDataThatCannotBeReadIsToldThroughTheApplication)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path profiles = home.path() / kRobustUserFolder / "saves/profiles.dat";
    fs::create_directories(profiles.parent_path());
    std::ofstream(profiles, std::ios::binary) << "kovra::io::Str";  // cut in its header
    const RobustRun run = run_robust({"--headless", "--frames", "600"}, work);
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const std::size_t box = run.output.find("Error: Some saved data could not be read.");
    ASSERT_NE(box, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(answered OK: nobody answers a box in this run)", box), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(kovra::game::core::damaged_file_name(profiles.string())));
}

TEST(ProgramRobustness, ATypedNameKeepsWhatTheCodePageHoldsAndSaysWhatItRefused)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path script = work / "name.script";
    // The name box of the first run takes the typing; Enter makes the player.
    std::ofstream(script) << "wait 7000\ntype Пётр李Ærø\nwait 20000\nkey 13\nwait 1000\n";
    // The picture is taken after the typing, long before Enter.
    const fs::path shot = work / "name.png";
    const RobustRun run = run_robust({"--headless", "--frames", "1500", "--script", script.string(), "--shot-at", "250",
                                      shot.string()},
                                     work);
    ASSERT_TRUE(run.ended) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    kovra::game::core::Profiles profiles;
    profiles.load((home.path() / kRobustUserFolder / "saves/profiles.dat").string());
    ASSERT_EQ(profiles.count(), 1u) << run.output;
    EXPECT_EQ(profiles.at(0)->name(), platform::utf8_to_ansi("Пётрr"));
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference",
                                     "program_name_refused.png", kovra::game::testing::png_picture(shot));
}

// The files below the user's folder, with their bytes (a named pipe or a folder as its kind).
std::map<fs::path, std::string> user_files(const fs::path& user)
{
    std::map<fs::path, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(user, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = fs::symlink_status(it->path());
        files[it->path()] = fs::is_regular_file(status) ? kovra::game::testing::file_bytes(it->path())
                                                        : "kind " + std::to_string(static_cast<int>(status.type()));
    }
    return files;
}

// The environment of a run on a failing file system (file_fault_preload.cpp).
struct FaultyFileSystem {
    FaultyFileSystem(const fs::path& path, const std::string& fault)
        : preload("LD_PRELOAD", KOVRA_FILE_FAULT_LIBRARY), where("KOVRA_FAULT_PATH", path.string()),
          what("KOVRA_FAULT", fault)
    {
    }
    ScopedEnvironment preload;
    ScopedEnvironment where;
    ScopedEnvironment what;
};

TEST(ProgramRobustness, ASaveThatFailsIsToldTheRunGoesOnAndWhatWasOnDiskStays)
{
    if (kRobustSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const struct {
        const char* fault;
        const char* reason;  // as the system says it
    } cases[] = {
        {"ENOSPC", "No space left on device"},  // a full disk
        {"EROFS", "Read-only file system"},     // a read-only folder
        {"EACCES", "Permission denied"},        // a folder without write rights
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const TempDir home;
        const TempDir work;
        const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path user = home.path() / kRobustUserFolder;
        const std::vector<std::string> forest{"--headless", "--level", "forest", "--frames", "900"};
        const RobustRun first = run_robust(forest, work);  // a player, the level's save, the statistics
        ASSERT_TRUE(first.ended) << first.output;
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const std::map<fs::path, std::string> before = user_files(user);
        ASSERT_FALSE(forest_save(user / "saves/autosave").empty()) << first.output;

        RobustRun failing;
        {
            const FaultyFileSystem faulty(user, c.fault);
            failing = run_robust(forest, work);
        }
        ASSERT_TRUE(failing.ended) << failing.output;
        EXPECT_EQ(failing.exit_code, 1) << failing.output;
        EXPECT_NE(failing.output.find("headless run of 900 steps ended"), std::string::npos) << failing.output;
        const std::size_t box = failing.output.find("Error: Your progress could not be saved.");
        ASSERT_NE(box, std::string::npos) << failing.output;
        EXPECT_NE(failing.output.find("Cannot save \"" + user.string() + "/saves/", box), std::string::npos)
            << failing.output;
        EXPECT_NE(failing.output.find(std::string("\": ") + c.reason, box), std::string::npos) << failing.output;
        EXPECT_TRUE(user_files(user) == before) << "what was on disk changed";
    }
}

// The player's painting on the menu's board and their settings are saved as their files are: a
// save that fails is told in the game's box, naming the file and why, the run ends failed, and
// what was on disk stays. Ann paints and closes the game (close_game.script) once on a sound
// disk, then again with only the painting's folder, or only the settings' folder, failing.
TEST(ProgramRobustness, APaintingOrSettingsSaveThatFailsIsToldAndWhatWasOnDiskStays)
{
    if (kRobustSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const struct {
        const char* folder;  // below the user folder: where the saves fail
        const char* file;    // the file there that could not be saved
        const char* fault;
        const char* reason;
    } cases[] = {
        {"Painter", "Painter/Ann/image.png", "ENOSPC", "No space left on device"},
        {"Painter", "Painter/Ann/image.png", "EACCES", "Permission denied"},
        {"config", "config/config_user.cfg.xml", "ENOSPC", "No space left on device"},
        {"config", "config/config_user.cfg.xml", "EROFS", "Read-only file system"},
    };
    const std::vector<std::string> close_game{"--headless", "--frames", "3000", "--script",
                                              std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.fault);
        const TempDir home;
        const TempDir work;
        const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path user = home.path() / kRobustUserFolder;
        const RobustRun first = run_robust(close_game, work);
        ASSERT_TRUE(first.ended) << first.output;
        ASSERT_EQ(first.exit_code, 0) << first.output;
        ASSERT_TRUE(fs::is_regular_file(user / c.file)) << first.output;
        const std::map<fs::path, std::string> before = user_files(user / c.folder);

        RobustRun failing;
        {
            const FaultyFileSystem faulty(user / c.folder, c.fault);
            failing = run_robust(close_game, work);
        }
        ASSERT_TRUE(failing.ended) << failing.output;
        EXPECT_EQ(failing.exit_code, 1) << failing.output;
        const std::string told = "Error: Your progress could not be saved.\nCannot save \"" +
                                 (user / c.file).string() + "\": " + c.reason;
        EXPECT_NE(failing.output.find(told), std::string::npos) << failing.output;
        EXPECT_TRUE(user_files(user / c.folder) == before) << "what was on disk changed";
    }
}

TEST(ProgramRobustness, AnUnreadableLevelSaveIsNeitherWrittenOverNorRemoved)
{
    const struct {
        const char* name;
        const char* fault;  // preloaded for the save, or null
    } cases[] = {
        {"a named pipe", nullptr},
        {"a file without read rights", "EACCES_READ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault && kRobustSanitized)
            continue;  // a sanitizer's run-time must come first: no library is preloaded before it
        const TempDir home;
        const TempDir work;
        const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path autosave = home.path() / kRobustUserFolder / "saves/autosave";
        const std::vector<std::string> forest{"--headless", "--level", "forest", "--frames", "900"};
        const RobustRun first = run_robust(forest, work);
        ASSERT_TRUE(first.ended) << first.output;
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const fs::path save = forest_save(autosave);
        ASSERT_FALSE(save.empty()) << first.output;
        if (!c.fault) {
            fs::remove(save);
            ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);
        }
        const std::map<fs::path, std::string> before = user_files(save.parent_path());

        RobustRun second;
        {
            std::optional<FaultyFileSystem> faulty;
            if (c.fault)
                faulty.emplace(save, c.fault);
            second = run_robust(forest, work);
        }
        ASSERT_TRUE(second.ended) << second.output;
        const std::size_t told = second.output.find("Error: Some saved data could not be read.");
        ASSERT_NE(told, std::string::npos) << second.output;
        EXPECT_NE(second.output.find(save.string(), told), std::string::npos) << second.output;
        // The level was played anew; leaving it could not save it over what stands there.
        EXPECT_NE(second.output.find("Cannot save \"" + save.string() + "\": the file there could not be read"),
                  std::string::npos)
            << second.output;
        EXPECT_EQ(second.exit_code, 1) << second.output;
        const std::map<fs::path, std::string> after = user_files(save.parent_path());
        EXPECT_EQ(after.at(save), before.at(save)) << "the unreadable save changed";
        EXPECT_FALSE(fs::exists(save.string() + ".bad"));
    }
}

// A level save as the play desktop writes it: after the stream's header, the blot flag, the
// level files (a version byte, then the name, the folder and the id, each a length and its
// bytes), then the game's record, which opens with its version byte.
struct LevelSaveFields {
    std::size_t flags = 17;        // the stream header's flags word
    std::size_t files_version = 22;
    std::size_t name = 0;          // each at its length word
    std::size_t folder = 0;
    std::size_t id = 0;
    std::size_t game_version = 0;
};

std::uint32_t save_word(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

LevelSaveFields level_save_fields(const std::string& bytes)
{
    LevelSaveFields f;
    f.name = 23;
    f.folder = f.name + 4 + save_word(bytes, f.name);
    f.id = f.folder + 4 + save_word(bytes, f.folder);
    f.game_version = f.id + 4 + save_word(bytes, f.id);
    return f;
}

// Puts a text in place of the length-prefixed text at `at`.
std::string with_text(const std::string& bytes, std::size_t at, const std::string& text)
{
    std::string length(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        length[i] = static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    return bytes.substr(0, at) + length + text + bytes.substr(at + 4 + save_word(bytes, at));
}

TEST(ProgramRobustness, ALevelSaveOfAnotherLevelOrANewerProgramIsRefusedAndOneOfThisLevelResumesIt)
{
    const struct {
        const char* name;
        std::string (*edit)(const std::string& save);
        bool resumed;
        const char* said;  // in the box, where another level is refused: both levels
    } cases[] = {
        // What the reader reads and passes over, as the formats say: the level still is the one left.
        {"the level files' version byte",
         [](const std::string& save) {
             std::string edited = save;
             edited[level_save_fields(save).files_version] = 7;
             return edited;
         },
         true, ""},
        {"a stream flag of no meaning",
         [](const std::string& save) {
             std::string edited = save;
             edited[level_save_fields(save).flags] |= 0x10;
             return edited;
         },
         true, ""},
        // What would play another level, or read a newer record as this program's.
        {"the id of another level",
         [](const std::string& save) { return with_text(save, level_save_fields(save).id, "fore"); }, false,
         "it holds the level \"forest\" (id \"fore\", data/logic/levels/forest), not \"forest\" (id \"forest\", "
         "data/logic/levels/forest)"},
        {"another name",
         [](const std::string& save) { return with_text(save, level_save_fields(save).name, "forest, longer"); },
         false, "it holds the level \"forest, longer\" (id \"forest\", data/logic/levels/forest), not \"forest\" "},
        {"a newer game record",
         [](const std::string& save) {
             std::string edited = save;
             ++edited[level_save_fields(save).game_version];
             return edited;
         },
         false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ForestCase f;
        const TempDir& home = f.home;
        const TempDir& work = f.work;
        const fs::path& autosave = f.autosave;
        const std::vector<std::string>& forest = f.forest;
        const RobustRun first = run_robust(forest, work);
        ASSERT_TRUE(first.ended) << first.output;
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const fs::path save = forest_save(autosave);
        ASSERT_FALSE(save.empty()) << first.output;
        const std::string saved = kovra::game::testing::file_bytes(save);
        const LevelSaveFields fields = level_save_fields(saved);
        ASSERT_EQ(saved.substr(fields.id + 4, 6), "forest");
        ASSERT_EQ(saved[fields.game_version], 2);
        const std::string edited = c.edit(saved);
        std::ofstream(save, std::ios::binary | std::ios::trunc) << edited;

        const RobustRun second = run_robust(forest, work);
        ASSERT_TRUE(second.ended) << second.output;
        EXPECT_EQ(second.exit_code, 0) << second.output;
        const std::string log = robust_run_log({work.path(), home.path()});
        const bool resumed = log.find("level \"forest\" resumed from its save") != std::string::npos;
        EXPECT_EQ(resumed, c.resumed) << log;
        if (c.resumed) {
            // Resumed paused, the level the player left is saved again as it was.
            EXPECT_TRUE(kovra::game::testing::file_bytes(save) == saved) << "the resumed level was saved otherwise";
        } else {
            EXPECT_NE(second.output.find("Error: Some saved data could not be read."), std::string::npos) << second.output;
            EXPECT_NE(second.output.find(c.said), std::string::npos) << second.output;
            EXPECT_EQ(kovra::game::testing::file_bytes(kovra::game::core::damaged_file_name(save.string())), edited);
        }
        // Whichever way, the level played and saved again is the forest of this program.
        const std::string resaved = kovra::game::testing::file_bytes(save);
        ASSERT_FALSE(resaved.empty());
        const LevelSaveFields now = level_save_fields(resaved);
        EXPECT_EQ(resaved.substr(now.id, 10), std::string("\x06\0\0\0forest", 10));
        EXPECT_EQ(resaved.substr(now.name, 10), saved.substr(fields.name, 10));
        EXPECT_EQ(resaved[now.game_version], 2);
    }
}

// One run per user folder, however the second start names it (a link, "./", "..", the XDG data
// home, a path relative to where it starts) and whatever its runtime folder (none, another, a
// missing one, one nobody can write): the
// second says why, ends with 3 and writes nothing; the first, held still meanwhile, goes on and
// keeps its new player.
TEST(ProgramRobustness, ASecondRunOnOneUserFolderIsRefusedAndTheFirstKeepsItsPlayer)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    fs::create_directory_symlink(home.path(), work / "linked_home");
    fs::create_directories(work / "other_runtime");
    const fs::path running = work / "running.png";
    const fs::path output = work / "first.txt";
    const pid_t first = start_robust_run(work.path(),
                                         {"--headless", "--level", "forest", "--frames", "1500", "--shot-at", "100",
                                          running.string()},
                                         output);
    ASSERT_GT(first, 0);
    int status = 0;
    const RobustWait reached = wait_robust_run(first, kRunSeconds, [&] { return fs::exists(running); }, &status);
    ASSERT_EQ(reached, RobustWait::condition_met) << kovra::game::testing::file_bytes(output);
    // Stopped, the first still holds its lock, and nothing it writes can hide what the others do.
    kill(first, SIGSTOP);
    struct Resume {
        pid_t pid;
        ~Resume() { kill(pid, SIGCONT); }
    } const resume{first};
    const std::map<fs::path, std::string> before = user_files(home.path());
    const std::string log_before = robust_run_log({home.path()});

    const fs::path script = work / "wait.script";
    std::ofstream(script) << "wait 1000\n";
    const std::string spelled = home.path().string();
    const std::string linked = (work / "linked_home").string();
    const std::vector<std::string> headless{"--headless", "--frames", "300"};
    const struct {
        std::string kovra_home;  // KOVRA_DATA_HOME; empty: none, the XDG data home instead
        std::string xdg_home;
        std::string runtime;  // XDG_RUNTIME_DIR; empty: none
        std::vector<std::string> arguments;
        fs::path started_in;  // where the second start is made; empty: the test's folder
    } cases[] = {
        {spelled, "", "", headless, {}},
        {spelled, "", (work / "other_runtime").string(), {"--headless", "--frames", "300", "--script", script.string()}, {}},
        {linked, "", "/proc", headless, {}},  // a runtime folder nobody can write
        {spelled + "/./", "", "", headless, {}},
        {spelled + "/../" + home.path().filename().string(), "", (work / "missing_runtime").string(), headless, {}},
        {"", linked + "/", (work / "other_runtime").string(), headless, {}},
        // The program moves to its data folder's parent: from there the same words name another folder.
        {home.path().filename().string(), "", "", headless, home.path().parent_path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kovra_home + " | " + c.xdg_home + " | runtime " + c.runtime + " | in " + c.started_in.string());
        struct StartedIn {
            fs::path before = fs::current_path();
            explicit StartedIn(const fs::path& folder)
            {
                if (!folder.empty())
                    fs::current_path(folder);
            }
            ~StartedIn() { fs::current_path(before); }
        } const started_in(c.started_in);
        const auto set_or_none = [](const std::string& value) { return value.empty() ? nullptr : value.c_str(); };
        const ScopedEnvironment kovra_home("KOVRA_DATA_HOME", set_or_none(c.kovra_home));
        const ScopedEnvironment xdg_home("XDG_DATA_HOME", set_or_none(c.xdg_home));
        const ScopedEnvironment config_home("KOVRA_CONFIG_HOME", (home / "config").string());
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", set_or_none(c.runtime));
        const RobustRun refused = run_robust(c.arguments, work);
        EXPECT_TRUE(refused.ended) << refused.output;
        EXPECT_EQ(refused.exit_code, 3) << refused.output;
        EXPECT_NE(refused.output.find("kovra: another Kovra is running with the data folder"), std::string::npos)
            << refused.output;
        EXPECT_EQ(refused.output.find("steps ended"), std::string::npos) << refused.output;
        EXPECT_TRUE(user_files(home.path()) == before) << "the refused run wrote in the user folder";
        EXPECT_EQ(robust_run_log({home.path()}), log_before) << "the refused run wrote the log";
    }

    kill(first, SIGCONT);
    const RobustRun ended = finish_robust_run(first, output, kRunSeconds);
    ASSERT_TRUE(ended.ended) << ended.output;
    EXPECT_EQ(ended.exit_code, 0) << ended.output;
    kovra::game::core::Profiles profiles;
    profiles.load((home.path() / kRobustUserFolder / "saves/profiles.dat").string());
    ASSERT_EQ(profiles.count(), 1u);
    EXPECT_EQ(profiles.at(0)->name(), "Player");
}

// A user folder whose lock cannot be made (a read-only disk, no rights), there already or not:
// the start ends at once with a message naming the folder and why, exit 1, and writes nothing.
TEST(ProgramRobustness, AUserFolderThatCannotBeLockedEndsTheStart)
{
    if (kRobustSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const struct {
        bool folder_there;
        const char* fault;
        const char* reason;
    } cases[] = {
        {true, "EROFS", "Read-only file system"},
        {false, "EACCES", "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const TempDir home;
        const TempDir work;
        const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path folder = home / "Kovratown4/Kovra";
        if (c.folder_there)
            fs::create_directories(folder);
        const std::map<fs::path, std::string> before = user_files(home.path());
        RobustRun run;
        {
            const FaultyFileSystem faulty(c.folder_there ? folder : home / "Kovratown4", c.fault);
            run = run_robust({"--headless", "--frames", "300"}, work);
        }
        ASSERT_TRUE(run.ended) << run.output;
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find("kovra: the data folder \"" + folder.string() +
                                  "/\" cannot be locked against a second run: " + c.reason),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("steps ended"), std::string::npos) << run.output;
        EXPECT_TRUE(user_files(home.path()) == before) << "the start wrote in the user folder";
    }
}

// The player's settings file (sound levels, screen mode, cursor) that cannot be written, on a full
// disk, a read-only folder, or with a folder or a named pipe in its place: told once in the game's
// box, naming the file and why, the run ends failed, and the program does not try again on every
// frame: the start-up's batch and the close-down's, no more.
TEST(ProgramRobustness, ASettingsFileThatCannotBeWrittenIsToldOnceAndNotRetriedEveryFrame)
{
    if (kRobustSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const struct {
        const char* what;
        const char* fault;  // through the preloaded library on the settings' folder, or null
        std::function<void(const fs::path&)> make;  // what stands in place of the file
        const char* reason;
    } cases[] = {
        {"full disk", "ENOSPC", nullptr, "No space left on device"},
        {"read-only folder", "EROFS", nullptr, "Read-only file system"},
        {"folder", nullptr, [](const fs::path& file) { fs::create_directories(file / "inside"); },
         "the settings file cannot be read: a folder stands there, not a file, so it is not written over"},
        {"named pipe", nullptr, [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "the settings file cannot be read: a named pipe stands there, not a file, so it is not written over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir home;
        const TempDir work;
        const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path folder = home / "config/Kovratown4/Kovra";
        const fs::path settings = folder / "settings.reg";
        fs::create_directories(folder);
        if (c.make)
            c.make(settings);
        const fs::path writes = work / "writes.txt";
        RobustRun run;
        {
            const ScopedEnvironment preload("LD_PRELOAD", KOVRA_FILE_FAULT_LIBRARY);
            const ScopedEnvironment where("KOVRA_FAULT_PATH", c.fault ? folder.string().c_str() : nullptr);
            const ScopedEnvironment fault("KOVRA_FAULT", c.fault);
            const ScopedEnvironment log("KOVRA_WRITE_LOG", writes.string());
            run = run_robust({"--headless", "--frames", "600"}, work);
        }
        ASSERT_TRUE(run.ended) << run.output;
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find("headless run of 600 steps ended"), std::string::npos) << run.output;
        const std::string told = "Error: Your progress could not be saved.\nCannot save \"" + settings.string() +
                                 "\": " + c.reason;
        const std::size_t at = run.output.find(told);
        EXPECT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(told, at + 1), std::string::npos) << "told twice:\n" << run.output;
        std::istringstream lines(kovra::game::testing::file_bytes(writes));
        int attempts = 0;
        for (std::string line; std::getline(lines, line);)
            attempts += line.starts_with(settings.string());
        EXPECT_GE(attempts, c.fault ? 1 : 0);  // a file that is never written over is not even tried
        EXPECT_LE(attempts, c.fault ? 2 : 0) << kovra::game::testing::file_bytes(writes);
        if (c.make) {
            EXPECT_FALSE(fs::is_regular_file(settings));
        }
    }
}

// The program's folder is only read: nothing is written beside it. The user's own configuration
// in the settings folder is read over the program's; one changed byte there that leaves a number
// unreadable ends the start naming the file and the key; the file is kept aside, and the next start
// plays with the defaults.
TEST(ProgramRobustness, AConfigurationValueThatDoesNotConvertIsNamedAndTheFileKeptAside)
{
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const std::vector<std::string> start{"--headless", "--frames", "300"};
    const fs::path config = home / "config/Kovratown4/Kovra/config.cfg.xml";
    fs::create_directories(config.parent_path());
    std::ofstream(config) << "<config><loading_screen loading_tick=\"12\"/></config>";
    const RobustRun first = run_robust(start, work);
    ASSERT_TRUE(first.ended) << first.output;
    ASSERT_EQ(first.exit_code, 0) << first.output;
    EXPECT_FALSE(fs::exists(work / "config")) << "written beside the program";
    std::string text = kovra::game::testing::file_bytes(config);
    text[text.find("\"12\"") + 2] = 'O';
    std::ofstream(config, std::ios::binary | std::ios::trunc) << text;

    const RobustRun damaged = run_robust(start, work);
    ASSERT_TRUE(damaged.ended) << damaged.output;
    EXPECT_EQ(damaged.exit_code, 1) << damaged.output;
    EXPECT_NE(damaged.output.find("kovra: the configuration file \"" + config.string() +
                                  "\" holds a value that does not convert at \"loading_screen/@loading_tick\": "
                                  "Cannot convert value to UInt; it is kept as \"" + config.string() +
                                  ".bad\" and the next start has the defaults"),
              std::string::npos)
        << damaged.output;
    EXPECT_EQ(kovra::game::testing::file_bytes(config.string() + ".bad"), text);

    const RobustRun next = run_robust(start, work);
    ASSERT_TRUE(next.ended) << next.output;
    EXPECT_EQ(next.exit_code, 0) << next.output;
    EXPECT_NE(next.output.find("headless run of 300 steps ended"), std::string::npos) << next.output;
}

TEST(ProgramRobustness, TheSettingsFileIsWrittenOncePerBatchOfChanges)
{
    if (kRobustSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const TempDir home;
    const TempDir work;
    const ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path renames = work / "renames.txt";
    RobustRun run;
    {
        const ScopedEnvironment preload("LD_PRELOAD", KOVRA_FILE_FAULT_LIBRARY);
        const ScopedEnvironment log("KOVRA_RENAME_LOG", renames.string());
        run = run_robust({"--headless", "--frames", "600"}, work);  // a first start, to the main menu
    }
    ASSERT_TRUE(run.ended) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // Each rewrite is a temporary file renamed over the old one: the start-up's settings (the
    // display's test, the values read, the run marked as in progress) come in one, the close-down's
    // in another.
    std::istringstream lines(kovra::game::testing::file_bytes(renames));
    int rewrites = 0;
    for (std::string line; std::getline(lines, line);)
        rewrites += line.ends_with("/settings.reg");
    EXPECT_GE(rewrites, 1);
    EXPECT_LE(rewrites, 2) << kovra::game::testing::file_bytes(renames);
    const fs::path settings = home.path() / "config/Kovratown4/Kovra/settings.reg";
    EXPECT_NE(kovra::game::testing::file_bytes(settings).find("InProgress=dword:00000000"), std::string::npos);
}

}  // namespace
