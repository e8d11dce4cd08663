/*
 * Checks the defaults of a position, the change of its window, and its record in the current
 * version 1 and the older version 0. The record is a fixed head, two drawing records and, from
 * version 1 on, a counted name. The tests write a position, compare or edit the bytes and read
 * them into another position, relying on equality to cover the fields.
 */
#include "logic/geometry/position.h"

#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

Position sample()
{
    // The numbers differ from the defaults, and the two drawing records differ from each other, so
    // a skipped field or swapped records would be noticed.
    Position p(1, 2, {10.5f, -3}, 7, 1);
    p.set_presentation_name("chest_open");
    (void)p.drawing_params(1).set_scale(2);
    p.drawing_params(0).flip_vertical = true;
    return p;
}

TEST(Position, DefaultsAndSetWindow)
{
    Position p;
    EXPECT_EQ(p.window(), 0u);
    EXPECT_EQ(p.plane(), -1);
    EXPECT_EQ(p.level(), 0u);
    EXPECT_EQ(p.flag(), 0);
    EXPECT_EQ(p.presentation_name(), "");
    Position moved = sample();
    const Position before = moved;
    moved.set_window(0);
    EXPECT_EQ(moved.window(), 0u);
    // Putting the old window back must restore equality, which shows that set_window changes
    // nothing else that is compared.
    moved.set_window(before.window());
    EXPECT_EQ(moved, before);
}

TEST(Position, RecordRoundTrip)
{
    for (const Position& p : {Position(), sample()}) {
        testing::BytesOut out;
        p.write(out.stream());
        testing::Bytes head;
        head.u8(1).u32(p.window()).i32(p.plane()).f32(p.point().x()).f32(p.point().y()).u32(p.level()).u8(p.flag());
        // Asserted first because the substr calls below need at least the head's 22 bytes.
        ASSERT_EQ(out.bytes().size(), head.size() + 2 * PositionDrawingParams::record_size + 4 + p.presentation_name().size());
        EXPECT_EQ(out.bytes().substr(0, head.size()), head.str());
        // Then the two drawing records in order and the name as a counted text.
        std::string rest;
        // The drawing bytes come from the records' own write, so this checks their order and
        // place, not their contents.
        for (int i : {0, 1}) {
            testing::BytesOut params;
            p.drawing_params(i).write(params.stream());
            rest += params.bytes();
        }
        rest += testing::Bytes()
                    .u32(static_cast<std::uint32_t>(p.presentation_name().size()))
                    .text(p.presentation_name())
                    .str();
        EXPECT_EQ(out.bytes().substr(head.size()), rest);

        testing::BytesIn in(out.bytes());
        Position read;
        read.read(in.stream());
        EXPECT_TRUE(in.stream());
        EXPECT_EQ(read, p);
    }
}

TEST(Position, VersionZeroHasNoName)
{
    const Position p = sample();
    testing::BytesOut out;
    p.write(out.stream());
    std::string bytes = out.bytes();
    // Turns the record into version 0: the version byte changes, and the 4-byte count and the 10
    // characters of "chest_open" are cut from the end.
    bytes[0] = 0;
    bytes.resize(bytes.size() - 4 - p.presentation_name().size());

    testing::BytesIn in(bytes);
    Position read;
    // A name set beforehand shows that reading version 0 clears it.
    read.set_presentation_name("left over");
    read.read(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read.presentation_name(), "");
    Position expected = p;
    expected.set_presentation_name("");
    EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace kovra::game::logic
