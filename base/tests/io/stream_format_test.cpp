// The byte format of object streams, through memory buffers: header, legacy input, values,
// strings, containers and the checks that keep damaged input from allocating.
#include "base/exception.h"
#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/io/value_containers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

using kovra::io::IStream;
using kovra::io::MemBuf;
using kovra::io::OStream;
using kovra::io::Stream;

namespace {

std::string stream_format_contents(const MemBuf& buffer)
{
    return std::string(buffer.data() ? buffer.data() : "", buffer.size());
}

// An input stream over fixed bytes (a std::stringbuf can tell its size, like the library's buffers).
struct BytesIn {
    // `buffer` is declared before `in`, so it is built first and destroyed last, and the pointer
    // given to the stream stays valid as long as the stream lives. Swapping the two members would
    // break that.
    explicit BytesIn(std::string bytes, std::uint32_t mask = Stream::default_exceptions)
        : buffer(std::move(bytes), std::ios_base::in), in(&buffer)
    {
        in.set_exceptions(mask);
    }
    std::stringbuf buffer;
    IStream in;
};

// Copies the number's bytes as they lie in memory, which is little-endian order on a little-endian
// host: 2 becomes 02 00 00 00.
std::string stream_format_le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

}  // namespace

TEST(StreamHeader, WrittenAsSignatureAndFlagsTwo)
{
    MemBuf buffer;
    OStream out(&buffer);
    out.write_header();
    kovra::io::write_u32(out, 7);
    // The signature is 17 bytes and the flags 4, which gives the header size of 21; the value 7
    // takes bytes 21 to 24.
    EXPECT_EQ(stream_format_contents(buffer), std::string("kovra::io::Stream") + stream_format_le32(2) + stream_format_le32(7));
    EXPECT_EQ(out.header_size(), 21u);

    IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    EXPECT_FALSE(in.is_legacy());
    EXPECT_EQ(in.flags(), 2u);
    EXPECT_EQ(in.header_size(), 21u);
    std::uint32_t value = 0;
    kovra::io::read_u32(in, value);
    EXPECT_EQ(value, 7u);
    ASSERT_TRUE(in.seekg(0, std::ios_base::beg));  // data positions start after the header
    EXPECT_EQ(in.tellg(), 21);
}

TEST(StreamHeader, FlagsFromFileAreMergedAndBitOneDropped)
{
    // The file holds 0x105. The bits 0x4 and 0x100 reach the stream, 0x1 is masked out, and 0x2
    // ends up clear because the file does not have it, so the result is 0x104.
    BytesIn source(std::string("kovra::io::Stream") + stream_format_le32(0x1 | 0x4 | 0x100));
    source.in.read_header();
    EXPECT_EQ(source.in.flags(), 0x4u | 0x100u);  // 0x2 cleared, 0x1 never taken from a file
}

TEST(StreamHeader, InputWithoutSignatureIsLegacyFromByteZero)
{
    const std::string signature = "kovra::io::Stream";
    std::string wrong17 = signature + stream_format_le32(2);
    // Index 16 is the last of the 17 signature characters, so the input differs from a real header
    // in that one place.
    wrong17[16] = 'X';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"3 bytes", "abc"},
        {"10 bytes starting like the signature", "kovra::io:"},
        {"wrong 17th character", wrong17},
        {"signature without flags", signature + "\x02\x00"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BytesIn source(c.bytes);
        source.in.read_header();  // mask 13: the probe must not throw
        EXPECT_TRUE(source.in.is_legacy());
        EXPECT_EQ(source.in.state(), 0u);
        EXPECT_EQ(source.in.flags() & Stream::flag_length_prefix, 0u);
        EXPECT_EQ(source.in.header_size(), 0u);
        EXPECT_EQ(source.in.tellg(), 0);
        // Reading one byte proves that what the probe consumed was given back. The empty case is
        // left out because its read would fail, and the default mask would make it throw.
        if (!c.bytes.empty()) {
            char first = 0;
            EXPECT_TRUE(source.in.read(&first, 1));
            EXPECT_EQ(first, c.bytes[0]);
        }
    }
}

