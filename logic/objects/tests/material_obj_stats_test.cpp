/*
 * Checks the stored bytes of a list of state statistics and how reading copes with bytes that
 * break off.
 */
#include "logic/objects/material_obj_stats.h"

#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

TEST(StateStats, StoredFormRoundTrips)
{
    std::vector<StateStats> stats(3);
    stats[0].compound_parts_stats = {true, false, true};
    stats[2].compound_parts_stats = {false};
    testing::BytesOut out;
    write_states_stats(out.stream(), stats);

    testing::Bytes expected;
    expected.u32(3);
    // First record: two leading bytes, the number of bits as 32 bits, then one byte for each bit.
    expected.u8(0).u8(0).u32(3).u8(1).u8(0).u8(1);
    expected.u8(0).u8(0).u32(0);
    expected.u8(0).u8(0).u32(1).u8(0);
    EXPECT_EQ(out.bytes(), expected.str());

    testing::BytesIn in(out.bytes());
    // Five old entries shrink to the three stored ones: reading replaces the list.
    std::vector<StateStats> back(5);
    read_states_stats(in.stream(), back);
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(back, stats);
}

TEST(StateStats, DamagedStreamKeepsTheWholeRecordsRead)
{
    const struct {
        const char* what;
        std::string bytes;
        // A count of 1000 is refused before the one complete record is taken. In the second case
        // nine bits are claimed but one follows, so just the first record stays.
        std::size_t records;
    } cases[] = {
        {"a count beyond the bytes", testing::Bytes().u32(1000).u8(0).u8(0).u32(0).str(), 0},
        {"bits cut short", testing::Bytes().u32(2).u8(0).u8(0).u32(1).u8(1).u8(0).u8(0).u32(9).u8(1).str(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::BytesIn in(c.bytes);
        std::vector<StateStats> back;
        read_states_stats(in.stream(), back);
        EXPECT_FALSE(in.stream());
        EXPECT_EQ(back.size(), c.records);
    }
}

}  // namespace
}  // namespace kovra::game::logic
