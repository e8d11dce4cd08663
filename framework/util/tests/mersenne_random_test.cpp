/*
 * Compares the generator with the standard library's mt19937, then checks the seeding rules and
 * that SeedRandom reaches both generators.
 */
#include "framework/util/mersenne_random.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <random>

TEST(MersenneRandom, MatchesThePublishedGenerator)
{
    Tulo::MersenneRandom ours;
    ours.Seed(5489);
    std::mt19937 reference(5489);
    // 2000 draws span four rebuilds of the 624-word state, so later blocks are compared too.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(ours.Next(), reference()) << i;
}

TEST(MersenneRandom, Seeding)
{
    Tulo::MersenneRandom zero;
    zero.Seed(0);
    Tulo::MersenneRandom fresh;  // seeded with 4357 when made
    EXPECT_EQ(zero.State(), fresh.State());
    EXPECT_EQ(fresh.State()[0], 4357u);
    EXPECT_EQ(fresh.Index(), 624);
    Tulo::MersenneRandom again;
    again.Seed(99);
    const auto first = again.Next();
    again.Seed(99);
    EXPECT_EQ(again.Next(), first);
}

TEST(SeedRandom, SeedsTheGameGenerator)
{
    Tulo::SeedRandom(1);
    // The Windows C library's rand gives these three numbers after srand(1).
    EXPECT_EQ(platform::rand(), 41);
    EXPECT_EQ(platform::rand(), 18467);
    EXPECT_EQ(platform::rand(), 6334);
    EXPECT_EQ(Tulo::GlobalRandom().State()[0], 1u);
}
