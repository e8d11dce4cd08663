// The program's crash report, through the program: a running headless game receives a fault
// signal, and a game whose fault happens inside the heap (with the heap's lock taken) must still
// end within seconds.

#include "main/tests/demo_listing.h"
#include "main/tests/program_files.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kCrashUserFolder = "Kovratown4/Kovra/Kovra";
// Far beyond what a report takes; the test only fails when the program never ends.
constexpr auto kEndsWithin = std::chrono::seconds(120);

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The program running in the background, its output going to a file.
class BackgroundProgram {
public:
    BackgroundProgram(const std::vector<std::string>& arguments, const fs::path& output,
                      const std::vector<std::string>& extra_environment = {})
    {
        std::vector<std::string> texts{KOVRA_PROGRAM};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = extra_environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        // No core file: the fault is the test's own.
        const rlimit no_core{0, 0};
        rlimit before{};
        getrlimit(RLIMIT_CORE, &before);
        setrlimit(RLIMIT_CORE, &no_core);
        if (posix_spawn(&m_pid, KOVRA_PROGRAM, &files, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        setrlimit(RLIMIT_CORE, &before);
        posix_spawn_file_actions_destroy(&files);
    }
    ~BackgroundProgram()
    {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    [[nodiscard]] bool started() const { return m_pid > 0; }
    void signal(int number) const { kill(m_pid, number); }
    // True once the condition holds; false when the program ended before, or the time ran out.
    template <typename Condition>
    bool wait_until(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + kEndsWithin;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            if (ended())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The wait status once the program ended within the time; nothing when it still runs.
    std::optional<int> wait_for_end()
    {
        (void)wait_until([this] { return ended(); });
        return m_status;
    }

private:
    bool ended()
    {
        int status = 0;
        if (!m_status && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = status;
        return m_status.has_value();
    }

    pid_t m_pid = -1;
    std::optional<int> m_status;
};

TEST(CrashReportRun, AFaultSignalLeavesTheReportAndTheRecordedDemo)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer reports the signal itself";
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path running = home.path() / "running.png";
    const fs::path demo = home.path() / "run.dmo";
    const fs::path output = home.path() / "output.txt";
    BackgroundProgram program({"--headless", "--frames", "100000", "--record", demo.string(), "--shot-at", "30",
                               running.string()},
                              output);
    ASSERT_TRUE(program.started());
    // The main loop has run 30 steps once the picture is there.
    ASSERT_TRUE(program.wait_until([&] { return fs::exists(running); })) << kovra::game::testing::file_bytes(output);
    program.signal(SIGSEGV);

    const std::optional<int> status = program.wait_for_end();
    const std::string said = kovra::game::testing::file_bytes(output);
    ASSERT_TRUE(status) << "still running after the fault\n" << said;
    // The system's own handling ends the process, by the signal.
    ASSERT_TRUE(WIFSIGNALED(*status)) << said;
    EXPECT_EQ(WTERMSIG(*status), SIGSEGV);

    const std::string crash = kovra::game::testing::file_bytes(home.path() / kCrashUserFolder / "crash.txt");
    EXPECT_EQ(crash.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u) << crash;
    // The call stack names the main loop the signal interrupted.
    EXPECT_NE(crash.find("Tulo::TuloAppBase::RunLoop()"), std::string::npos) << crash;
    EXPECT_NE(crash.find("Product: Kovra\r\n"), std::string::npos) << crash;
    EXPECT_FALSE(fs::exists(home.path() / "crash.txt"));

    // The demo was finished and saved: a demo file whose records end where the run ended.
    const std::string bytes = kovra::game::testing::file_bytes(demo);
    ASSERT_FALSE(bytes.empty()) << "no demo saved\n" << said;
    std::string listing;
    ASSERT_NO_THROW(listing = kovra::game::testing::demo_listing(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    const std::size_t length = listing.find("\nlength ");
    ASSERT_NE(length, std::string::npos) << listing;
    EXPECT_GE(std::stoi(listing.substr(length + 8)), 30) << listing;
}

TEST(CrashReportRun, AFaultInsideTheHeapStillEndsTheProgram)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers keep their own heap";
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const fs::path running = home.path() / "running.png";
    const fs::path output = home.path() / "output.txt";
    BackgroundProgram program({"--headless", "--frames", "100000", "--shot-at", "30", running.string()}, output,
                              {std::string("LD_PRELOAD=") + KOVRA_MALLOC_FAULT_LIBRARY});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_until([&] { return fs::exists(running); })) << kovra::game::testing::file_bytes(output);
    program.signal(SIGUSR2);  // the next allocation faults with the heap's lock taken

    const std::optional<int> status = program.wait_for_end();
    const std::string said = kovra::game::testing::file_bytes(output);
    ASSERT_TRUE(status) << "the program hangs in its crash report\n" << said;
    ASSERT_TRUE(WIFSIGNALED(*status)) << said;
    EXPECT_EQ(WTERMSIG(*status), SIGSEGV);
    // The handler said so with write(2), and gave up the report that waits for the heap.
    EXPECT_NE(said.find("fatal signal 11: writing the crash report"), std::string::npos) << said;
    EXPECT_NE(said.find("crash report: no progress"), std::string::npos) << said;
}

}  // namespace
