// State bits and the exception mask of object streams.
#include "base/exception.h"
#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/stream_buf_ex.h"
#include "base/io/stream_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

using kovra::io::Failure;
using kovra::io::IStream;
using kovra::io::OStream;
using kovra::io::Stream;

namespace {
// Returns a fixed text if nothing was thrown, so one EXPECT_EQ checks both that a Failure came and
// what it says. Other exception types pass through.
std::string stream_state_failure_text(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}
}  // namespace

TEST(StreamState, WithoutBufferBadButValidUntilFirstRead)
{
    IStream in;
    in.set_exceptions(0);
    EXPECT_EQ(in.state(), Stream::bad);
    // The bad bit alone does not make the stream false; the failed bit does, and the first read
    // adds it.
    EXPECT_TRUE(in);
    std::uint32_t v = 0;
    kovra::io::read_u32(in, v);
    EXPECT_EQ(in.state(), Stream::bad | Stream::failed);
    EXPECT_FALSE(in);
}

TEST(StreamState, BitsThatLeaveTheStreamValid)
{
    const struct {
        std::uint32_t bits;
        bool valid;
        bool reads;
    } cases[] = {
        {Stream::bad, true, false},
        {Stream::end_of_data, true, false},
        {Stream::object_lost, true, true},
        {Stream::failed, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // Eight bytes of value 1 make a successful read give 0x01010101, so v != 0 tells whether
        // the read took place.
        std::stringbuf buffer(std::string(8, '\1'), std::ios_base::in);
        IStream in(&buffer);
        in.set_exceptions(0);
        in.set_state(c.bits);
        EXPECT_EQ(static_cast<bool>(in), c.valid);
        std::uint32_t v = 0;
        kovra::io::read_u32(in, v);
        EXPECT_EQ(v != 0, c.reads);
        // The reading check fails a stream that carries any bit but "object lost".
        EXPECT_EQ(static_cast<bool>(in), c.reads);
    }
}

TEST(StreamState, MaskDecidesWhetherAShortReadThrows)
{
    std::stringbuf buffer("ab", std::ios_base::in);
    IStream quiet(&buffer);
    // The short read sets end_of_data and failed, neither of which is in this mask, so nothing is
    // thrown.
    quiet.set_exceptions(1);
    std::uint32_t v = 0;
    kovra::io::read_u32(quiet, v);
    EXPECT_FALSE(quiet);
    EXPECT_EQ(quiet.state(), Stream::end_of_data | Stream::failed);

    kovra::io::MemBuf memory;
    IStream loud(&memory);
    EXPECT_EQ(stream_state_failure_text([&] { kovra::io::read_u32(loud, v); }), "i/o error ('class kovra::io::MemBuf')");
}

TEST(StreamState, SettingTheMaskOnAFailedStreamThrowsAtOnce)
{
    std::stringbuf buffer("", std::ios_base::in);
    IStream in(&buffer);
    in.set_exceptions(0);
    in.set_state(Stream::failed);
    // set_exceptions tests the state it finds, not just later changes. The expected text holds the
    // buffer's type name as libstdc++ spells it, so it depends on that library.
    EXPECT_EQ(stream_state_failure_text([&] { in.set_exceptions(Stream::failed); }), "i/o error ('class std::__cxx11::basic_stringbuf<char, std::char_traits<char>, std::allocator<char> >')");
    in.set_exceptions(0);
    in.clear();
    EXPECT_EQ(in.state(), 0u);
}

TEST(StreamState, FailedStreamWritesNothingAndKeepsItsState)
{
    kovra::io::MemBuf memory;
    OStream out(&memory);
    out.set_exceptions(0);
    // Both bits must be found unchanged afterwards: a refused write adds nothing to the state.
    out.set_state(Stream::failed | Stream::end_of_data);
    kovra::io::write_u32(out, 5);
    kovra::io::write_string(out, "text");
    EXPECT_EQ(memory.size(), 0u);
    EXPECT_EQ(out.state(), Stream::failed | Stream::end_of_data);

    OStream nowhere;
    EXPECT_EQ(stream_state_failure_text([&] { kovra::io::write_u32(nowhere, 5); }), "i/o error");
    EXPECT_EQ(nowhere.state(), Stream::bad | Stream::failed);
}

TEST(StreamState, FailureNamesTheStream)
{
    // A library buffer names itself; without any buffer the stream's own name is used.
    struct Named : kovra::io::StreamBufEx {
        const char* name() const override { return "saves/profiles.dat"; }
    } named;
    IStream in;
    // This buffer has no bytes to give, so the read fails and the message takes the buffer's
    // name().
    in.set_buffer(&named);
    std::uint32_t v;
    EXPECT_EQ(stream_state_failure_text([&] { kovra::io::read_u32(in, v); }), "i/o error ('saves/profiles.dat')");

    IStream bare;
    bare.set_name("undo");
    // Without a buffer the bad bit is already set, so a mask that holds it throws as soon as it is
    // installed.
    bare.set_exceptions(0);
    EXPECT_EQ(stream_state_failure_text([&] { bare.set_exceptions(Stream::bad); }), "i/o error ('undo')");
}

TEST(StreamState, ErrorRecordTexts)
{
    kovra::io::MemBuf memory;
    IStream in(&memory);
    const kovra::TextualErrorInfo cause("cause");
    char text[128];
    // The text for code 3 comes first and the cause follows with nothing in between.
    kovra::io::Stream::Error(in, &cause, 3).describe(text, sizeof text);
    EXPECT_STREQ(text, " Encrypted g1rw streams are not supported" "cause");
    EXPECT_STREQ(kovra::io::Stream::Error::code_text(0), "");
    EXPECT_STREQ(kovra::io::Stream::Error::code_text(99), "");
}

// Small values are copied in place while the stream is usable; every change of its state or
// buffer must reach that path at once.
TEST(StreamState, InPlaceValuesFollowEveryChangeOfState)
{
    const kovra::TextualErrorInfo cause("cause");
    kovra::io::MemBuf memory;
    OStream out(&memory);
    out.set_exceptions(0);
    // The steps build on each other and must stay in this order: "cleared" undoes the bit set
    // before it, and the buffer is taken away last because later writes could not reach the
    // memory.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool writes;
    } steps[] = {
        {"none", [] {}, true},
        {"end of data set", [&] { out.set_state(Stream::end_of_data); }, false},
        {"cleared", [&] { out.clear(); }, true},
        {"object lost set", [&] { out.set_state(Stream::object_lost); }, true},
        {"failed with a cause", [&] { out.fail_with(cause); }, false},
        {"cleared again", [&] { out.clear(); }, true},
        {"buffer taken away", [&] { out.set_buffer(nullptr); }, false},
    };
    // Goes through 4, 4, 8, 12, 12, 16, 16 over the seven steps.
    std::size_t written = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        kovra::io::write_u32(out, 7);
        written += step.writes ? 4 : 0;
        EXPECT_EQ(memory.size(), written);
    }

    IStream in(&memory);
    in.set_exceptions(0);
    std::uint32_t v = 0;
    kovra::io::read_u32(in, v);
    EXPECT_EQ(v, 7u);
    // The stream has read 4 of the 16 bytes. The blocked read must deliver nothing, so v is reset
    // to 0 and has to stay 0; after clear() reading goes on with another 7.
    in.set_state(Stream::end_of_data);
    v = 0;
    kovra::io::read_u32(in, v);
    EXPECT_EQ(v, 0u);
    in.clear();
    kovra::io::read_u32(in, v);
    EXPECT_EQ(v, 7u);
}
