/*
 * Opens files through an archive stream and checks what the caller gets: whether the file counts
 * as legacy, the number decoded from it, and the failure text when the path is missing or the data
 * ends.
 */
#include "base/exception.h"
#include "base/io/iarc_stream.h"
#include "base/io/ofstream.h"
#include "base/io/stream_values.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using kovra::io::IArcStream;
using kovra::io::Stream;
using platform::testing::TempDir;

TEST(IArcStream, MissingPathThrowsWhateverMaskIsGiven)
{
    TempDir dir;
    const std::string path = (dir / "saves/profiles.dat").string();
    IArcStream in;
    try {
        in.open(path.c_str(), 0, 0);
        FAIL() << "no failure";
    } catch (const kovra::io::Failure& failure) {
        // Nothing stands before the path here, so the text begins with a space. The open throws
        // although its mask argument is 0.
        EXPECT_EQ(std::string(failure.what()), " ('" + path + "')");
    }
}

TEST(IArcStream, ReadsCurrentAndLegacyFilesAndNamesThePath)
{
    TempDir dir;
    const std::string current = (dir / "current.dat").string();
    {
        kovra::io::OFStream out(current.c_str());
        kovra::io::write_u32(out, 77);
    }
    // The explicit length 4 keeps the three zero bytes; without it the string would end after the
    // first byte.
    const std::string legacy = dir.write("legacy.dat", std::string("\x05\0\0\0", 4)).string();
    const struct {
        const std::string* path;
        std::uint32_t expect;
        bool legacy;
    } cases[] = {{&current, 77, false}, {&legacy, 5, true}};
    IArcStream in;
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.path);
        in.open(c.path->c_str(), 0, 13);  // reopening replaces the buffer
        EXPECT_EQ(in.is_legacy(), c.legacy);
        std::uint32_t value = 0;
        kovra::io::read_u32(in, value);
        EXPECT_EQ(value, c.expect);
        // The file holds one number, so a second read runs out of data, which throws under mask
        // 13.
        try {
            kovra::io::read_u32(in, value);
            FAIL() << "no failure";
        } catch (const kovra::io::Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), "i/o error ('" + *c.path + "')");
        }
    }
}
