#include "platform/random.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Random, ClassicSequenceFromSeed)
{
    // The first draws of the Windows C library after srand(1), and after srand(0).
    platform::Random one(1);
    EXPECT_EQ(one.next(), 41);
    EXPECT_EQ(one.next(), 18467);
    EXPECT_EQ(one.next(), 6334);
    EXPECT_EQ(one.next(), 26500);
    platform::Random zero(0);
    EXPECT_EQ(zero.next(), 38);
    EXPECT_EQ(zero.next(), 7719);
}

TEST(Random, ReseedingRepeatsTheSequence)
{
    platform::srand(1234);
    int first[5];
    for (int& v : first) {
        v = platform::rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, platform::rand_max);
    }
    platform::srand(1234);
    for (int v : first)
        EXPECT_EQ(platform::rand(), v);
}

TEST(Random, EachThreadHasItsOwnSequence)
{
    platform::srand(1);
    EXPECT_EQ(platform::rand(), 41);
    int other = -1;
    std::thread([&] { other = platform::rand(); }).join();  // unseeded: starts at seed 1
    EXPECT_EQ(other, 41);
    EXPECT_EQ(platform::rand(), 18467);  // the other thread's draw did not disturb this one
}
