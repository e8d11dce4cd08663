// Probes of the tests' own main, run by platform_tests (test_main_test.cpp) as a program of
// their own: what they check shows in how this program ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" void __sanitizer_report_error_summary(const char* summary);

namespace {

namespace fs = std::filesystem;

// Each finds its user folder empty and leaves a file in it.
void expect_fresh_user_folder()
{
    const char* home = std::getenv("KOVRA_DATA_HOME");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(fs::is_directory(home));
    EXPECT_TRUE(fs::is_empty(home));
    std::ofstream(fs::path(home) / "left.txt") << "by the probe";
}

TEST(TestMainProbe, FirstUserFolder)
{
    expect_fresh_user_folder();
}

TEST(TestMainProbe, SecondUserFolder)
{
    expect_fresh_user_folder();
}

// The runtime's hook stands in for a report: the child itself exits as expected.
TEST(TestMainProbe, ReportInAChild)
{
    EXPECT_EXIT(
        {
            __sanitizer_report_error_summary("SUMMARY: probe: a report in a child");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
