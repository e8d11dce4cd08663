/*
 * Pins down the bit-level behaviour of Buffer: how values are laid out, how the read and write
 * cursors move, and what happens at the end of the data. Values are taken back in the order and
 * widths in which they were put. Layout checks compare the stored bytes directly, so a matching
 * mistake in a Put and its Take would still show.
 */
#include "framework/util/buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> bytes_of(const Tulo::Buffer& buffer)
{
    // Ints make a failed comparison print plain numbers instead of characters.
    std::vector<int> out;
    for (int i = 0; i < buffer.ByteLength(); ++i)
        out.push_back(buffer.Data()[i]);
    return out;
}
}  // namespace

TEST(Buffer, EmptyBufferReadsNothing)
{
    Tulo::Buffer buffer;
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.ByteLength(), 0);
    EXPECT_TRUE(buffer.IsExhausted());
    EXPECT_EQ(buffer.TakeByte(), 0);
    EXPECT_EQ(buffer.TakeInt32(), 0);
    EXPECT_EQ(buffer.TakeText(), "");
    // None of the failed reads above may have moved the read cursor.
    EXPECT_EQ(buffer.ReadBitPos(), 0);
}

TEST(Buffer, BitsAndBytesMixWithoutAlignment)
{
    Tulo::Buffer buffer;
    buffer.PutBits(5, 3);
    buffer.PutByte(0xAB);
    // Bits fill each byte from the low end: 5 takes bits 0 to 2, the low five bits of 0xAB go
    // above it (0x58 | 5 = 0x5D), and its top three bits, 101, start the second byte.
    EXPECT_EQ(bytes_of(buffer), (std::vector<int>{0x5D, 0x05}));
    EXPECT_EQ(buffer.DataBitSize(), 11);
    EXPECT_EQ(buffer.TakeBits(3, false), 5);
    EXPECT_EQ(buffer.TakeByte(), 0xAB);
    EXPECT_TRUE(buffer.IsExhausted());
}

TEST(Buffer, StoredLayouts)
{
    // Integers are stored low byte first, text follows a 16-bit length, and a flag fills a whole
    // byte. In the last case the int32 moves up by one bit, so its top bit ends up alone in a
    // fifth byte.
    const struct { const char* name; void (*write)(Tulo::Buffer&); std::vector<int> bytes; } cases[] = {
        {"int32 258", [](Tulo::Buffer& b) { b.PutInt32(258); }, {0x02, 0x01, 0x00, 0x00}},
        {"int16", [](Tulo::Buffer& b) { b.PutInt16(0xBEEF); }, {0xEF, 0xBE}},
        {"text", [](Tulo::Buffer& b) { b.PutText("abc"); }, {0x03, 0x00, 0x61, 0x62, 0x63}},
        {"flags", [](Tulo::Buffer& b) { b.PutFlag(true); b.PutFlag(false); }, {0x01, 0x00}},
        {"-3 in 6 bits", [](Tulo::Buffer& b) { b.PutBits(static_cast<std::uint32_t>(-3), 6); }, {0x3D}},
        {"bit then int32", [](Tulo::Buffer& b) { b.PutBits(1, 1); b.PutInt32(0x80000001u); },
         {0x03, 0x00, 0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tulo::Buffer buffer;
        c.write(buffer);
        EXPECT_EQ(bytes_of(buffer), c.bytes);
    }
}

TEST(Buffer, RoundTripsAtEveryBitOffset)
{
    for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE(offset);
        Tulo::Buffer buffer;
        buffer.PutBits(0x55, offset);
        buffer.PutInt32(0xDEADBEEF);
        buffer.PutInt16(0x8001);
        buffer.PutText("hello");
        buffer.PutBits(static_cast<std::uint32_t>(-3), 6);
        buffer.PutFlag(true);
        // Only the low bits of 0x55 are stored: at offset 3 that is 101, or 5. At offset 0 nothing
        // is written and the read gives 0.
        EXPECT_EQ(buffer.TakeBits(offset, false), offset ? 0x55 & ((1 << offset) - 1) : 0);
        EXPECT_EQ(buffer.TakeInt32(), static_cast<std::int32_t>(0xDEADBEEF));
        EXPECT_EQ(buffer.TakeInt16(), static_cast<std::int16_t>(0x8001));
        EXPECT_EQ(buffer.TakeText(), "hello");
        EXPECT_EQ(buffer.TakeBits(6, true), -3);
        EXPECT_TRUE(buffer.TakeFlag());
        EXPECT_TRUE(buffer.IsExhausted());
    }
}

TEST(Buffer, ReadsPastTheEndStopThere)
{
    Tulo::Buffer buffer;
    buffer.PutBits(0b101, 3);
    EXPECT_EQ(buffer.TakeBits(8, false), 0b101);  // the last byte's unused bits read as 0
    EXPECT_EQ(buffer.ReadBitPos(), 8);
    EXPECT_EQ(buffer.TakeBits(4, false), 0);  // nothing more: the cursor stays
    EXPECT_EQ(buffer.ReadBitPos(), 8);
    EXPECT_EQ(buffer.TakeByte(), 0);
    EXPECT_EQ(buffer.ReadBitPos(), 8);

    Tulo::Buffer unaligned;  // an unaligned byte read needs the following byte
    unaligned.PutBits(0xF0, 8);
    EXPECT_EQ(unaligned.TakeBits(4, false), 0);
    EXPECT_EQ(unaligned.TakeByte(), 0);
    EXPECT_EQ(unaligned.ReadBitPos(), 4);
    // The refused byte read left the upper four bits unread; all four are ones, which read as
    // signed give -1.
    EXPECT_EQ(unaligned.TakeBits(4, true), -1);
}

TEST(Buffer, TextWithNegativeLengthIsEmpty)
{
    Tulo::Buffer buffer;
    // As a signed 16-bit length 0xFFFF is -1, so the three bytes behind it must not come back as
    // text.
    buffer.PutInt16(0xFFFF);
    buffer.PutBytes("abc", 3);
    EXPECT_EQ(buffer.TakeText(), "");
}

TEST(Buffer, AssignKeepsTheCursors)
{
    Tulo::Buffer buffer;
    buffer.PutInt16(0x0201);
    EXPECT_EQ(buffer.TakeByte(), 0x01);
    const std::uint8_t fresh[] = {0x10, 0x20, 0x30};
    buffer.Assign(fresh, sizeof fresh);
    EXPECT_EQ(buffer.ByteLength(), 3);
    EXPECT_EQ(buffer.TakeByte(), 0x20);  // reading goes on at the old bit index
    buffer.RewindRead();
    EXPECT_EQ(buffer.TakeByte(), 0x10);
    buffer.Reset();
    EXPECT_EQ(buffer.ByteLength(), 0);
    EXPECT_EQ(buffer.WriteBitPos(), 0);
}

TEST(Buffer, WritingInsideTheDataOverwritesInPlace)
{
    Tulo::Buffer buffer;
    const std::uint8_t bytes[] = {0xFF, 0xFF, 0xFF};
    buffer.Assign(bytes, sizeof bytes);
    buffer.PutByte(0x12);  // the write cursor is still at 0
    EXPECT_EQ(bytes_of(buffer), (std::vector<int>{0x12, 0xFF, 0xFF}));
    // The size still covers all three assigned bytes; it does not fall back to the end of the last
    // write.
    EXPECT_EQ(buffer.DataBitSize(), 24);
}
