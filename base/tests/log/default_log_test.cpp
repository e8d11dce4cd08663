/*
 * Checks the log a program gets without setting anything up: where its files lie, what text a
 * record becomes, and what happens when the settings or the file are unusable. The settings are
 * read at the first record and the log belongs to the whole process, so the bodies run through
 * expect_in_fresh_process. A body puts settings or obstacles in place first, then writes through
 * channels and returns a text of differences, empty on success.
 */
#include "base/log/log.h"
#include "base/log/log_settings.h"
#include "base/log/report.h"
#include "base/log/run_log_files.h"

#include "base/tests/fresh_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace kovra {
namespace {

using platform::testing::TempDir;
using testing::compare_text;
using testing::expect_in_fresh_process;

// The log lies in the user's log folder, below the user folder a test names; its settings file
// is read from the current folder.
TEST(DefaultLog, IsNamedAfterTheProgramInTheUsersLogFolder)
{
    EXPECT_EQ(log_file_name(), "base_tests.log");
    EXPECT_EQ(log_settings_file_name(), "base_tests.log.ini");
    expect_in_fresh_process([](const TempDir& folder) {
        error_log << "here" << std::endl;
        // The temporary folder is both the user folder and the current folder here, so a log
        // directly in it is reported as misplaced.
        const std::string logs = (folder / "state/base_tests/").string();
        return compare_text("log", logs + "base_tests.log", run_log_files().log) +
               compare_text("profile", logs + "profile.log", run_log_files().profile) +
               compare_text("text", "[] error: here\n", TempDir::read(logs + "base_tests.log")) +
               (std::filesystem::exists(folder / log_file_name()) ? "written in the current folder\n" : "");
    });
}

TEST(DefaultLog, WithoutSettingsFileEveryRecordOfEveryChannelIsWritten)
{
    expect_in_fresh_process([](const TempDir& folder) {
        LogChannel io_info("kovra.io", LogChannel::info_flag);
        LogChannel io_warning("kovra.io", LogChannel::warning_flag);
        // With no settings no level is too high, so even level 1000 passes. Info records carry the
        // channel name but no category word.
        io_info.record(1000) << "deep trace" << std::endl;
        io_warning << "Object skipped." << std::endl;
        error_log << "plain error" << std::endl;
        info_log.record(7) << "info" << std::endl;
        return compare_text("log", "[kovra.io] deep trace\n[kovra.io] warning: Object skipped.\n"
                                   "[] error: plain error\n[] info\n",
                            testing::default_log_text());
    });
}

TEST(DefaultLog, SettingsFileIsReadAtTheFirstRecord)
{
    expect_in_fresh_process([](const TempDir& folder) {
        // Has to be written before the first record. A value of -* drops a whole category, while
        // -2 would still let info levels 0 and 1 through; the "!" section applies to channels of
        // all names.
        folder.write(log_settings_file_name(), "; quiet object streams\n"
                                               "[kovra.io] warning =-* info =-2\n"
                                               "[\"Logic.KeysHolder\"] -*\n"
                                               "[!] info =-*\n");
        LogChannel io_error("kovra.io", LogChannel::error_flag);
        LogChannel io_warning("kovra.io", LogChannel::warning_flag);
        LogChannel keys("Logic.KeysHolder", LogChannel::error_flag);
        io_warning << "dropped" << std::endl;
        io_error.record(3) << "kept" << std::endl;
        keys << "dropped" << std::endl;
        info_log << "dropped by \"!\"" << std::endl;
        // No section names this channel and "!" drops only info, so its warning gets through.
        LogChannel later("made.later", LogChannel::warning_flag);
        later << "kept" << std::endl;
        return compare_text("log", "[kovra.io] error: kept\n[made.later] warning: kept\n", testing::default_log_text());
    });
}

TEST(DefaultLog, MalformedSettingsFileNeverStopsLogging)
{
    expect_in_fresh_process([](const TempDir& folder) {
        folder.write(log_settings_file_name(), "[kovra.io] +=3 -= [\"open error -*\n");
        LogChannel io("kovra.io", LogChannel::error_flag);
        io << "still written" << std::endl;
        std::string failure =
            compare_text("log", "[kovra.io] error: still written\n", testing::default_log_text());
        // Logging must be fully on after the bad file is read: neither the global off value nor a
        // LogOffGuard may remain.
        if (global_log_settings().off != 0 || LogOffGuard::active())
            failure += "logging left off";
        return failure;
    });
}

TEST(DefaultLog, FailedExpectationsWriteOneRecordEach)
{
    expect_in_fresh_process([](const TempDir& folder) {
        int sender = 0;
        int passed = 0;
        for (int i = 0; i < 3; ++i) {
            // sender is 0, so the check fails on each pass and must log three times; repeated
            // failures at one place are not folded into one record. The macro also yields the
            // condition's truth, so only the check after the loop adds to passed.
            if (KOVRA_EXPECT(sender))
                ++passed;
        }
        if (KOVRA_EXPECT(sender == 0))
            ++passed;
        std::string failure = passed == 1 ? "" : "wrong results of KOVRA_EXPECT\n";
        return failure + compare_text("log", "[] error: EXPECT: sender\n[] error: EXPECT: sender\n"
                                             "[] error: EXPECT: sender\n",
                                      testing::default_log_text());
    });
}

TEST(DefaultLog, FatalErrorWritesAThreeLineRecordAndThrows)
{
    expect_in_fresh_process([](const TempDir& folder) {
        try {
            throw_runtime_error(SourceLocation{".\\main\\GameApp", 115, "kovra::GameApp::read_product_name"},
                                "Cannot open product.xml");
        } catch (const std::runtime_error& e) {
            // Continuation lines are indented by the width of the prefix, 19 characters here, and
            // four more spaces follow, so the location and the message start after 23 spaces.
            const std::string indent(std::string("[exception] error: ").size(), ' ');
            return compare_text("log",
                                "[exception] error: class std::runtime_error\n" + indent +
                                    "    .\\main\\GameApp(115) : kovra::GameApp::read_product_name : \n" + indent +
                                    "    Cannot open product.xml\n",
                                testing::default_log_text()) +
                   compare_text("what", "Cannot open product.xml", e.what());
        }
        return std::string("nothing thrown");
    });
}

TEST(DefaultLog, FlushLogsWritesTextNotYetFlushed)
{
    expect_in_fresh_process([](const TempDir& folder) {
        LogChannel channel("crash.site", LogChannel::error_flag);
        channel << "last words\n";  // no flush: still in the buffer
        // The file is created only at the first flush, so the log still reads as empty here.
        std::string failure = compare_text("before", "", testing::default_log_text());
        if (!flush_logs())
            failure += "flush_logs failed\n";
        return failure + compare_text("after", "[crash.site] error: last words\n", testing::default_log_text());
    });
}

TEST(DefaultLog, LogFileThatCannotBeCreatedDropsTextQuietly)
{
    expect_in_fresh_process([](const TempDir& folder) {
        std::filesystem::create_directories(run_log_files().log);  // a folder of that name
        error_log << "nowhere to go" << std::endl;
        error_log << "again" << std::endl;
        // The failed creation makes the buffer forget its file name, and the second record above
        // is written in that state.
        LogStream* stream = error_log.stream();
        return stream && stream->buffer()->file_name().empty() ? std::string() : std::string("name kept");
    });
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST(DefaultLog, RecordOpenedWhileHoldingAnotherNeverDeadlocks)
{
    expect_in_fresh_process([](const TempDir& folder) {
        // A deadlock would hang the test run, so this thread ends the process after ten seconds.
        // _exit skips exit handlers, which could themselves wait for the blocked log, and
        // detaching lets a passing body return at once.
        std::thread watchdog([] {
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::fprintf(stderr, "deadlocked\n");
            _exit(2);
        });
        watchdog.detach();

        LogChannel outer("outer", LogChannel::error_flag);
        LogChannel inner("inner", LogChannel::warning_flag);
        std::atomic<bool> other_started{false};
        std::thread other;
        {
            LogRecord held = outer.record(0);
            held << "outer text";
            // Another thread now waits for the buffer this thread holds...
            other = std::thread([&] {
                // Set before the record is opened, so the flag proves only that the thread runs;
                // the 50 ms pause below gives it time to start waiting for the buffer.
                other_started = true;
                error_log << "other thread" << std::endl;
            });
            while (!other_started)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // ...while this thread opens a second record (as a value streamed into a record may).
            inner << "inner text" << std::endl;
            held << std::endl;
        }
        // Joined after the scope has released the held record; a join inside it would wait for a
        // thread that itself waits for this one.
        other.join();
        const std::string log = testing::default_log_text();
        return log.find("[inner] warning: inner text") != std::string::npos &&
                       log.find("[] error: other thread") != std::string::npos
                   ? std::string()
                   : "records missing:\n" + log;
    });
}

}  // namespace
}  // namespace kovra
