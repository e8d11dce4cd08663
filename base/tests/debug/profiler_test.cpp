/*
 * Runs real ProfileScope regions on threads, then reads the written report back and checks its
 * nesting, counts and times. A report also holds the trees of threads that ended earlier in the
 * same process, so tests use names of their own and cut out their part: thread_part picks the
 * thread, line_of the region, time_of the seconds. Times are checked mostly as lower bounds,
 * because a sleep may last longer than asked. The last test reads the log that a separate helper
 * process leaves behind.
 */
#include "base/debug/profiler.h"

#include "base/tests/helper_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::string profiler_report(float threshold)
{
    std::ostringstream out;
    kovra::profiler_write_report(out, threshold);
    return out.str();
}

// The part of a report that belongs to the thread whose tree holds `name` (each thread's
// part starts with "Time lost on profile: ").
std::string thread_part(const std::string& text, const std::string& name)
{
    // The first occurrence decides, so the name must belong to one thread only. An unknown name
    // gives an empty string, which the tests check for or which fails their later searches.
    const auto at = text.find(name);
    if (at == std::string::npos)
        return {};
    // Searching backwards from the name finds the heading of its own part; the next heading after
    // it, or the end of the text, closes the part.
    const auto begin = text.rfind("Time lost on profile: ", at);
    const auto end = text.find("Time lost on profile: ", at);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The report line of a region.
std::string line_of(const std::string& text, const std::string& indented_name)
{
    // The line break in front ties the match to an exact indentation, and the colon behind it
    // keeps a name from matching a longer one that begins the same way. The very first line of a
    // text can therefore not be found.
    const auto at = text.find("\n" + indented_name + ": ");
    if (at == std::string::npos)
        return {};
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

double time_of(const std::string& line)
{
    // A missing time gives -1, which fails the lower-bound checks instead of passing as zero. In
    // "time: 0.02. n: 2" the conversion stops at the second point.
    const auto at = line.find("time: ");
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + 6));
}

// Runs a body on a thread of its own, so that its regions form a tree of their own.
template <class Body>
void on_own_thread(Body body)
{
    // Joining here means that the body's regions are closed before the caller asks for a report.
    std::thread(body).join();
}

}  // namespace

TEST(Profiler, NestedScopesFormTheThreadsTree)
{
    // Static arrays can be used in the lambda without a capture, and they outlive the test: the
    // thread's tree is still reported after the thread has ended, also by later tests.
    static const char outer[] = "ProfilerTest::nested_outer";
    static const char inner[] = "ProfilerTest::nested_inner";
    on_own_thread([] {
        kovra::ProfileScope scope(outer);
        for (int i = 0; i < 2; ++i) {
            kovra::ProfileScope inside(inner);
            std::this_thread::sleep_for(10ms);
        }
    });
    const std::string part = thread_part(profiler_report(0.0f), outer);
    ASSERT_FALSE(part.empty());
    EXPECT_NE(line_of(part, "all").find("all: 100.00%"), std::string::npos) << part;
    const std::string outer_line = line_of(part, std::string("  ") + outer);
    const std::string inner_line = line_of(part, std::string("    ") + inner);
    EXPECT_NE(outer_line.find(". n: 1. average: "), std::string::npos) << part;
    EXPECT_NE(inner_line.find(". n: 2. average: "), std::string::npos) << part;
    // Two sleeps of 10 ms add up in the one node that both passes share.
    EXPECT_GE(time_of(inner_line), 0.02);
    EXPECT_GE(time_of(outer_line), time_of(inner_line));
}

TEST(Profiler, SecondReportCountsNothingTwice)
{
    static const char region[] = "ProfilerTest::twice";
    on_own_thread([] {
        kovra::ProfileScope scope(region);
        std::this_thread::sleep_for(20ms);
    });
    const std::string first = thread_part(profiler_report(0.0f), region);
    const std::string second = thread_part(profiler_report(0.0f), region);
    ASSERT_FALSE(first.empty());
    // The thread is gone, so nothing can change between the reports except through the reports
    // themselves. A report that altered the stored totals, or added its sums to them again, would
    // show here.
    EXPECT_EQ(first, second);
}

