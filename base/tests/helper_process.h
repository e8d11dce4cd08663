#pragma once
// Runs the test helper program in a folder of its own, which is its user folder too (its logs
// go to "state/base_test_helper/" below it), and collects what it leaves behind.

#include "platform/testing/temp_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kovra::testing {

struct HelperRun {
    int wait_status = 0;
    std::string log;  // its standard error and any log file it wrote
};

inline HelperRun run_helper(const char* mode, const platform::testing::TempDir& folder)
{
    const std::string folder_text = folder.path().string();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder_text.c_str()) != 0 || setenv("KOVRA_DATA_HOME", folder_text.c_str(), 1) != 0)
            _exit(126);
        const int out = open("output.txt", O_CREAT | O_WRONLY | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        execl(KOVRA_BASE_TEST_HELPER, "base_test_helper", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    HelperRun run;
    waitpid(child, &run.wait_status, 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.path().filename() == "output.txt" || entry.path().extension() == ".log")
            run.log += platform::testing::TempDir::read(entry.path());
    return run;
}

// A process ended by a signal, or exiting with a status other than 0.
inline bool failed(int wait_status)
{
    return WIFSIGNALED(wait_status) || (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 0);
}

}  // namespace kovra::testing
