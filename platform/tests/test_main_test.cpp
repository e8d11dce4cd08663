// The tests' own main: a user data folder per test, and a sanitizer report made in a child
// process failing the test that started it, seen through the probes of test_main_probe.

#include "platform/testing/shell_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

platform::testing::ShellRun run_probes(const std::string& filter)
{
    return platform::testing::run_in_shell(std::string("'") + KOVRA_TEST_MAIN_PROBE + "' --gtest_filter='" + filter + "'");
}

TEST(TestMain, EveryTestHasAUserFolderOfItsOwn)
{
    const platform::testing::ShellRun run = run_probes("TestMainProbe.FirstUserFolder:TestMainProbe.SecondUserFolder");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 2 tests"), std::string::npos) << run.output;
}

TEST(TestMain, ASanitizerReportInAChildFailsItsTest)
{
    const platform::testing::ShellRun run = run_probes("TestMainProbe.ReportInAChild");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("a child process of this test made sanitizer reports:\nSUMMARY: probe: a report in a child"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] TestMainProbe.ReportInAChild"), std::string::npos) << run.output;
}

}  // namespace
