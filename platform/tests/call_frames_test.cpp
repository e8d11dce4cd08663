/*
 * Checks that code addresses turn into readable names and that a captured call stack honours its
 * skip count and capacity.
 */
#include "platform/call_frames.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <exception>

TEST(CallFrames, NamesExportedFunctionsDemangled)
{
    EXPECT_EQ(platform::code_address_name(reinterpret_cast<const void*>(&std::terminate)), "std::terminate()");
    // A C symbol is not mangled, so its name comes back without a parameter list.
    EXPECT_EQ(platform::code_address_name(reinterpret_cast<const void*>(&abi::__cxa_demangle)), "__cxa_demangle");
    EXPECT_EQ(platform::code_address_name(nullptr), "");
}

TEST(CallFrames, CaptureLeavesOutItsOwnFrameAndRespectsCapacity)
{
    void* frames[64] = {};
    const std::size_t all = platform::capture_call_frames(frames, 64);
    ASSERT_GT(all, 2u);
    void* fewer[64] = {};
    const std::size_t skipped = platform::capture_call_frames(fewer, 64, 1);
    // Holds only while the stack is shallower than 64 frames; otherwise both captures would be
    // full.
    EXPECT_EQ(skipped, all - 1);
    EXPECT_EQ(fewer[1], frames[2]);  // same callers above this test's frame

    void* two[2] = {};
    EXPECT_LE(platform::capture_call_frames(two, 2), 2u);
    EXPECT_EQ(platform::program_counter_of(nullptr), nullptr);
}
