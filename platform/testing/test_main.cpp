// The main of every unit-test binary: runs the tests in a fresh temporary folder, so that what
// the program writes into its current folder (its log above all) stays apart per process and
// never lands in the source or build tree. Each test gets a user data folder of its own
// (KOVRA_DATA_HOME) and the process a runtime folder for its lock files (XDG_RUNTIME_DIR).
// A sanitizer report made in a child process (a death test's) fails the test that started it:
// the child's death alone would let it pass.

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Names the file the children of this test process append their reports' summaries to.
constexpr const char* kChildReportsVariable = "KOVRA_TEST_CHILD_REPORTS";
// The process that runs the tests (a death test's "fast" child is a fork of it).
pid_t g_test_process = 0;

void write_all(int fd, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

class PerTestFolders final : public ::testing::EmptyTestEventListener {
public:
    explicit PerTestFolders(fs::path folder) : m_folder(std::move(folder)) {}

    void OnTestStart(const ::testing::TestInfo&) override
    {
        const fs::path home = m_folder / ("home-" + std::to_string(++m_tests));
        fs::create_directories(home);
        ::setenv("KOVRA_DATA_HOME", home.c_str(), 1);
        m_reports_before = reports().size();
    }

    // Runs before the result is printed, while the test is still the current one.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::string all = reports();
        if (all.size() > m_reports_before)
            ADD_FAILURE() << "a child process of this test made sanitizer reports:\n" << all.substr(m_reports_before);
        m_reports_before = all.size();
    }

private:
    static std::string reports()
    {
        const char* file = std::getenv(kChildReportsVariable);
        return file ? platform::testing::TempDir::read(file) : std::string();
    }

    fs::path m_folder;
    int m_tests = 0;
    std::size_t m_reports_before = 0;
};

}  // namespace

// Called by the sanitizers' runtime with the summary line of every report. Printed as the
// runtime would; in a child, also noted for the test process. Only plain system calls: the
// report may come from anywhere, a signal handler or an allocator included.
extern "C" void __sanitizer_report_error_summary(const char* summary)
{
    write_all(2, summary, std::strlen(summary));
    write_all(2, "\n", 1);
    const char* file = std::getenv(kChildReportsVariable);
    if (!file || ::getpid() == g_test_process)
        return;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    write_all(fd, summary, std::strlen(summary));
    write_all(fd, "\n", 1);
    ::close(fd);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A "threadsafe" death test's child runs this binary again for one test: it stays in the
    // folders of the test that started it.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        return RUN_ALL_TESTS();

    g_test_process = ::getpid();
    int result = 0;
    {
        const platform::testing::TempDir folder;
        fs::current_path(folder.path());
        const fs::path runtime = folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv(kChildReportsVariable, (folder / "child-sanitizer-reports.txt").c_str(), 1);
        ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolders(folder.path()));
        result = RUN_ALL_TESTS();
        // The folder goes, and the working folder with it: what the process still writes on its
        // way out (its log, the profiler's report) lands nowhere rather than in the build's
        // folder, which other runs of the same tests share.
    }
    return result;
}
