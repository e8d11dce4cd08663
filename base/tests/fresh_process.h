#pragma once
// Runs a check in a fresh process (gtest's threadsafe death-test style re-runs the test
// binary) whose current folder and user folder (KOVRA_DATA_HOME) are a new temporary folder:
// the default log (in the user's log folder below it, run_log_files.h), its settings file (in
// the current folder) and the settings registry start from nothing there, as at a program's
// start.

#include "base/log/run_log_files.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kovra::testing {

// The check returns "" when it holds, else what went wrong.
using FreshProcessCheck = std::function<std::string(const platform::testing::TempDir& folder)>;

[[noreturn]] inline void run_fresh_process_check(const FreshProcessCheck& check)
{
    std::string failure;
    {
        platform::testing::TempDir folder;
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        ::setenv("KOVRA_DATA_HOME", folder.path().c_str(), 1);
        failure = check(folder);
        std::filesystem::current_path(previous);
    }
    if (!failure.empty())
        std::fprintf(stderr, "%s\n", failure.c_str());
    std::fflush(stderr);
    _exit(failure.empty() ? 0 : 1);
}

inline void expect_in_fresh_process(const FreshProcessCheck& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_fresh_process_check(check), ::testing::ExitedWithCode(0), "");
}

// What the fresh process's default log holds so far.
inline std::string default_log_text()
{
    return platform::testing::TempDir::read(kovra::run_log_files().log);
}

// "expected" against "actual", for the checks' messages.
inline std::string compare_text(const std::string& what, const std::string& expected, const std::string& actual)
{
    return expected == actual ? std::string() : what + ":\n--- expected\n" + expected + "\n--- actual\n" + actual;
}

}  // namespace kovra::testing