TEST(Profiler, SameTextSharesANodeEqualCharactersDoNot)
{
    // Nodes are told apart by the address of the name, not by its characters. Two separate arrays
    // are needed for this: equal string literals may be merged into one.
    static const char parent[] = "ProfilerTest::names";
    static const char dup[] = "ProfilerTest::dup";
    static const char same_characters[] = "ProfilerTest::dup";
    on_own_thread([] {
        kovra::ProfileScope scope(parent);
        for (int i = 0; i < 2; ++i)
            kovra::ProfileScope first_place(dup);
        { kovra::ProfileScope second_place(dup); }
        { kovra::ProfileScope other_text(same_characters); }
    });
    const std::string part = thread_part(profiler_report(0.0f), parent);
    const std::string indented = std::string("    ") + dup + ": ";
    int lines = 0, with_three = 0, with_one = 0;
    // Both nodes print the same name, so line_of would see just the first; this loop visits each
    // line with that name.
    for (auto at = part.find(indented); at != std::string::npos; at = part.find(indented, at + 1)) {
        const std::string line = part.substr(at, part.find('\n', at) - at);
        ++lines;
        // A comparison adds 0 or 1. The count of 3 comes from two loop passes plus the second
        // place that uses the same array; the count of 1 is the array with equal characters.
        with_three += line.find(". n: 3. ") != std::string::npos;
        with_one += line.find(". n: 1. ") != std::string::npos;
    }
    EXPECT_EQ(lines, 2) << part;
    EXPECT_EQ(with_three, 1) << part;
    EXPECT_EQ(with_one, 1) << part;
}

TEST(Profiler, OpenScopeCountsUpToTheReportAndOnceAfterReset)
{
    static const char region[] = "ProfilerTest::open";
    std::mutex lock;
    std::condition_variable changed;
    // Both flags are guarded by the lock. The worker reports that its scope is open, then keeps it
    // open until it is told to close it.
    bool opened = false, may_close = false;
    std::thread worker([&] {
        kovra::ProfileScope scope(region);
        // The sleep comes before the announcement, so at least 30 ms have passed in the open scope
        // when the first report is taken.
        std::this_thread::sleep_for(30ms);
        std::unique_lock guard(lock);
        opened = true;
        changed.notify_all();
        // Waiting gives the lock back, which lets the test thread see the flag while the scope
        // stays open.
        changed.wait(guard, [&] { return may_close; });
    });
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return opened; });
    }
    const std::string before = line_of(thread_part(profiler_report(0.0f), region), std::string("  ") + region);
    // From here to the join the checks must not be fatal: leaving the test with a joinable thread
    // would end the whole program.
    EXPECT_GE(time_of(before), 0.03) << before;
    EXPECT_NE(before.find(". n: 1. "), std::string::npos) << before;

    // The reset happens while the region is still open. The entry must go on counting as one, with
    // its time starting afresh instead of reaching back to when the scope was opened.
    kovra::profiler_reset();
    const std::string after = line_of(thread_part(profiler_report(0.0f), region), std::string("  ") + region);
    EXPECT_NE(after.find(". n: 1. "), std::string::npos) << after;
    EXPECT_LT(time_of(after), time_of(before));
    {
        std::lock_guard guard(lock);
        // The worker uses this function's locals by reference, so it has to be released and joined
        // before they go away.
        may_close = true;
        changed.notify_all();
    }
    worker.join();
}

