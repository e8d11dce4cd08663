/*
 * Checks that the static allocate and deallocate calls reach the allocator constructed last among
 * those still alive, and that a null answer from it surfaces as an exception. CountingAllocator
 * overrides the two protected hooks to count the traffic and passes the work on to the base class.
 * Constructing one makes it current and leaving its scope hands the role back, so each block here
 * is freed before its allocator's scope ends.
 */
#include "base/objects/allocator.h"
#include "base/exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
class CountingAllocator : public kovra::Allocator {
public:
    int given = 0;
    int taken = 0;
    bool refuse = false;

protected:
    void* get_memory(std::uint32_t size) override
    {
        // A refusal returns before the counter moves, so given holds answered requests only.
        if (refuse)
            return nullptr;
        ++given;
        return Allocator::get_memory(size);
    }
    void release_memory(void* memory) override
    {
        ++taken;
        Allocator::release_memory(memory);
    }
};
}  // namespace

TEST(Allocator, StackOfCurrentAllocators)
{
    void* early = kovra::Allocator::allocate(8);  // the default allocator
    kovra::Allocator::deallocate(early);
    {
        CountingAllocator counting;
        void* memory = kovra::Allocator::allocate(16);
        std::memset(memory, 0, 16);
        kovra::Allocator::deallocate(memory);
        EXPECT_EQ(counting.given, 1);
        EXPECT_EQ(counting.taken, 1);
        {
            CountingAllocator inner;
            kovra::Allocator::deallocate(kovra::Allocator::allocate(1));
            EXPECT_EQ(inner.given, 1);
        }
        // With inner gone, counting is current again: its own count goes from 1 to 2, and inner's
        // request is not in it.
        kovra::Allocator::deallocate(kovra::Allocator::allocate(1));
        EXPECT_EQ(counting.given, 2);
    }
}

TEST(Allocator, NullAnswerBecomesException)
{
    CountingAllocator refusing;
    refusing.refuse = true;
    try {
        kovra::Allocator::allocate(4);
        FAIL() << "no exception";
    } catch (const kovra::Exception& e) {
        EXPECT_STREQ(e.what(), "Allocator: Memory allocation failed.");
    }
}
