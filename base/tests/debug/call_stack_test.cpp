#include "base/debug/call_stack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>

using namespace std::chrono_literals;

namespace {

std::string write_stack(kovra::CallStack& stack)
{
    std::ostringstream out;
    stack.write(out);
    return out.str();
}

[[gnu::noinline]] std::string write_stack_below(int depth, kovra::CallStack& stack)
{
    if (depth == 0)
        return write_stack(stack);
    std::string text = write_stack_below(depth - 1, stack);
    asm volatile("" ::: "memory");  // no tail call: every level keeps its frame
    return text;
}

int frame_lines(const std::string& text)
{
    const auto begin = text.find("\nCallStack:\n\n");
    const auto end = text.find("\n\n", begin + 12);
    int lines = 0;
    for (auto at = begin + 13; at < end; at = text.find('\n', at) + 1)
        ++lines;
    return lines;
}

}  // namespace

TEST(CallStack, WritesHeaderOneLinePerFrameAndClosingLine)
{
    const struct {
        const char* name;  // what the namer answers for every frame
        const char* line;  // the pattern of every frame line
    } cases[] = {
        {"plain_c_function", "plain_c_function\\(\\);"},
        {"ns::Type::method(int, char const*) const", "ns::Type::method\\(int, char const\\*\\) const;"},
        {"", "0x[0-9A-F]{8,16}\\(\\);"},  // no name known: the address
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kovra::CallStack stack(kovra::CallStack::default_timeout, [&c](const void*) { return std::string(c.name); });
        const std::string text = write_stack(stack);
        ASSERT_EQ(text.rfind("\nCallStack:\n\n", 0), 0u) << text;
        ASSERT_GE(text.size(), 15u);
        EXPECT_EQ(text.substr(text.size() - 3), ";\n\n") << "a blank line closes the stack";
        std::istringstream lines(text.substr(13, text.size() - 14));
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_TRUE(std::regex_match(line, std::regex(c.line))) << line;
        EXPECT_GT(count, 2);
    }
}

TEST(CallStack, DeepStackIsCutAt512Frames)
{
    kovra::CallStack stack(kovra::CallStack::default_timeout, [](const void*) { return std::string("f"); });
    EXPECT_EQ(frame_lines(write_stack_below(600, stack)), 512);
    EXPECT_LT(frame_lines(write_stack_below(10, stack)), 512);
}

TEST(CallStack, HangingWalkIsCutOffByWatchdog)
{
    // Shared with the walker, which outlives the test once cut off.
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool open = false;
    };
    const auto gate = std::make_shared<Gate>();
    kovra::CallStack stack(100ms, [gate](const void*) {
        std::unique_lock guard(gate->lock);
        gate->changed.wait(guard, [&] { return gate->open; });
        return std::string("late");
    });

    const auto start = std::chrono::steady_clock::now();
    const std::string text = write_stack(stack);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(text, "\nCallStack:\n\n\nCallStack - log timeout error ( 100 ms )\n");

    std::lock_guard guard(gate->lock);
    gate->open = true;  // the walker goes on and ends without touching the stream
    gate->changed.notify_all();
}
