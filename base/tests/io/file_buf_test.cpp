/*
 * Drives a file-backed stream buffer through the standard streambuf calls, on real files in a
 * temporary folder. Reading tests put known bytes on disk first and compare what the buffer hands
 * out, including after seeks and putbacks. Writing tests close or destroy the buffer before they
 * read the file back, because bytes may still wait in memory until then. The last test covers a
 * buffer without a file and one opened for the other direction.
 */
#include "base/io/file_buf.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using kovra::AbstractFile;
using kovra::io::FileBuf;
using platform::testing::TempDir;

namespace {
constexpr std::uint32_t read_binary = AbstractFile::in | AbstractFile::binary;
constexpr std::uint32_t write_binary = AbstractFile::out | AbstractFile::truncate | AbstractFile::binary;

// Byte i is i * 7 + 3 cut to eight bits, so the run starts 3, 10, 17 and repeats after 256 bytes.
// A block that is lost or shifted by any other distance shows up in a comparison.
std::string pattern(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}
}  // namespace

TEST(FileBuf, BlockReadsReturnTheFileUnchanged)
{
    TempDir dir;
    // A text-mode read could alter the CR LF pair or stop at byte 0x1A on some platforms; binary
    // mode must keep both.
    const std::string bytes = pattern(10000) + "\r\n\x1a" + "tail";
    const auto path = dir.write("data.bin", bytes);
    FileBuf buffer(path.c_str(), read_binary);
    ASSERT_TRUE(buffer.is_open());
    EXPECT_EQ(std::string(buffer.name()), path.string());
    std::string got;
    // The file has 10007 bytes, so blocks of 3 end with a short one of 2 before sgetn returns 0.
    char block[3];
    for (std::streamsize n; (n = buffer.sgetn(block, 3)) > 0;)
        got.append(block, static_cast<std::size_t>(n));
    EXPECT_EQ(got, bytes);
}

TEST(FileBuf, WritesEverythingOnCloseAndNothingWithoutWrites)
{
    TempDir dir;
    const auto path = (dir / "out.bin").string();
    const std::string bytes = pattern(10000);
    {
        FileBuf buffer(path.c_str(), write_binary);
        EXPECT_EQ(buffer.sputn(bytes.data(), 10000), 10000);
        EXPECT_NE(buffer.close(), nullptr);
    }
    EXPECT_EQ(TempDir::read(path), bytes);

    const auto empty = (dir / "empty.bin").string();
    FileBuf untouched(empty.c_str(), write_binary);
    EXPECT_NE(untouched.close(), nullptr);
    EXPECT_EQ(TempDir::read(empty), "");
}

TEST(FileBuf, PositionsCountWhatWasReadNotWhatWasBuffered)
{
    TempDir dir;
    const auto path = dir.write("data.bin", pattern(9000));
    FileBuf buffer(path.c_str(), read_binary);
    char five[5];
    ASSERT_EQ(buffer.sgetn(five, 5), 5);
    EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in), 5);
    EXPECT_EQ(buffer.pubseekoff(100, std::ios_base::cur, std::ios_base::in), 105);  // inside the buffer
    // sgetc returns the byte as a value from 0 to 255. Byte 105 is 738 cut to 226, which is
    // negative as a signed char, hence the cast.
    EXPECT_EQ(buffer.sgetc(), static_cast<unsigned char>(pattern(9000)[105]));
    // sgetc took nothing, so the position is still 105 and 8000 more gives 8105.
    EXPECT_EQ(buffer.pubseekoff(8000, std::ios_base::cur, std::ios_base::in), 8105);  // past it
    EXPECT_EQ(buffer.sgetc(), static_cast<unsigned char>(pattern(9000)[8105]));
    EXPECT_EQ(buffer.pubseekpos(2, std::ios_base::in), 2);
    EXPECT_EQ(buffer.sgetc(), static_cast<unsigned char>(pattern(9000)[2]));
    EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::end, std::ios_base::in), 9000);
    EXPECT_EQ(buffer.pubseekpos(-1, std::ios_base::in), -1);
}

TEST(FileBuf, PatchingEarlierBytesWhileWriting)
{
    TempDir dir;
    const auto path = (dir / "patched.bin").string();
    {
        FileBuf buffer(path.c_str(), write_binary);
        buffer.sputn("abcdefgh", 8);
        EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::out), 8);
        ASSERT_EQ(buffer.pubseekpos(2, std::ios_base::out), 2);
        buffer.sputn("XY", 2);
        // Without this step the next byte would land at 4, right after the patch, and replace the
        // e.
        ASSERT_EQ(buffer.pubseekpos(8, std::ios_base::out), 8);
        buffer.sputn("!", 1);
    }
    EXPECT_EQ(TempDir::read(path), "abXYefgh!");
}

TEST(FileBuf, TwoPutbacksAtTheStartComeBackInReverseOrder)
{
    TempDir dir;
    const auto path = dir.write("data.bin", "xyz");
    FileBuf buffer(path.c_str(), read_binary);
    EXPECT_EQ(buffer.sgetc(), 'x');  // fills the get area, position at its start
    EXPECT_EQ(buffer.sputbackc('a'), 'a');
    EXPECT_EQ(buffer.sputbackc('b'), 'b');
    char got[5] = {};
    // Two bytes put back and three from the file make five; the last one put back comes out first.
    EXPECT_EQ(buffer.sgetn(got, 5), 5);
    EXPECT_EQ(std::string(got, 5), "baxyz");
}

TEST(FileBuf, ClosedOrWrongDirectionAnswersEndOfFile)
{
    FileBuf closed;
    EXPECT_FALSE(closed.is_open());
    EXPECT_EQ(closed.sgetc(), std::char_traits<char>::eof());
    EXPECT_EQ(closed.pubseekoff(0, std::ios_base::cur), -1);
    EXPECT_EQ(std::string(closed.name()), "");

    TempDir dir;
    const auto path = dir.write("data.bin", "abc");
    FileBuf reading(path.c_str(), read_binary);
    EXPECT_EQ(reading.sputc('z'), std::char_traits<char>::eof());
}
