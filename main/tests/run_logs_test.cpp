// The program's logs lie in the user's log folder, one of each per run: runs at once keep whole
// logs of their own, a new run moves the older logs one number up, and a start refused by the
// user folder's lock leaves the running one's log as it is.

#include "main/tests/game_folder.h"
#include "framework/app/tulo_app_base.h"
#include "platform/named_mutex.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::GameFolder;
using kovra::game::testing::ProgramRun;
using platform::testing::TempDir;

// Runs the program of the game folder on its data with the environment (shell assignments after
// `env -u KOVRA_DATA_HOME`, so that the test's own user folder does not leak in); the runs of one
// call go at once, each waited for at the end.
std::vector<ProgramRun> run_at_once(const GameFolder& game, const std::vector<std::string>& environments,
                                    const std::string& arguments)
{
    std::vector<FILE*> pipes;
    for (const std::string& environment : environments) {
        const std::string command = "cd '" + game.path().string() + "' && env -u KOVRA_DATA_HOME " + environment +
                                    " SDL_AUDIODRIVER=dummy '" + game.program().string() + "' --data '" +
                                    game.data().string() + "' " + arguments + " 2>&1";
        pipes.push_back(popen(command.c_str(), "r"));
    }
    std::vector<ProgramRun> runs(pipes.size());
    for (std::size_t i = 0; i < pipes.size(); ++i) {
        if (!pipes[i])
            continue;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipes[i]))
            runs[i].output += buffer;
        const int status = pclose(pipes[i]);
        runs[i].exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return runs;
}

// Every file below the folder whose name starts with the prefix and ends with ".log".
std::vector<fs::path> logs_below(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with(prefix) && name.ends_with(".log"))
            found.push_back(entry.path());
    }
    return found;
}

// What a whole log of one run looks like: its first line the shell's first, every line a record
// or a record's indented continuation, the last one ended.
std::string broken_lines(const std::string& log)
{
    std::string broken;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("[") && !line.starts_with(" "))
            broken += line + "\n";
    if (!log.starts_with("[CorvelWrapper.PathManager] Postfix: Kovratown4/Kovra/Kovra\n"))
        broken += "(the first line is not the run's first)\n";
    if (!log.ends_with("\n"))
        broken += "(the last line is cut)\n";
    return broken;
}

// Two players' runs at once, each with its own user folder, whether their logs share the user's
// log folder (the same state home) or not: each keeps one whole log of its own, from its first
// line to its last, and one profile.
TEST(Program, TwoRunsKeepWholeLogsOfTheirOwn)
{
    const GameFolder game;
    const struct {
        const char* what;
        bool shared_state;  // XDG folders with one state home; else a KOVRA_DATA_HOME each
    } cases[] = {{"one state home", true}, {"a user folder each", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir root;
        std::vector<std::string> environments;
        std::vector<std::string> user_folders;  // as the program names them in its log
        std::vector<fs::path> log_folders;       // where each run's log must lie
        for (const char* player : {"ann", "bob"}) {
            const fs::path home = root / player;
            fs::create_directories(home);
            if (c.shared_state) {
                environments.push_back("HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() +
                                       "' XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_STATE_HOME='" +
                                       (root / "state").string() + "'");
                user_folders.push_back((home / "data").string() + "/");
                log_folders.push_back(root / "state/kovra");
            } else {
                environments.push_back("HOME='" + (root / "nobody").string() + "' KOVRA_DATA_HOME='" + home.string() + "'");
                user_folders.push_back(home.string() + "/");
                log_folders.push_back(home / "state/kovra");
            }
        }
        const std::vector<ProgramRun> runs = run_at_once(game, environments, "--headless --frames 600");

        const std::vector<fs::path> logs = logs_below(root.path(), "kovra");
        EXPECT_EQ(logs.size(), 2u);
        EXPECT_EQ(logs_below(root.path(), "profile").size(), 2u);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(user_folders[i]);
            EXPECT_EQ(runs[i].exit_code, 0) << runs[i].output;
            EXPECT_NE(runs[i].output.find("headless run of 600 steps ended"), std::string::npos) << runs[i].output;
            const std::string other = user_folders[1 - i];
            int own = 0;
            for (const fs::path& log_file : logs) {
                const std::string log = TempDir::read(log_file);
                if (log.find("System's user path: " + user_folders[i] + "\n") == std::string::npos)
                    continue;
                ++own;
                EXPECT_EQ(log_file.parent_path(), log_folders[i]);
                EXPECT_EQ(broken_lines(log), "") << log_file;
                EXPECT_EQ(log.find(other), std::string::npos) << "the other run's lines in " << log_file;
                // The close-down's last save is the run's last line.
                const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
                EXPECT_EQ(last, "[kovra.io] '" + user_folders[i] + "Kovratown4/Kovra/Kovra/config/config_user.cfg.xml.tmp' "
                                "file opened.\n") << log_file;
            }
            EXPECT_EQ(own, 1) << "logs of this run";
        }
    }
}

// Each start moves the older logs of the folder one number up and drops the oldest; a start the
// user folder's lock refuses while another run holds it leaves that run's log where it is.
TEST(Program, RotationKeepsTheLastRunsLogs)
{
    const GameFolder game;
    const fs::path logs = game.log_path().parent_path();
    fs::create_directories(logs);
    std::ofstream(logs / "kovra.log") << "run 0\n";
    std::ofstream(logs / "profile.log") << "profile 0\n";
    for (int n = 1; n <= 9; ++n)
        std::ofstream(logs / ("kovra." + std::to_string(n) + ".log")) << "run " << -n << "\n";

    const ProgramRun first = game.run("--headless --frames 20");
    ASSERT_EQ(first.exit_code, 0) << first.output;
    const std::string first_log = game.log();
    EXPECT_TRUE(first_log.starts_with("[CorvelWrapper.PathManager] Postfix: ")) << first_log;
    const std::map<std::string, std::string> moved = {
        {"kovra.1.log", "run 0\n"}, {"kovra.2.log", "run -1\n"}, {"kovra.9.log", "run -8\n"}, {"profile.1.log", "profile 0\n"}};
    for (const auto& [name, holds] : moved)
        EXPECT_EQ(TempDir::read(logs / name), holds) << name;
    EXPECT_FALSE(fs::exists(logs / "kovra.10.log"));
    EXPECT_TRUE(TempDir::read(logs / "profile.log").starts_with("Time lost on profile: "));

    const ProgramRun second = game.run("--headless --frames 20");
    ASSERT_EQ(second.exit_code, 0) << second.output;
    EXPECT_EQ(TempDir::read(logs / "kovra.1.log"), first_log);
    EXPECT_EQ(TempDir::read(logs / "kovra.2.log"), "run 0\n");

    // As if a run held the user folder and its log slot: the refused start moves nothing.
    platform::NamedMutex instance;
    ASSERT_EQ(instance.create_in((game.home() / "Kovratown4/Kovra").string(), Tulo::InstanceMutexName("Kovra")),
              platform::NamedMutex::Result::created);
    platform::NamedMutex slot;
    ASSERT_EQ(slot.create_in(logs.string(), "kovra"), platform::NamedMutex::Result::created);
    const std::string running_log = game.log();
    const ProgramRun refused = game.run("--headless --frames 20");
    EXPECT_EQ(refused.exit_code, Tulo::kExitRunningTwice) << refused.output;
    EXPECT_EQ(game.log(), running_log);
    EXPECT_EQ(TempDir::read(logs / "kovra.1.log"), first_log);
    EXPECT_TRUE(logs_below(logs, "kovra-").empty()) << "the refused start made a log";
}

}  // namespace
