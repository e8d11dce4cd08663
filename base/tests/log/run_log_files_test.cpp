#include "base/log/log.h"
#include "base/log/run_log_files.h"

#include "base/tests/fresh_process.h"
#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kovra {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;
using testing::compare_text;
using testing::expect_in_fresh_process;

// Each file of a slot moves one number up; the oldest is dropped; gaps stay gaps.
TEST(RunLogFiles, RotationKeepsTheLastRunsLogs)
{
    const TempDir dir;
    for (const char* name : {"game.log", "game.1.log", "game.2.log", "game.4.log", "game.9.log", "other.log"})
        dir.write(name, name);
    rotate_log_files(dir.path().string() + "/", "game");

    const struct {
        const char* name;
        const char* holds;  // null: no such file
    } expected[] = {
        {"game.log", nullptr},          {"game.1.log", "game.log"},   {"game.2.log", "game.1.log"},
        {"game.3.log", "game.2.log"},   {"game.4.log", nullptr},      {"game.5.log", "game.4.log"},
        {"game.9.log", nullptr},        {"game.10.log", nullptr},     {"other.log", "other.log"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        if (e.holds)
            EXPECT_EQ(TempDir::read(dir / e.name), e.holds);
        else
            EXPECT_FALSE(fs::exists(dir / e.name));
    }
}

// A run beside another one in the same log folder takes the next slot: the first run's log is
// neither moved nor truncated, and the second has a log of its own.
TEST(RunLogFiles, ARunBesideAnotherTakesTheNextSlot)
{
    expect_in_fresh_process([](const TempDir& folder) {
        const std::string logs = (folder / "state/base_tests/").string();
        platform::NamedMutex other_run;
        if (other_run.create_in(logs, "base_tests") != platform::NamedMutex::Result::created)
            return std::string("the other run's slot could not be taken");
        folder.write("state/base_tests/base_tests.log", "the other run's line\n");
        folder.write("state/base_tests/profile.log", "the other run's profile\n");
        folder.write("state/base_tests/base_tests-2.log", "an older run of slot 2\n");

        error_log << "this run" << std::endl;
        return compare_text("log", logs + "base_tests-2.log", run_log_files().log) +
               compare_text("profile", logs + "profile-2.log", run_log_files().profile) +
               compare_text("own", "[] error: this run\n", TempDir::read(logs + "base_tests-2.log")) +
               compare_text("rotated", "an older run of slot 2\n", TempDir::read(logs + "base_tests-2.1.log")) +
               compare_text("other", "the other run's line\n", TempDir::read(logs + "base_tests.log")) +
               compare_text("other profile", "the other run's profile\n", TempDir::read(logs + "profile.log")) +
               (fs::exists(logs + "base_tests.1.log") ? "the other run's log was moved\n" : "");
    });
}

// A log folder that cannot be made is said on the error output; the run goes on, its records
// dropped.
TEST(RunLogFiles, AFolderThatCannotBeMadeIsSaidAndTheRunGoesOn)
{
    expect_in_fresh_process([](const TempDir& folder) {
        folder.write("state", "a file where the folder should be");
        const fs::path said = folder / "stderr.txt";
        std::fflush(stderr);
        if (!std::freopen(said.c_str(), "w", stderr))
            return std::string("cannot catch the error output");
        error_log << "nowhere to go" << std::endl;
        error_log << "still running" << std::endl;
        std::fflush(stderr);
        const std::string text = TempDir::read(said);
        const std::string expected = "base_tests: no log is kept: the log folder \"" +
                                     (folder / "state/base_tests/").string() + "\" cannot be made or locked: ";
        return std::string(run_log_files().log.empty() ? "" : "a log was chosen\n") +
               (text.rfind(expected, 0) == 0 ? "" : "said: " + text + "\n") +
               (text.find('\n') + 1 == text.size() ? "" : "not said once: " + text + "\n");
    });
}

}  // namespace
}  // namespace kovra
