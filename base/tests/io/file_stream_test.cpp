// Object streams over files: the header on disk, legacy files, failures that name the file.
#include "base/exception.h"
#include "base/io/ifstream.h"
#include "base/io/ofstream.h"
#include "base/io/stream_values.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using kovra::io::IFStream;
using kovra::io::OFStream;
using kovra::io::Stream;
using platform::testing::TempDir;

namespace {
// Runs the action and returns the text of the stream failure it throws. Other exception types pass
// through and end the test; the fixed text for no failure makes a missing throw visible in the
// comparison.
std::string failure_text(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kovra::io::Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

// Copies the number's bytes as they lie in memory, so the result is little-endian on a
// little-endian machine: 2 gives 02 00 00 00.
std::string le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
}  // namespace

TEST(FileStream, WritesHeaderThenItemsAndReadsThemBack)
{
    TempDir dir;
    const std::string path = (dir / "stats.dat").string();
    {
        OFStream out(path.c_str(), 0x12, 13);
        kovra::io::write_u32(out, 0);
        kovra::io::write_string(out, "player");
        const std::vector<std::uint32_t> scores{3, 1, 4};
        kovra::io::write_container(out, scores, [](kovra::io::OStream& o, std::uint32_t v) { kovra::io::write_u32(o, v); });
        ASSERT_TRUE(out);
    }
    // 17 bytes of tag, 4 of flags and the 4 of the first number written make 25. The tag has no
    // terminating zero.
    EXPECT_EQ(TempDir::read(path).substr(0, 25), std::string("kovra::io::Stream") + le32(2) + le32(0));

    IFStream in(path.c_str(), 1, 13);
    EXPECT_FALSE(in.is_legacy());
    EXPECT_EQ(in.flags(), 2u);
    // Opening has already consumed the header: 17 + 4 = 21. Positions count from the start of the
    // file, header included.
    EXPECT_EQ(in.tellg(), 21);
    // Starts at a value other than the stored 0, so a read that did nothing would be noticed.
    std::uint32_t version = 9;
    std::string name;
    std::vector<std::uint32_t> scores;
    kovra::io::read_u32(in, version);
    kovra::io::read_string(in, name);
    kovra::io::read_container(in, scores, [](kovra::io::IStream& i) {
        std::uint32_t v = 0;
        kovra::io::read_u32(i, v);
        return v;
    });
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(name, "player");
    EXPECT_EQ(scores, (std::vector<std::uint32_t>{3, 1, 4}));
    ASSERT_TRUE(in.seekg(0, std::ios_base::beg));
    // Seeking to the beginning stops at the first item, not at the tag, so a rewind cannot read
    // the header as data.
    EXPECT_EQ(in.tellg(), 21);
    ASSERT_TRUE(in.seekg(0, std::ios_base::end));

    // Past the end under mask 13: "i/o error" naming the file.
    std::uint32_t more;
    EXPECT_EQ(failure_text([&] { kovra::io::read_u32(in, more); }), "i/o error ('" + path + "')");
}

TEST(FileStream, LegacyFilesAreReadFromByteZero)
{
    TempDir dir;
    std::string wrong17 = std::string("kovra::io::Stream") + le32(2);
    // Changes the last letter of the tag. The other two cases are shorter than the tag, and the
    // one of ten bytes matches it as far as it goes.
    wrong17[16] = 's';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"three.dat", "abc"}, {"ten.dat", "kovra::io:"}, {"wrong17.dat", wrong17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes).string();
        IFStream in(path.c_str(), 1, 13);
        EXPECT_TRUE(in.is_legacy());
        // Looking for a 17-byte tag in a 3-byte file reaches its end; that must leave no error
        // behind, or the read below would fail.
        EXPECT_EQ(in.state(), 0u);
        EXPECT_EQ(in.tellg(), 0);
        EXPECT_EQ(in.flags() & Stream::flag_length_prefix, 0u);
        std::string start(3, '\0');
        EXPECT_TRUE(in.read(start.data(), 3));
        EXPECT_EQ(start, c.bytes.substr(0, 3));
    }
}

TEST(FileStream, MissingFileFailsWithTheSystemReasonAndTheName)
{
    TempDir dir;
    const std::string path = (dir / "missing.dat").string();
    EXPECT_EQ(failure_text([&] { IFStream in(path.c_str(), 1, 13); }), "No such file or directory ('" + path + "')");

    // Mask 1 lets the open fail without throwing, so the caller has to test the stream.
    IFStream quiet(path.c_str(), 0, 1);  // where a missing file is not an error
    EXPECT_FALSE(quiet.is_open());
    EXPECT_FALSE(quiet);
}

TEST(FileStream, ShortReadUnderMaskOneFailsQuietly)
{
    TempDir dir;
    // Two bytes follow the header where a number needs four.
    const std::string path = dir.write("short.dat", std::string("kovra::io::Stream") + le32(2) + "ab").string();
    IFStream in(path.c_str(), 1, 1);
    std::uint32_t v = 7;
    kovra::io::read_u32(in, v);
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(v, 7u);
    EXPECT_FALSE(in);
    EXPECT_EQ(in.state(), Stream::end_of_data | Stream::failed);
}

TEST(FileStream, HeaderlessStreamsWriteAndExpectNoHeader)
{
    TempDir dir;
    const std::string path = (dir / "raw.dat").string();
    OFStream out;
    out.set_flags(out.flags() | Stream::flag_headerless);
    out.open(path.c_str());
    kovra::io::write_u32(out, 5);
    out.close();
    EXPECT_TRUE(out);
    EXPECT_EQ(TempDir::read(path), le32(5));

    IFStream in;
    // The flag has to be set before open, since opening is when the header is looked for.
    in.set_flags(in.flags() | Stream::flag_headerless);
    in.open(path.c_str());
    std::uint32_t v = 0;
    kovra::io::read_u32(in, v);
    EXPECT_EQ(v, 5u);
}
