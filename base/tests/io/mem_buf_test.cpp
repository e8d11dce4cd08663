/*
 * Exercises a growing memory buffer whose read and write positions move separately over the same
 * bytes. Written bytes become readable, seeking the output side allows patching, and positions
 * outside the written range are refused.
 */
#include "base/io/mem_buf.h"

#include <gtest/gtest.h>

#include <string>

using kovra::io::MemBuf;

TEST(MemBuf, GrowsByDoubling)
{
    MemBuf buffer;
    EXPECT_EQ(buffer.capacity(), 0u);
    buffer.sputc('a');
    EXPECT_EQ(buffer.capacity(), 4096u);
    const std::string more(4999, 'b');
    // 1 + 4999 bytes exceed 4096, so the capacity doubles once to 8192.
    buffer.sputn(more.data(), static_cast<std::streamsize>(more.size()));
    EXPECT_EQ(buffer.size(), 5000u);
    EXPECT_EQ(buffer.capacity(), 8192u);
}

TEST(MemBuf, ReadsBackWhatWasWrittenAfterSeekingItsInputSide)
{
    MemBuf buffer;
    buffer.sputn("hello", 5);
    // Moves the reader alone; the writer stays at 5, so the later two bytes are appended.
    ASSERT_EQ(buffer.pubseekpos(0, std::ios_base::in), 0);
    char text[8] = {};
    EXPECT_EQ(buffer.sgetn(text, 8), 5);
    EXPECT_EQ(std::string(text, 5), "hello");
    EXPECT_EQ(buffer.sgetc(), std::char_traits<char>::eof());

    // Writing on keeps the reader able to go on.
    buffer.sputn("!!", 2);
    EXPECT_EQ(buffer.sgetn(text, 8), 2);
}

TEST(MemBuf, PatchesEarlierBytesWithoutLosingLaterOnes)
{
    MemBuf buffer;
    buffer.sputn("abcdef", 6);
    ASSERT_EQ(buffer.pubseekpos(1, std::ios_base::out), 1);
    buffer.sputn("XY", 2);
    EXPECT_EQ(buffer.size(), 6u);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), "aXYdef");
    // The end is that of the written bytes, 6, not 3 where the patch stopped.
    ASSERT_EQ(buffer.pubseekoff(0, std::ios_base::end, std::ios_base::out), 6);
}

TEST(MemBuf, RefusesPositionsOutsideTheWrittenBytes)
{
    MemBuf buffer;
    buffer.sputn("abc", 3);
    const struct {
        std::streamoff offset;
        std::ios_base::seekdir from;
        std::streamoff expect;
    } cases[] = {
        {-1, std::ios_base::beg, -1}, {4, std::ios_base::beg, -1}, {3, std::ios_base::beg, 3},
        {0, std::ios_base::end, 3},   {1, std::ios_base::end, -1}, {-3, std::ios_base::end, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // With three bytes written, position 3 is valid as the place just after the last one,
        // while 4 and anything below 0 give -1.
        EXPECT_EQ(buffer.pubseekoff(c.offset, c.from, std::ios_base::in), c.expect);
    }
}
