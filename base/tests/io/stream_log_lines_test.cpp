// The lines that object streams and their registries write to the log for damaged or
// unreadable input, checked word for word in the default log of a fresh process.
#include "base/objects/factory.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/registry.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"

#include "base/tests/fresh_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using kovra::io::IStream;
using kovra::io::Object;
using kovra::io::OStream;
using platform::testing::TempDir;

// Its load reads `bytes` bytes of a body that holds 4.
struct Partial : Object {
    // Must not exceed 8, the size of the array in load(). A value other than 4 makes the bytes
    // consumed differ from the stored body length, which read_object then logs.
    std::size_t bytes = 4;
    void save(OStream&) const override {}
    void load(IStream& in) override
    {
        char data[8];
        in.read(data, bytes);
    }
};
struct TwoBytes : Partial {
    // Set in the constructor because read_object creates and loads the object in one call, with no
    // chance to set the field in between.
    TwoBytes() { bytes = 2; }
};
struct EightBytes : Partial {
    EightBytes() { bytes = 8; }
};
// Built before the tests run, as namespace-scope constants, which makes the two classes known by
// these names. The names must match those in the test's bytes, or the log would say that the
// factory was not found.
const kovra::Factory<TwoBytes, 3> two_bytes_factory("class kovra::test::TwoBytes");
const kovra::Factory<EightBytes, 3> eight_bytes_factory("class kovra::test::EightBytes");

std::string stream_log_lines_le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// A reference to a name not seen before: id 0, the name's length, the name. For "A" that is 4 + 4
// + 1 = 9 bytes.
std::string stream_log_lines_name_ref(const std::string& name)
{
    return stream_log_lines_le32(0) + stream_log_lines_le32(static_cast<std::uint32_t>(name.size())) + name;
}

// Takes at most `room` bytes, then refuses: writes that fail part-way.
class FullBuf : public std::streambuf {
public:
    explicit FullBuf(std::size_t room) : m_room(room) {}

protected:
    // No put area is set up, so each character written arrives here and the room is counted to the
    // byte. The inherited bulk write stops at the first refusal and reports the shorter count.
    int_type overflow(int_type c) override
    {
        // Testing for 0 first keeps the unsigned counter from wrapping.
        if (m_room == 0 || traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::eof();
        --m_room;
        return c;
    }

private:
    std::size_t m_room;
};

}  // namespace