TEST(StreamHeader, ProbeRestoresStateAndMask)
{
    // The mask and object_lost are set beforehand, so a probe that put either back to a default
    // would show.
    BytesIn source(std::string("kovra::io::Stream") + stream_format_le32(2), 1);
    source.in.set_state(Stream::object_lost);
    source.in.read_header();
    EXPECT_EQ(source.in.exceptions(), 1u);
    EXPECT_EQ(source.in.state(), Stream::object_lost);
    EXPECT_FALSE(source.in.is_legacy());
}

TEST(StreamValues, RoundTripThroughMemory)
{
    struct Rect {
        std::int32_t left, top, right, bottom;
    };
    struct PointF {
        float x, y;
    };
    MemBuf buffer;
    OStream out(&buffer);
    // The template argument is the number of bytes stored. Nothing in the stream marks where one
    // value ends and the next begins, so the reads further down must keep the same order and
    // widths.
    kovra::io::write_pod<1>(out, true);
    kovra::io::write_pod<1>(out, 'k');
    kovra::io::write_pod<4>(out, -5);
    kovra::io::write_pod<4>(out, 2.5f);
    kovra::io::write_pod8(out, PointF{1.5f, -2.0f});
    kovra::io::write_pod<8>(out, 0.125);
    kovra::io::write_16_bytes(out, Rect{1, 2, 3, 4});
    // The explicit length 5 keeps the zero byte inside the string; built from the literal alone it
    // would end after 'h'. The stored length carries the reader past the zero.
    kovra::io::write_string(out, std::string("h\0llo", 5));
    kovra::io::write_wstring(out, u"\u0416ab");
    // A null name comes back as an empty string; item_name starts as "x" so that this shows as a
    // real change.
    kovra::io::write_progress_item(out, nullptr, 9);
    const std::vector<std::string> names{"one", "", "three"};
    kovra::io::write_container(out, names, [](OStream& o, const std::string& s) { kovra::io::write_string(o, s); });
    ASSERT_TRUE(out);

    IStream in(&buffer);
    bool flag = false;
    char c = 0;
    std::int32_t i = 0;
    float f = 0;
    PointF p{};
    double d = 0;
    Rect r{};
    std::string s;
    std::u16string w;
    std::string item_name = "x";
    std::uint32_t item_count = 0;
    // Starts with an element, so the comparison with `names` also proves that read_container
    // replaces the old contents rather than appending to them.
    std::vector<std::string> read_names{"stale"};
    kovra::io::read_pod<1>(in, flag);
    kovra::io::read_pod<1>(in, c);
    kovra::io::read_pod<4>(in, i);
    kovra::io::read_pod<4>(in, f);
    kovra::io::read_pod8(in, p);
    kovra::io::read_pod<8>(in, d);
    kovra::io::read_16_bytes(in, r);
    kovra::io::read_string(in, s);
    kovra::io::read_wstring(in, w);
    kovra::io::read_progress_item(in, item_name, item_count);
    kovra::io::read_container(in, read_names, [](IStream& i) {
        std::string text;
        kovra::io::read_string(i, text);
        return text;
    });
    ASSERT_TRUE(in);
    EXPECT_TRUE(flag);
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(i, -5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, -2.0f);
    EXPECT_EQ(d, 0.125);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(s, std::string("h\0llo", 5));
    EXPECT_EQ(w, u"\u0416ab");
    EXPECT_EQ(item_name, "");
    EXPECT_EQ(item_count, 9u);
    EXPECT_EQ(read_names, names);
    char extra;
    EXPECT_THROW(in.read_some(&extra, 1), kovra::io::Failure);  // everything written was read
}

