#pragma once
// Runs a command line in the shell for tests that start whole programs, and keeps what it
// printed and how it ended. Header-only, for the tests of every layer.

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace platform::testing {

struct ShellRun {
    int exit_code = -1;  // 128 + the signal's number when a signal ended it; -1 when it never ran
    std::string output;  // stdout and stderr
};

// The command's standard error is joined to its standard output.
inline ShellRun run_in_shell(const std::string& command)
{
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.exit_code = 128 + WTERMSIG(status);
    return run;
}

}  // namespace platform::testing
