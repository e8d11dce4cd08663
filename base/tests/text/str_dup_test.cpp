/*
 * Checks that handles to equal texts share one stored copy, also between threads, and that
 * integers print in decimal.
 */
#include "base/text/str_dup.h"

#include "base/text/to_string.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Pooled = kovra::BasicStrDup<char, std::char_traits<char>>;

TEST(BasicStrDup, EqualTextsShareOnePointer)
{
    const Pooled from_chars("abcdef", 3);
    const Pooled from_string(std::string("abc"));
    const Pooled other(std::string("abd"));
    // The raw pointers are compared, not the characters; equal content in two buffers would fail.
    EXPECT_EQ(from_chars.c_str(), from_string.c_str());
    EXPECT_NE(from_chars.c_str(), other.c_str());
    EXPECT_EQ(from_chars, from_string);
    EXPECT_NE(from_chars, other);
    EXPECT_EQ(from_chars.str(), "abc");
    EXPECT_FALSE(from_chars.empty());

    const Pooled none;
    const Pooled empty_text(std::string(""));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(empty_text.empty());
    EXPECT_EQ(none, empty_text);
    EXPECT_EQ(none.str(), "");
    EXPECT_STREQ(none.c_str(), "");
}

TEST(BasicStrDup, ThreadsMakingHandlesAgree)
{
    constexpr int k_names = 2000;
    std::vector<const char*> seen[2];
    const auto make_all = [&](int t) {
        // Each thread fills its own vector, and each handle is gone right after its pointer is
        // taken, so agreement needs a text to keep its address without a living handle.
        for (int i = 0; i < k_names; ++i)
            seen[t].push_back(Pooled("thread-name-" + std::to_string(i)).c_str());
    };
    std::thread other(make_all, 1);
    make_all(0);
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
}

TEST(ToString, Decimal)
{
    EXPECT_EQ(kovra::to_string(-3), "-3");
    // Written as a subtraction because 2147483648 by itself does not fit an int.
    EXPECT_EQ(kovra::to_string(-2147483647 - 1), "-2147483648");
}

}  // namespace
