#pragma once
// A game folder of one test's own, for runs of the program: the program beside its data (the
// build's data linked in, or a copy the test may change) and its user folder, where the game
// writes its logs too (below "state/kovra/"). Its settings beside the program are its own too.
// Nothing in it is shared with another test's run.

#include "platform/process_paths.h"
#include "platform/testing/shell_command.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kovra::game::testing {

using ProgramRun = platform::testing::ShellRun;

// The program and its run-time modules in the folder (a link where the file system allows one),
// so that the settings the program keeps beside itself are the folder's own; the program's path.
inline std::filesystem::path program_in(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path program = KOVRA_PROGRAM;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
        if (entry.path() != program && entry.path().extension() != ".so")
            continue;
        const fs::path copy = folder / entry.path().filename();
        if (fs::exists(copy))
            continue;
        std::error_code error;
        fs::create_hard_link(entry.path(), copy, error);
        if (error)
            fs::copy_file(entry.path(), copy);
    }
    return folder / program.filename();
}

// The log of the last run of the program with that user folder (KOVRA_DATA_HOME), when no other
// run used the folder beside it.
inline std::filesystem::path program_log_in(const std::filesystem::path& home)
{
    return home / "state/kovra/kovra.log";
}

class GameFolder {
public:
    enum class Data { linked, copied };

    explicit GameFolder(Data data = Data::linked)
    {
        namespace fs = std::filesystem;
        const fs::path build_data = KOVRA_BUILD_DATA_DIR;
        if (data == Data::copied)
            fs::copy(build_data, this->data(), fs::copy_options::recursive);
        else
            fs::create_directory_symlink(build_data, this->data());
        (void)program_in(path());
        fs::create_directories(home());
    }

    [[nodiscard]] const std::filesystem::path& path() const { return m_dir.path(); }
    [[nodiscard]] std::filesystem::path data() const { return path() / "data"; }
    [[nodiscard]] std::filesystem::path home() const { return path() / "home"; }
    // The player's files below the user folder (company, product, publisher's folder).
    [[nodiscard]] std::filesystem::path user_folder() const { return home() / "Kovratown4/Kovra/Kovra"; }
    [[nodiscard]] std::filesystem::path program() const { return path() / std::filesystem::path(KOVRA_PROGRAM).filename(); }
    [[nodiscard]] std::filesystem::path log_path() const { return program_log_in(home()); }
    [[nodiscard]] std::string log() const { return platform::testing::TempDir::read(log_path()); }

    // Runs the program on this folder's data and user folder with the arguments (shell words; a
    // later "--data" names another data folder) and waits for its end. The launcher (shell
    // words) starts the program when given.
    [[nodiscard]] ProgramRun run(const std::string& arguments, const std::string& launcher = "") const
    {
        return run_command(launcher, "--data '" + data().string() + "' " + arguments);
    }
    // Runs the program as a player starts it, from another folder and without "--data": it finds
    // the data beside itself.
    [[nodiscard]] ProgramRun run_as_installed(const std::string& arguments) const
    {
        return run_command("", arguments, "/");
    }

private:
    [[nodiscard]] ProgramRun run_command(const std::string& launcher, const std::string& arguments,
                                         const std::filesystem::path& started_in = {}) const
    {
        return platform::testing::run_in_shell("cd '" + (started_in.empty() ? path() : started_in).string() +
                                               "' && KOVRA_DATA_HOME='" + home().string() + "' SDL_AUDIODRIVER=dummy " +
                                               launcher + " '" + program().string() + "' " + arguments);
    }

    platform::testing::TempDir m_dir;
};

// A configuration name of the running test's own, for the game run inside the test program:
// its settings file lies beside the test program, which every test shares, and which two runs
// of one build's suite share too: the process's id keeps theirs apart.
inline std::string own_config_name(const std::string& prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return prefix + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(::getpid());
}
inline std::string test_config_name() { return own_config_name("config_"); }

// The settings files of a configuration name beside the test program, removed when this goes
// (the run writes them at its end).
class OwnConfigFiles {
public:
    explicit OwnConfigFiles(const std::string& name)
        : m_files{config_folder() / (name + ".cfg.xml"), config_folder() / (name + "_user.cfg.xml")}
    {
    }
    ~OwnConfigFiles()
    {
        std::error_code ignored;
        for (const std::filesystem::path& file : m_files)
            std::filesystem::remove(file, ignored);
    }
    OwnConfigFiles(const OwnConfigFiles&) = delete;
    OwnConfigFiles& operator=(const OwnConfigFiles&) = delete;
    [[nodiscard]] const std::filesystem::path& settings() const { return m_files[0]; }

private:
    static std::filesystem::path config_folder()
    {
        return std::filesystem::path(platform::executable_path()).parent_path() / "config";
    }

    std::filesystem::path m_files[2];
};

}  // namespace kovra::game::testing