TEST(StreamValues, StringLayouts)
{
    MemBuf buffer;
    OStream out(&buffer);
    kovra::io::write_string(out, "");
    kovra::io::write_wstring(out, u"abc");
    // A string is a 4-byte length followed by its characters. For 16-bit strings the length counts
    // units, not bytes: "abc" is stored as 3 and then 6 bytes.
    EXPECT_EQ(stream_format_contents(buffer), stream_format_le32(0) + stream_format_le32(3) + std::string("a\0b\0c\0", 6));

    // Length 0xFFFFFFFF is followed at once by the next string's length, 1, so taking even one
    // byte for the first string would spoil the second.
    BytesIn source(stream_format_le32(0xFFFFFFFF) + stream_format_le32(1) + "z");
    std::string text = "old";
    source.in.read_string(text);
    EXPECT_EQ(text, "");  // the "no string" length reads no bytes
    source.in.read_string(text);
    EXPECT_EQ(text, "z");
    EXPECT_TRUE(source.in);
}

TEST(StreamValues, ContainerCounts)
{
    // The trailing 4 is the size of one element in bytes, which lets the count be held against the
    // bytes that are left. The second case below leaves it out.
    const auto read_u32s = [](IStream& in, std::vector<std::uint32_t>& items) -> IStream& {
        return kovra::io::read_container(
            in, items,
            [](IStream& i) {
                std::uint32_t v = 0;
                kovra::io::read_u32(i, v);
                return v;
            },
            4);
    };
    {
        // 0xFFFFFFFE in the count's place is an escape: the real count, here 2, is in the next
        // four bytes. The old element 99 is dropped.
        BytesIn source(stream_format_le32(0xFFFFFFFE) + stream_format_le32(2) + stream_format_le32(10) + stream_format_le32(20));
        std::vector<std::uint32_t> items{99};
        read_u32s(source.in, items);
        EXPECT_EQ(items, (std::vector<std::uint32_t>{10, 20}));
        EXPECT_TRUE(source.in);
    }
    {
        // The count says 5, the stream ends after 3: 3 elements and a failed stream.
        BytesIn source(stream_format_le32(5) + stream_format_le32(1) + stream_format_le32(2) + stream_format_le32(3), 0);
        std::vector<std::uint32_t> items;
        // No element size is passed, so the count of 5 is accepted although 12 bytes follow. The
        // fourth read fails and its value is not added, which leaves 3 elements.
        kovra::io::read_container(source.in, items, [](IStream& i) {
            std::uint32_t v = 0;
            kovra::io::read_u32(i, v);
            return v;
        });
        EXPECT_EQ(items.size(), 3u);
        EXPECT_FALSE(source.in);
    }
}

