/*
 * Checks File against real files in temporary folders: opening by mode bits, reading as text or
 * bytes, seeking, error records and attached descriptors. A File is opened or attached, used and
 * closed; while it is open, a second open or attach is refused. Failures show as false, 0 or -1,
 * and last_error keeps the cause of a failure even after a later success. Mode 0x1 reads as text,
 * turning CR LF into LF and ending at Ctrl-Z, while 0x21 gives the bytes unchanged.
 */
#include "base/log/file.h"

#include "platform/testing/temp_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using kovra::File;
using platform::testing::TempDir;

// A return of 0 ends the loop, be it the end of the file, Ctrl-Z or an error.
std::string read_all(File& file, std::size_t chunk)
{
    std::string text;
    std::string buffer(chunk, '\0');
    while (const std::size_t got = file.read(buffer.data(), chunk))
        text.append(buffer, 0, got);
    return text;
}

TEST(File, OpenModesTable)
{
    // The rows show how the bits combine: 0x02 writes from the start (XYcdef), 0x0A and 0x06 at
    // the end (abcdefXY), and 0x12 empties the file first. Combinations such as 0x08 or 0x11 are
    // refused and leave the content as it was, and 0x42 does not create a missing file.
    const struct {
        std::uint32_t mode;
        bool existed;
        bool opens;
        // Checked only after a successful open and before the write, so a file about to be
        // overwritten shows 6 and an emptied one 0.
        std::int64_t size_after_open;
        const char* content_after_writing_xy;  // null: no file
    } cases[] = {
        {0x01, true, true, 6, "abcdef"},  // read only: the write fails
        {0x01, false, false, 0, nullptr},
        {0x21, true, true, 6, "abcdef"},
        {0x02, true, true, 6, "XYcdef"},
        {0x02, false, true, 0, "XY"},
        {0x0A, true, true, 6, "abcdefXY"},
        {0x03, true, true, 6, "XYcdef"},
        {0x03, false, true, 0, "XY"},
        {0x12, true, true, 0, "XY"},
        {0x13, true, true, 0, "XY"},
        {0x32, false, true, 0, "XY"},
        {0x06, true, true, 6, "abcdefXY"},  // at end
        {0x04, true, false, 0, "abcdef"},
        {0x08, true, false, 0, "abcdef"},
        {0x09, true, false, 0, "abcdef"},
        {0x11, true, false, 0, "abcdef"},
        {0x00, true, false, 0, "abcdef"},
        {0x42, false, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode 0x" << std::hex << c.mode << (c.existed ? " existing" : " missing"));
        const TempDir dir;
        const auto path = dir / "f.bin";
        if (c.existed)
            dir.write("f.bin", "abcdef");
        File file;
        ASSERT_EQ(file.open(path.string(), c.mode), c.opens);
        EXPECT_EQ(file.mode(), c.opens ? c.mode : 0u);
        if (c.opens) {
            EXPECT_EQ(file.size(), c.size_after_open);
            const bool writable = (c.mode & 0x2) != 0;
            EXPECT_EQ(file.write("XY", 2), writable ? 2u : 0u);
            EXPECT_TRUE(file.close());
            EXPECT_FALSE(file.is_open());
        }
        if (c.content_after_writing_xy)
            EXPECT_EQ(TempDir::read(path), c.content_after_writing_xy);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(File, OpeningAnOpenFileFailsWithoutTouchingIt)
{
    const TempDir dir;
    const auto first = dir.write("first", "one");
    File file;
    ASSERT_TRUE(file.open(first.string(), 0x1));
    // Mode 0x12 would create the second file, so its absence afterwards shows that the refusal
    // comes before the disk is touched.
    EXPECT_FALSE(file.open((dir / "second").string(), 0x12));
    EXPECT_EQ(file.mode(), 0x1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "second"));
    char buffer[3];
    ASSERT_EQ(file.read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "one");
}

TEST(File, TextModeReadsCrLfAsLfAndStopsAtCtrlZ)
{
    // The literal is split after \x1a because a hex escape takes in all hex digits that follow, c
    // and d included. Only a CR directly before an LF is dropped: CR CR LF keeps its first CR, and
    // a CR before Ctrl-Z stays.
    const struct {
        const char* bytes;
        std::size_t size;
        const char* text;
    } cases[] = {
        {"a\r\nb", 4, "a\nb"},
        {"a\r", 2, "a\r"},  // a CR at the very end stays
        {"a\rb", 3, "a\rb"},
        {"a\r\r\nb", 5, "a\r\nb"},
        {"\r\n\r\n", 4, "\n\n"},
        {"ab\x1a" "cd", 5, "ab"},
        {"a\r\x1a\nb", 5, "a\r"},
        {"\x1a", 1, ""},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        const auto path = dir.write("t.txt", std::string_view(c.bytes, c.size));
        // With chunk 2 the bytes "a\r\nb" split between CR and LF, yet the text must still be
        // "a\nb"; 64 is longer than every sample.
        for (std::size_t chunk : {1u, 2u, 3u, 64u}) {
            SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(std::string(c.bytes, c.size)) << " chunk " << chunk);
            File text;
            ASSERT_TRUE(text.open(path.string(), 0x1));
            EXPECT_EQ(read_all(text, chunk), c.text);
            File binary;
            ASSERT_TRUE(binary.open(path.string(), 0x21));
            EXPECT_EQ(read_all(binary, chunk), std::string(c.bytes, c.size));
        }
    }
}

TEST(File, CtrlZEndsTextUntilASeek)
{
    const TempDir dir;
    const auto path = dir.write("t.txt", "ab\x1a" "cd");
    File file;
    ASSERT_TRUE(file.open(path.string(), 0x1));
    char buffer[8];
    EXPECT_EQ(file.read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);
    // Offsets count raw bytes: a is 0, b is 1 and Ctrl-Z is 2, so 3 lies just past the mark. The
    // seek also lifts the end state that made the second read return 0.
    EXPECT_EQ(file.seek(3, 0), 3);
    ASSERT_EQ(file.read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cd");
}

TEST(File, SeekRules)
{
    const TempDir dir;
    const auto path = dir.write("s.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.open(path.string(), 0x23));
    // The rows share one open file, so their order matters: 4 from the start, then 2 from the
    // current position gives 6, and -7 from there would be -1 and fails. Origins are 0 for start,
    // 1 for current and 2 for end.
    const struct {
        std::int64_t offset;
        int origin;
        std::int64_t expect;
    } cases[] = {
        {-1, 0, -1}, {-11, 2, -1}, {0, 2, 10}, {-10, 2, 0}, {4, 0, 4}, {2, 1, 6}, {-7, 1, -1}, {0, 3, -1}, {0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << " from " << c.origin);
        EXPECT_EQ(file.seek(c.offset, c.origin), c.expect);
        if (c.expect < 0) {
            EXPECT_EQ(file.last_error().code(), static_cast<std::uint32_t>(EINVAL));
        }
    }
}

TEST(File, PositionsAndSizesBeyondFourGigabytes)
{
    const TempDir dir;
    File file;
    ASSERT_TRUE(file.open((dir / "sparse.bin").string(), 0x32));
    // Lies beyond 2^32; cut to 32 bits it would be 705,032,704. The one byte written at this
    // offset makes the size 5,000,000,001.
    constexpr std::int64_t kFar = 5'000'000'000;
    ASSERT_EQ(file.seek(kFar, 0), kFar);
    ASSERT_EQ(file.write("z", 1), 1u);
    EXPECT_EQ(file.size(), kFar + 1);
    EXPECT_EQ(file.seek(0, 2), kFar + 1);
}

TEST(File, FailuresRefreshTheLastErrorRecord)
{
    const TempDir dir;
    File file;
    EXPECT_FALSE(file.open((dir / "missing.txt").string(), 0x1));
    EXPECT_EQ(file.last_error().code(), static_cast<std::uint32_t>(ENOENT));
    char text[256];
    EXPECT_GT(file.last_error().describe(text, sizeof text), 0u);

    // A plain read-only ::open accepts a folder, so File has to turn it down itself.
    EXPECT_FALSE(file.open(dir.path().string(), 0x1));  // a folder is no file
    EXPECT_EQ(file.last_error().code(), static_cast<std::uint32_t>(EISDIR));

    ASSERT_TRUE(file.open((dir / "w.txt").string(), 0x12));
    EXPECT_EQ(file.last_error().code(), static_cast<std::uint32_t>(EISDIR));  // success keeps it
    char buffer[4];
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);  // write-only
    EXPECT_EQ(file.last_error().code(), static_cast<std::uint32_t>(EBADF));
    EXPECT_TRUE(file.flush());
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.close());
    EXPECT_EQ(file.size(), 0);
}

TEST(File, AttachedDescriptorIsNotClosed)
{
    const TempDir dir;
    const auto path = dir.write("a.txt", "");
    // Opened without O_APPEND, so the appending seen below comes from the attached mode 0x2A.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    {
        File file;
        ASSERT_TRUE(file.attach(fd, 0x2A));
        EXPECT_FALSE(file.attach(fd, 0x2A));
        EXPECT_EQ(file.write("ab", 2), 2u);
        EXPECT_EQ(file.seek(0, 0), 0);
        EXPECT_EQ(file.write("cd", 2), 2u);  // append: still to the end
        EXPECT_TRUE(file.close());
        // The File is closed by now, so it is the negative descriptor that is refused.
        EXPECT_FALSE(file.attach(-1, 0x2));
    }
    EXPECT_EQ(::write(fd, "e", 1), 1);  // still open
    ::close(fd);
    EXPECT_EQ(TempDir::read(path), "abcde");
}

TEST(File, FindsFilesInAnyLetterCaseAndSeparator)
{
    const TempDir dir;
    dir.write("Data/Logic/obj.xml", "ok");
    File file;
    ASSERT_TRUE(file.open(dir.path().string() + "\\data\\LOGIC\\Obj.XML", 0x21));
    char buffer[2];
    ASSERT_EQ(file.read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ok");
}

TEST(AbstractFile, PageSizeIsKnown)
{
    const std::size_t size = kovra::AbstractFile::page_size();
    EXPECT_GE(size, 4096u);
    // A power of two has a single bit set, as in 4096 & 4095 == 0. Zero would pass this test too,
    // which the lower bound above rules out.
    EXPECT_EQ(size & (size - 1), 0u);
}

}  // namespace