// A region opened again inside itself (as an outermost region) shares its node: both entries
// count, each with its own time.
TEST(Profiler, RegionEnteredInsideItselfCountsEachEntry)
{
    static const char region[] = "ProfilerTest::again";
    on_own_thread([] {
        kovra::ProfileScope outer(region);
        {
            // The third argument opens the region as an outermost one. Without it the inner entry
            // would become a child of the same name, four spaces in, and the line read below would
            // show one entry.
            kovra::ProfileScope inner(region, false, true);
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(10ms);
    });
    const std::string line = line_of(thread_part(profiler_report(0.0f), region), std::string("  ") + region);
    EXPECT_NE(line.find(". n: 2. "), std::string::npos) << line;
    EXPECT_GE(time_of(line), 0.03) << line;  // 20 ms outside plus 10 ms inside
    // A very loose upper bound: it does not judge speed, but catches a value that is no duration
    // at all, such as a wrapped difference.
    EXPECT_LT(time_of(line), 10.0) << line;
}

TEST(Profiler, MarkedRegionIsReportedBelowTheThreshold)
{
    static const char outer[] = "ProfilerTest::marked_outer";
    static const char quiet[] = "ProfilerTest::marked_quiet";
    static const char marked[] = "ProfilerTest::marked";
    on_own_thread([] {
        kovra::ProfileScope scope(outer);
        {
            kovra::ProfileScope path(quiet);
            // The second argument marks the region. It is opened while the quiet one is open, so
            // it lies one level below it.
            kovra::ProfileScope mark(marked, true);
        }
        std::this_thread::sleep_for(20ms);
    });
    // Both inner regions take next to nothing of the 20 ms, far below 50 %, so the mark alone can
    // bring a line into the report.
    const std::string part = thread_part(profiler_report(50.0f), outer);
    // Six spaces are the third level: the marked line keeps its place even though the line of its
    // parent is left out.
    EXPECT_NE(part.find(std::string("\n      ") + marked + ": "), std::string::npos) << part;
    EXPECT_EQ(part.find(quiet), std::string::npos) << part;
}

TEST(Profiler, ReportReadsTreesThatOtherThreadsAreGrowing)
{
    static const char* const names[] = {"grow0", "grow1", "grow2", "grow3", "grow4", "grow5", "grow6", "grow7"};
    std::atomic<bool> stop{false};
    std::atomic<unsigned> rounds{0};
    std::thread worker([&] {
        // The counter rises after the three scopes of a pass have closed, so a value other than
        // zero means that one whole path of nodes exists.
        for (unsigned i = 0; !stop; ++i, ++rounds) {
            // New nodes appear while the reports run: 8, then 64, then 512 of them.
            kovra::ProfileScope outer(names[i % 8]);
            // The three indices are the base-8 digits of i, so passes 0 to 511 each make a new
            // innermost node and later passes reuse them. For i = 75 they are 3, 1 and 1.
            kovra::ProfileScope inner(names[(i / 8) % 8]);
            kovra::ProfileScope innermost(names[(i / 64) % 8]);
        }
    });
    // Without this wait all the reports could be over before the worker has made its first node.
    while (rounds == 0)
        std::this_thread::yield();
    for (int i = 0; i < 60; ++i) {
        profiler_report(0.0f);
        // Resets fall at passes 0, 20 and 40, so that they too meet a tree that is being extended,
        // with plain reports in between.
        if (i % 20 == 0)
            kovra::profiler_reset();
    }
    stop = true;
    worker.join();
    EXPECT_NE(profiler_report(0.0f).find("  grow"), std::string::npos);
}

TEST(Profiler, RunWritesProfileLogWithCalibrationNode)
{
    const platform::testing::TempDir folder;
    const auto run = kovra::testing::run_helper("profile", folder);
    ASSERT_FALSE(kovra::testing::failed(run.wait_status)) << run.log;

    const std::string text = platform::testing::TempDir::read(folder / "state/base_test_helper/profile.log");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // log begins.
    EXPECT_EQ(text.rfind("Time lost on profile: ", 0), 0u) << text;
    EXPECT_NE(line_of(text, "all").find("all: 100.00%["), std::string::npos) << text;
    EXPECT_NE(line_of(text, "  Main").find(". n: 1. "), std::string::npos) << text;
    // line_of needs the indentation as part of the name: four spaces put this node directly below
    // Main.
    EXPECT_NE(line_of(text, "    one_profile_time_measure").find(". n: 100. "), std::string::npos) << text;
    EXPECT_GE(time_of(line_of(text, "    work")), 0.02) << text;
}