TEST(StreamLogLines, DamagedInputIsLoggedWordForWord)
{
    kovra::testing::expect_in_fresh_process([](const TempDir& folder) {
        // The bytes hold a leading 2, the factory reference, the body length if the flags provide
        // for one, and the body. In the first case the length 4 lets the reader step over four
        // zero bytes; with flags 0 there is no length and skipping fails. In the last two cases
        // the length is 4 and load() takes 2 or 8 bytes; "efgh" is there so that the longer read
        // itself succeeds.
        const struct {
            const char* what;
            // The 4097-byte name is supplied in full, so it is the length that is refused and not
            // a short read. Length 30 with five letters passes that check and fails on reading.
            std::string bytes;
            std::uint32_t flags;  // the stream's flags; legacy input goes through its header
            bool legacy;
            std::string lines;
        } cases[] = {
            {"skipped object", stream_log_lines_le32(2) + stream_log_lines_name_ref("class kovra::test::Gone") + stream_log_lines_le32(4) + stream_log_lines_le32(0), 2, false,
             "[kovra.io] warning: `class kovra::test::Gone' factory not found.\n"
             "[kovra.io] warning: Object skipped.\n"},
            {"no body lengths", stream_log_lines_le32(2) + stream_log_lines_name_ref("Unknown") + stream_log_lines_le32(0), 0, false,
             "[kovra.io] warning: `Unknown' factory not found.\n[kovra.io] error: Failed to skip object.\n"},
            {"length not available", stream_log_lines_le32(2) + stream_log_lines_name_ref("Unknown") + stream_log_lines_le32(0xFFFFFFFF), 2, false,
             "[kovra.io] warning: `Unknown' factory not found.\n"
             "[kovra.io] error: Data length is not available for skipping.\n"},
            {"body beyond the stream", stream_log_lines_le32(2) + stream_log_lines_name_ref("Unknown") + stream_log_lines_le32(1000) + "x", 2, false,
             "[kovra.io] warning: `Unknown' factory not found.\n"
             "[kovra.io] error: Seek failed while skipping data.\n"},
            {"name length 0", stream_log_lines_le32(2) + stream_log_lines_le32(0) + stream_log_lines_le32(0), 2, false,
             "[kovra.io] error: Invalid factory name length (0).\n"},
            {"name length 4097", stream_log_lines_le32(2) + stream_log_lines_le32(0) + stream_log_lines_le32(4097) + std::string(4097, 'n'), 2, false,
             "[kovra.io] error: Invalid factory name length (4097).\n"},
            {"factory id never read", stream_log_lines_le32(2) + stream_log_lines_le32(3), 2, false,
             "[kovra.io] error: Invalid factory id (3) while loading object. There are 0 factories loaded at the "
             "time.\n"},
            {"name cut short", stream_log_lines_le32(2) + stream_log_lines_le32(0) + stream_log_lines_le32(30) + "short", 2, false,
             "[kovra.io] error: Reading factory name failed.\n"},
            {"name length missing", stream_log_lines_le32(2) + stream_log_lines_le32(0), 2, false,
             "[kovra.io] error: Failed to read factory name length.\n"},
            // Legacy streams have no body lengths: the object cannot be passed over either.
            {"legacy id missing", stream_log_lines_le32(2) + stream_log_lines_le32(0), 2, true,
             "[kovra.io] error: Failed to read factory id.\n[kovra.io] error: Failed to skip object.\n"},
            {"legacy id 0", stream_log_lines_le32(2) + stream_log_lines_le32(0) + stream_log_lines_le32(0), 2, true,
             "[kovra.io] error: Invalid factory id (0) while loading object. There are 0 factories loaded at the "
             "time.\n[kovra.io] error: Failed to skip object.\n"},
            {"loaded less", stream_log_lines_le32(2) + stream_log_lines_name_ref("class kovra::test::TwoBytes") + stream_log_lines_le32(4) + "abcd", 2, false,
             "[] error: Object: class kovra::test::TwoBytes - loaded less than must\n"},
            {"loaded more", stream_log_lines_le32(2) + stream_log_lines_name_ref("class kovra::test::EightBytes") + stream_log_lines_le32(4) + "abcdefgh", 2, false,
             "[] error: Object: class kovra::test::EightBytes - loaded more than must\n"},
        };
        std::string failures;
        std::size_t logged = 0;
        for (const auto& c : cases) {
            std::stringbuf buffer(c.bytes, std::ios_base::in);
            IStream in(&buffer);
            in.set_exceptions(0);
            in.set_flags(c.flags);
            // These bytes have no signature, so read_header makes the stream legacy, drops the
            // length-prefix flag and leaves the position at byte 0.
            if (c.legacy)
                in.read_header();
            std::unique_ptr<Object> object(in.read_object());
            const std::string log = kovra::testing::default_log_text();
            // The log keeps growing, so each case is compared with the part added since the
            // previous one. min() keeps substr() from throwing should the log be shorter than the
            // offset. Mismatches are collected, so one case does not hide the rest.
            failures += kovra::testing::compare_text(c.what, c.lines, log.substr(std::min(logged, log.size())));
            logged = log.size();
        }
        return failures;
    });
}

TEST(StreamLogLines, FailedWritesOfFactoryReferences)
{
    kovra::testing::expect_in_fresh_process([](const TempDir& folder) {
        std::string failures;
        // Both formats run in one process and share one log, which is why the expected pair of
        // lines is compared twice over below.
        for (const bool legacy : {false, true}) {
            std::unique_ptr<kovra::io::Registry> registry;
            if (legacy)
                registry = std::make_unique<kovra::io::Registry1>();
            else
                registry = std::make_unique<kovra::io::Registry2>();
            // Room for the first reference to "A" only.
            FullBuf buffer(legacy ? 5 : 9);
            // A first reference to "A" takes 9 bytes in the current format and 5 in the legacy
            // one, so the buffer is full when the first call returns.
            OStream out(&buffer);
            out.set_exceptions(0);
            // The first call makes "A" known, so the second has to write its id. "B" is new, so
            // the third tries to write the name; the two failures therefore log different lines.
            const bool first = registry->write_factory(out, "A");
            const bool second = registry->write_factory(out, "A");
            const bool third = registry->write_factory(out, "B");
            if (!first || second || third)
                failures += std::string(legacy ? "legacy" : "current") + ": unexpected results\n";
        }
        // Failed writes of a known name report the id, of a new name the name.
        const std::string expected = "[kovra.io] error: Failed to write factory id.\n"
                                     "[kovra.io] error: Failed to write factory name.\n";
        return failures + kovra::testing::compare_text("log", expected + expected,
                                                       kovra::testing::default_log_text());
    });
}