TEST(StreamValues, ClaimsLargerThanTheBytesLeftFailWithoutReading)
{
    // Each claim is more than the bytes behind it: 4 characters against 3, 2 units or 4 bytes
    // against 3, 2 elements or 8 bytes against 7. The huge ones would ask for gigabytes if memory
    // were set aside before the check.
    const struct {
        const char* what;
        std::string bytes;
        int kind;  // 0 string, 1 16-bit string, 2 container of 4-byte elements
    } cases[] = {
        {"string of 2 GiB", stream_format_le32(0x7FFFFFFF) + "abc", 0},
        {"string one byte too long", stream_format_le32(4) + "abc", 0},
        {"16-bit string of 4 G units", stream_format_le32(0xFFFFFFFE) + "abcd", 1},
        {"16-bit string, odd byte short", stream_format_le32(2) + "abc", 1},
        {"container count after escape", stream_format_le32(0xFFFFFFFE) + stream_format_le32(0xFFFFFFF0) + stream_format_le32(1), 2},
        {"container of 2 elements in 7 bytes", stream_format_le32(2) + "1234567", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BytesIn source(c.bytes, 0);
        if (c.kind == 0) {
            std::string text = "old";
            source.in.read_string(text);
            EXPECT_EQ(text, "");
        } else if (c.kind == 1) {
            std::u16string text = u"old";
            source.in.read_wstring(text);
            EXPECT_EQ(text, u"");
        } else {
            std::uint32_t count = 1;
            EXPECT_FALSE(source.in.read_count(count, 4));
            EXPECT_EQ(count, 0u);
        }
        EXPECT_EQ(source.in.state(), Stream::end_of_data | Stream::failed);
    }
}

// A buffer that cannot tell its size or position: strings are read in chunks as they arrive.
class UnknownSizeBuf : public std::streambuf {
public:
    explicit UnknownSizeBuf(std::string bytes) : m_bytes(std::move(bytes))
    {
        // The get area points into m_bytes, which must therefore stay unchanged while the buffer
        // is in use. Past its end the inherited underflow() reports end of file.
        setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

protected:
    std::streamsize showmanyc() override { return 0; }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }

private:
    std::string m_bytes;
};

TEST(StreamValues, HugeLengthOnBufferOfUnknownSizeFailsQuickly)
{
    // The length claims almost 4 GiB and 100000 bytes arrive. The partial text is thrown away: the
    // result is empty, not 100000 letters.
    UnknownSizeBuf buffer(stream_format_le32(0xFFFFFFF0) + std::string(100000, 'a'));
    IStream in(&buffer);
    in.set_exceptions(0);
    std::string text;
    in.read_string(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(in.state(), Stream::end_of_data | Stream::failed);
}

// Values copied in place while they fit the buffer's window and through the buffer where they
// do not: the bytes and the values read back are the same however the windows fall.
TEST(StreamValues, ValuesAcrossTheEdgesOfTheBuffersWindow)
{
    struct Wide {
        std::uint32_t a, b, c, d;
    };
    std::string expect;
    // One round is 1 + 4 + 16 = 21 bytes, an odd number, so the values drift against a window of
    // even size and get split at different places.
    const auto write_all = [&](OStream& out) {
        expect.clear();
        for (std::uint32_t i = 0; i < 3000; ++i) {
            const auto byte = static_cast<std::uint8_t>(i);
            kovra::io::write_pod<1>(out, byte);
            kovra::io::write_u32(out, i * 2654435761u);
            kovra::io::write_16_bytes(out, Wide{i, ~i, i * 3, 7});
            expect += std::string(1, static_cast<char>(byte)) + stream_format_le32(i * 2654435761u) + stream_format_le32(i) + stream_format_le32(~i) + stream_format_le32(i * 3) + stream_format_le32(7);
            // Every 97th round adds a string of i % 300 characters: 0 at i = 0, 97 at 97, 88 at
            // 388. The changing lengths shift the later values further against the windows.
            if (i % 97 == 0) {
                kovra::io::write_string(out, std::string(i % 300, 'x'));
                expect += stream_format_le32(i % 300) + std::string(i % 300, 'x');
            }
        }
    };
    // An ASSERT here leaves just the lambda, not the test. Checking the stream in each round names
    // the first one that failed.
    const auto read_all = [](IStream& in) {
        for (std::uint32_t i = 0; i < 3000; ++i) {
            std::uint8_t byte = 0;
            std::uint32_t value = 0;
            Wide wide{};
            kovra::io::read_pod<1>(in, byte);
            kovra::io::read_u32(in, value);
            kovra::io::read_16_bytes(in, wide);
            ASSERT_TRUE(in) << i;
            ASSERT_EQ(byte, static_cast<std::uint8_t>(i));
            ASSERT_EQ(value, i * 2654435761u);
            ASSERT_EQ(wide.b, ~i);
            if (i % 97 == 0) {
                std::string text;
                kovra::io::read_string(in, text);
                ASSERT_EQ(text, std::string(i % 300, 'x')) << i;
            }
        }
        std::uint32_t past_the_end = 5;
        kovra::io::read_u32(in, past_the_end);
        EXPECT_EQ(in.state(), Stream::end_of_data | Stream::failed);
        EXPECT_EQ(past_the_end, 5u);
    };

    MemBuf memory;  // grows while written
    {
        OStream out(&memory);
        write_all(out);
        ASSERT_TRUE(out);
    }
    EXPECT_EQ(stream_format_contents(memory), expect);
    IStream from_memory(&memory);
    // The last read in read_all runs off the end on purpose and must set the state instead of
    // throwing.
    from_memory.set_exceptions(0);
    read_all(from_memory);

    std::stringbuf text;  // a standard buffer with windows of its own
    {
        OStream out(&text);
        write_all(out);
        ASSERT_TRUE(out);
    }
    EXPECT_EQ(text.str(), expect);
    BytesIn from_text(text.str(), 0);
    read_all(from_text.in);
}

TEST(StreamValues, FailedReadKeepsTheValue)
{
    struct Pooled {  // stands for a pooled text handle
        Pooled() = default;
        explicit Pooled(const char* t) : text(t) {}
        std::string text = "kept";
    };
    // The length says 3 and 2 bytes follow, so the string read fails and `pooled` keeps its
    // default text. The u32 read then meets a stream that has already failed, and leaves 42 alone.
    BytesIn source(stream_format_le32(3) + "ab", 0);
    std::uint32_t v = 42;
    Pooled pooled;
    kovra::io::read_pooled_string(source.in, pooled);
    kovra::io::read_u32(source.in, v);
    EXPECT_EQ(pooled.text, "kept");
    EXPECT_EQ(v, 42u);
}

namespace {

// Bytes whose end cannot be asked for: a count is then taken on trust and the reads come short.
struct UnseekableBytes : std::stringbuf {
    explicit UnseekableBytes(const std::string& bytes) : std::stringbuf(bytes, std::ios_base::in) {}
    // Returning -1 is how a stream buffer reports a failed seek. The get area is untouched, so
    // in_avail() still works and can show how much was consumed.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
};

}  // namespace

// A vector of u32 values (moved in blocks) against a deque of them (moved value by value): the
// same bytes written, the same values and stream state read back, whole or cut short.
TEST(StreamValues, U32VectorsMoveAsTheirValuesWould)
{
    for (const std::size_t length : {0u, 1u, 16u, 17u, 4096u, 9001u}) {
        SCOPED_TRACE(length);
        std::vector<std::uint32_t> vector(length);
        for (std::size_t i = 0; i < length; ++i)
            vector[i] = static_cast<std::uint32_t>(i * 2654435761u);
        const std::deque<std::uint32_t> deque(vector.begin(), vector.end());
        MemBuf blocks, values;
        OStream block_out(&blocks), value_out(&values);
        kovra::io::write_u32_container(block_out, vector);
        kovra::io::write_u32_container(value_out, deque);
        const std::string bytes = stream_format_contents(blocks);
        ASSERT_EQ(bytes, stream_format_contents(values));

        // Cutting 2 bytes splits the last value and cutting 4 removes it whole, while the count
        // still claims the full length.
        for (const std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{4}}) {
            // The 4-byte count itself is never cut. For length 0 the limit is 4 - 4 = 0, so just
            // the uncut pass runs.
            if (cut > bytes.size() - 4)
                continue;
            SCOPED_TRACE(cut);
            UnseekableBytes block_bytes(bytes.substr(0, bytes.size() - cut)), value_bytes(bytes.substr(0, bytes.size() - cut));
            IStream block_in(&block_bytes), value_in(&value_bytes);
            block_in.set_exceptions(0);
            value_in.set_exceptions(0);
            std::vector<std::uint32_t> read_vector{7};
            std::deque<std::uint32_t> read_deque{7};
            kovra::io::read_u32_container(block_in, read_vector);
            kovra::io::read_u32_container(value_in, read_deque);
            EXPECT_EQ(read_vector, std::vector<std::uint32_t>(read_deque.begin(), read_deque.end()));
            EXPECT_EQ(block_in.state(), value_in.state());
            // Both ways must also leave the same number of bytes unread, or whatever is read next
            // would start at different places.
            EXPECT_EQ(block_bytes.in_avail(), value_bytes.in_avail());
            if (cut == 0)
                EXPECT_EQ(read_vector, vector);
            else
                EXPECT_FALSE(block_in);
        }
    }
}
