#include "base/debug/crash_handler.h"

#include "base/tests/helper_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
constexpr bool kThreadSanitizer = __has_feature(thread_sanitizer);
#else
constexpr bool kThreadSanitizer = false;
#endif

TEST(CrashHandler, DeliberateCrashLeavesNamedCallStackInLogAndFails)
{
    // The report is a last act that allocates inside the signal handler, which ThreadSanitizer
    // reports (ending the helper with its own status), and it symbolises a whole stack overflow.
    if (kThreadSanitizer)
        GTEST_SKIP() << "not under ThreadSanitizer";
    const struct {
        const char* mode;
        const char* function;  // the frame that must be named
        int signal;
        bool reaches_caller;
    } cases[] = {
        {"segv", "kovra::helper_program::write_through_null(int);", SIGSEGV, true},
        {"fpe", "kovra::helper_program::divide_by_zero(int);", SIGFPE, true},
        {"ill", "kovra::helper_program::execute_trap(int);", SIGILL, true},
        {"abort", "kovra::helper_program::call_abort(int);", SIGABRT, true},
        {"terminate", "kovra::helper_program::throw_uncaught(int);", SIGABRT, true},
        {"overflow", "kovra::helper_program::overflow_stack(int);", SIGSEGV, false},  // 512 frames of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const platform::testing::TempDir folder;
        const auto run = kovra::testing::run_helper(c.mode, folder);

        EXPECT_TRUE(kovra::testing::failed(run.wait_status));
        if (WIFSIGNALED(run.wait_status)) {  // a sanitizer build ends with its own exit status instead
            EXPECT_EQ(WTERMSIG(run.wait_status), c.signal);
        }

        // The report continues the indentation of the record before it.
        const std::string log = std::regex_replace(run.log, std::regex("\n +"), "\n");
        const auto header = log.find("\nCallStack:\n\n");
        ASSERT_NE(header, std::string::npos) << run.log;
        const std::string stack = log.substr(header);
        EXPECT_NE(stack.find("\n" + std::string(c.function) + "\n"), std::string::npos) << stack;
        if (c.reaches_caller) {
            EXPECT_NE(stack.find("\nkovra::helper_program::run_mode(char const*);\n"), std::string::npos) << stack;
        }
        EXPECT_EQ(log.find("\nCallStack:\n"), log.rfind("\nCallStack:\n")) << "reported once\n" << run.log;
    }
}
