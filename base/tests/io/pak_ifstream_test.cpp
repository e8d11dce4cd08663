/*
 * Writes small files into a temporary folder and opens them with PakIFStream, to pin down what
 * opening does with a stream that has a header, a path that does not exist and bytes without the
 * signature.
 */
#include "base/exception.h"
#include "base/io/pak_ifstream.h"
#include "base/io/stream_values.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using kovra::corvel::PakIFStream;
using platform::testing::TempDir;

namespace {
std::string pak_ifstream_le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
}  // namespace

TEST(PakIFStream, ReadsACurrentStreamThroughThePackLayer)
{
    TempDir dir;
    const auto path = dir.write("levels/marks.dat", std::string("kovra::io::Stream") + pak_ifstream_le32(2) + pak_ifstream_le32(3) + "abc");
    PakIFStream in(path.c_str());
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(in.flags(), 2u);
    std::string text;
    kovra::io::read_string(in, text);
    EXPECT_EQ(text, "abc");
    std::uint32_t v = 5;
    // With the mask at 0 the short read below is recorded in the state instead of being thrown.
    in.set_exceptions(0);
    kovra::io::read_u32(in, v);  // a block read longer than what is left delivers nothing
    EXPECT_EQ(v, 5u);
    EXPECT_FALSE(in);
}

TEST(PakIFStream, MissingPathIsNotReported)
{
    TempDir dir;
    PakIFStream in((dir / "absent.dat").c_str());
    EXPECT_FALSE(in.is_open());
    // A missing path leaves the state at 0, so is_open() is what tells the caller.
    EXPECT_EQ(in.state(), 0u);
}

TEST(PakIFStream, LegacyStreamCannotBeRewound)
{
    TempDir dir;
    const auto path = dir.write("old.dat", "legacy bytes");
    try {
        PakIFStream in(path.c_str());
        FAIL() << "no failure";
    } catch (const kovra::io::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Failed to open legacy stream. ('" + path.string() + "')");
    }
}
