// The tests' own main: a user data folder per test, and a sanitizer report made in a child
// process failing the test that started it, seen through the probes of test_main_probe.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProbeRun {
    int status = -1;
    std::string output;
};

ProbeRun run_probes(const std::string& filter)
{
    ProbeRun run;
    const std::string command = std::string("'") + KOVRA_TEST_MAIN_PROBE + "' --gtest_filter='" + filter + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(TestMain, EveryTestHasAUserFolderOfItsOwn)
{
    const ProbeRun run = run_probes("TestMainProbe.FirstUserFolder:TestMainProbe.SecondUserFolder");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 2 tests"), std::string::npos) << run.output;
}

TEST(TestMain, ASanitizerReportInAChildFailsItsTest)
{
    const ProbeRun run = run_probes("TestMainProbe.ReportInAChild");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("a child process of this test made sanitizer reports:\nSUMMARY: probe: a report in a child"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] TestMainProbe.ReportInAChild"), std::string::npos) << run.output;
}

}  // namespace
