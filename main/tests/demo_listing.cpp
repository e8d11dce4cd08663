/*
 * Turns a binary demo file into a text listing and back. Reading takes the header byte by byte,
 * then walks the records as a bit stream in which an update count grows by each header's delta;
 * writing parses the listing line by line and packs the same fields in the same order. The record
 * reader and the record writer mirror each other, so a change to a field's width or order in one
 * needs the same change in the other. Two further functions work on the listing's text alone, to
 * collect its markers or to shorten its play. Malformed input ends in a std::runtime_error.
 */
#include "main/tests/demo_listing.h"

#include "framework/demo/demo_records.h"
#include "framework/util/buffer.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace kovra::game::testing {

namespace {

constexpr std::string_view kListingFirstLine = "kovra demo";
// A header (4-bit delta, kind bit, 1- or 5-bit id) takes at least this many bits; fewer left
// are the last byte's padding.
constexpr std::int32_t kListingShortestRecord = 10;

[[noreturn]] void listing_fail(const std::string& what) { throw std::runtime_error("demo listing: " + what); }

// Little-endian reads over the file's header, each checked against the bytes left.
class ListingBytes {
public:
    // Keeps a reference, so the vector must outlive the reader.
    explicit ListingBytes(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    std::uint32_t u32() { return number(4); }
    std::uint32_t u16() { return number(2); }
    // The length is checked before the string is built, so a length field larger than the file
    // fails instead of reaching past the vector.
    std::string text(std::uint32_t length)
    {
        need(length);
        std::string result(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                           m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + length));
        m_pos += length;
        return result;
    }
    [[nodiscard]] std::size_t left() const { return m_bytes.size() - m_pos; }

private:
    // Compares with the bytes left rather than adding to m_pos, so a huge count cannot overflow
    // the sum. m_pos moves on after a passed check and so stays within the vector.
    void need(std::size_t count) const
    {
        if (count > left())
            listing_fail("the file ends inside its header");
    }
    // The lowest byte comes first: the bytes 34 12 read with width 2 give 0x34 | 0x12 << 8 =
    // 0x1234.
    std::uint32_t number(std::size_t width)
    {
        need(width);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<std::uint32_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += width;
        return value;
    }
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_pos = 0;
};

// Writes `count` bytes of the stream as lower-case hexadecimal. The count comes from the record
// itself, so it is held against the whole bytes left before the loop starts; 20 bits left count as
// 2 bytes.
std::string listing_hex(Tulo::Buffer& in, std::uint32_t count)
{
    const auto left = static_cast<std::uint32_t>((in.DataBitSize() - in.ReadBitPos()) / 8);
    if (count > left)
        listing_fail("a record claims " + std::to_string(count) + " bytes, " + std::to_string(left) + " are left");
    // An empty payload needs a visible word, because ListingLine::word() fails where a word is
    // missing.
    if (count == 0)
        return "-";
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t byte = in.TakeByte();
        // High half first: the byte 79 is 0x4f and becomes "4f".
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Expects the header (delta, kind bit, id) to be taken already, and takes exactly the payload,
// leaving the stream at the next record's header.
std::string listing_record(Tulo::Buffer& in, bool is_short, std::int32_t id)
{
    std::ostringstream line;
    // Short and long ids are numbered separately, so the kind bit must be looked at before the id
    // means anything.
    if (is_short) {
        if (id == Tulo::kDemoMouseMoveBy) {
            // Six signed bits hold -32 to 31, the range the writer accepts for both distances.
            const std::int32_t dx = in.TakeBits(6, true);
            line << "move_by " << dx << ' ' << in.TakeBits(6, true);
        } else {
            const bool down = in.TakeBits(1, false) == 1;
            line << "button " << (down ? "down " : "up ") << in.TakeBits(3, true);
        }
        return line.str();
    }
    switch (id) {
    case Tulo::kDemoMouseMoveTo: {
        const std::int32_t x = in.TakeBits(12, false);
        line << "move_to " << x << ' ' << in.TakeBits(12, false);
        break;
    }
    case Tulo::kDemoActivation: line << "activation " << in.TakeBits(1, false); break;
    // The conversion to int makes the stream print a number; a std::uint8_t would come out as a
    // character.
    case Tulo::kDemoMinimized: line << "minimized " << int(in.TakeByte()); break;
    case Tulo::kDemoKeyDown: line << "key_down " << in.TakeBits(8, false); break;
    case Tulo::kDemoKeyUp: line << "key_up " << in.TakeBits(8, false); break;
    // The flag bit chooses between a 16-bit and an 8-bit code. The two get different words so that
    // the way back writes the same width: "character 65" and "character8 65" are different bits.
    case Tulo::kDemoCharacter:
        if (in.TakeBits(1, false) == 1)
            line << "character " << in.TakeBits(16, false);
        else
            line << "character8 " << in.TakeBits(8, false);
        break;
    case Tulo::kDemoClose: line << "close"; break;
    case Tulo::kDemoMouseEntered: line << "mouse_entered"; break;
    case Tulo::kDemoMouseLeft: line << "mouse_left"; break;
    case Tulo::kDemoLoadingDone: line << "loading_done"; break;
    case Tulo::kDemoMouseWheel: line << "wheel " << in.TakeBits(8, true); break;
    case Tulo::kDemoDisplayMode: {
        const int windowed = in.TakeByte();
        line << "display_mode " << windowed << ' ' << int(in.TakeByte());
        break;
    }
    case Tulo::kDemoRegistryWrite: line << "registry_write " << in.TakeBits(1, false); break;
    case Tulo::kDemoRegistryRead:
        if (in.TakeBits(1, false) == 1) {
            // The type stands before the size in the stream. The size is not listed, since the
            // hexadecimal word implies it: type 3 with the bytes 1 and 255 gives "registry_read 1
            // 3 01ff".
            const auto type = static_cast<std::uint32_t>(in.TakeInt32());
            const auto size = static_cast<std::uint32_t>(in.TakeInt32());
            line << "registry_read 1 " << type << ' ' << listing_hex(in, size);
        } else {
            line << "registry_read 0";
        }
        break;
    case Tulo::kDemoFileRead:
        if (in.TakeBits(1, false) == 1)
            line << "file_read 1 " << listing_hex(in, static_cast<std::uint32_t>(in.TakeInt32()));
        else
            line << "file_read 0";
        break;
    case Tulo::kDemoSyncData: line << "sync " << listing_hex(in, static_cast<std::uint32_t>(in.TakeInt32())); break;
    case Tulo::kDemoHttpResult: {
        // The answer's size has 16 bits, and the step through std::uint16_t keeps a large one from
        // being sign-extended: 40000 read as -25536 becomes 40000 again, not 4294941760.
        const auto transfer = static_cast<std::uint32_t>(in.TakeInt32());
        const int result = in.TakeByte();
        line << "http " << transfer << ' ' << result << ' '
             << listing_hex(in, static_cast<std::uint32_t>(static_cast<std::uint16_t>(in.TakeInt16())));
        break;
    }
    // Reading has to stop here: the payload's length depends on the kind, so the start of the next
    // record would be unknown. Fillers do not get this far, as demo_listing skips them.
    default: listing_fail("unknown record kind " + std::to_string(id));
    }
    return line.str();
}

// The words of one listing line, read in turn; each read names the line when it fails.
class ListingLine {
public:
    ListingLine(std::string text, int number) : m_text(std::move(text)), m_number(number) {}
    // Spaces alone separate words, and several in a row count as one gap. A missing word is an
    // error, so callers need not test for an empty result.
    std::string word()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ' ')
            ++m_pos;
        if (start == m_pos)
            fail("a word is missing");
        return m_text.substr(start, m_pos - start);
    }
    // Skips the spaces in front and keeps those inside, which lets versions and marker names hold
    // several words. The result may be empty.
    std::string rest()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
        std::string result = m_text.substr(m_pos);
        m_pos = m_text.size();
        return result;
    }
    // Works in 64 bits so that both negative values and the full unsigned 32-bit range fit, and
    // checks the range before the caller narrows the value.
    std::int64_t number(std::int64_t low, std::int64_t high)
    {
        const std::string w = word();
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        // The number must fill the whole word: "12x" parses as 12 but stops before the x, and is
        // refused.
        if (error != std::errc() || end != w.data() + w.size() || value < low || value > high)
            fail("\"" + w + "\" is no number from " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    }
    std::vector<std::uint8_t> hex()
    {
        const std::string w = word();
        std::vector<std::uint8_t> bytes;
        if (w == "-")
            return bytes;
        // Takes lower-case digits, the form listing_hex writes. No return is needed after fail(),
        // which does not come back.
        const auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            fail("\"" + w + "\" is no hexadecimal byte string");
        };
        // The loop below takes digits in pairs, so an odd count such as "abc" has to be refused
        // first.
        if (w.size() % 2 != 0)
            fail("\"" + w + "\" is no hexadecimal byte string");
        for (std::size_t i = 0; i < w.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(digit(w[i]) * 16 + digit(w[i + 1])));
        return bytes;
    }
    // Spaces at the end of the line are accepted, because rest() skips them; another word is not.
    void end()
    {
        if (!rest().empty())
            fail("it goes on after its last word");
    }
    [[noreturn]] void fail(const std::string& why) const
    {
        listing_fail("line " + std::to_string(m_number) + " (" + m_text + "): " + why);
    }

private:
    std::string m_text;
    int m_number;
    std::size_t m_pos = 0;
};

// The byte count goes first in 32 bits, even when it is 0, because listing_record takes it before
// the bytes.
void listing_put_blob(Tulo::Buffer& out, const std::vector<std::uint8_t>& bytes)
{
    out.PutInt32(static_cast<std::uint32_t>(bytes.size()));
    // An empty vector's data() may be null, so it is not handed on.
    if (!bytes.empty())
        out.PutBytes(bytes.data(), bytes.size());
}

// One record line after its update count: its kind and payload into the stream.
void listing_put_record(Tulo::Buffer& out, ListingLine& line)
{
    // The kind bit is 0 for a long record and 1 for a short one, followed by 5 or 1 bits of id.
    // The delta in front of it has already been written by demo_from_listing.
    const auto put_long = [&](Tulo::DemoLongRecord id) {
        out.PutBits(0, 1);
        out.PutBits(static_cast<std::uint32_t>(id), 5);
    };
    const auto put_short = [&](Tulo::DemoShortRecord id) {
        out.PutBits(1, 1);
        out.PutBits(static_cast<std::uint32_t>(id), 1);
    };
    // The range given must be what n bits can hold. A negative value is stored by its low bits: -1
    // in 6 bits is 63, which the signed read turns back into -1.
    const auto bits = [&](std::int64_t low, std::int64_t high, int n) {
        out.PutBits(static_cast<std::uint32_t>(line.number(low, high)), n);
    };
    const std::string kind = line.word();
    if (kind == "move_by") {
        put_short(Tulo::kDemoMouseMoveBy);
        bits(-32, 31, 6);
        bits(-32, 31, 6);
    } else if (kind == "button") {
        put_short(Tulo::kDemoMouseButton);
        const std::string state = line.word();
        // Checked before the bit is written, since the test below would take a misspelt state for
        // "up".
        if (state != "down" && state != "up")
            line.fail("a button goes down or up");
        out.PutBits(state == "down" ? 1 : 0, 1);
        bits(-4, 3, 3);
    } else if (kind == "move_to") {
        put_long(Tulo::kDemoMouseMoveTo);
        bits(0, 4095, 12);
        bits(0, 4095, 12);
    } else if (kind == "activation") {
        put_long(Tulo::kDemoActivation);
        bits(0, 1, 1);
    } else if (kind == "minimized") {
        put_long(Tulo::kDemoMinimized);
        out.PutByte(static_cast<std::uint8_t>(line.number(0, 255)));
    } else if (kind == "key_down" || kind == "key_up") {
        put_long(kind == "key_down" ? Tulo::kDemoKeyDown : Tulo::kDemoKeyUp);
        bits(0, 255, 8);
    } else if (kind == "character" || kind == "character8") {
        put_long(Tulo::kDemoCharacter);
        const bool wide = kind == "character";
        out.PutBits(wide ? 1 : 0, 1);
        // The accepted range follows the width, so "character8 300" is refused rather than cut to
        // 8 bits.
        bits(0, wide ? 0xFFFF : 0xFF, wide ? 16 : 8);
    } else if (kind == "close") {
        put_long(Tulo::kDemoClose);
    } else if (kind == "mouse_entered") {
        put_long(Tulo::kDemoMouseEntered);
    } else if (kind == "mouse_left") {
        put_long(Tulo::kDemoMouseLeft);
    } else if (kind == "loading_done") {
        put_long(Tulo::kDemoLoadingDone);
    } else if (kind == "wheel") {
        put_long(Tulo::kDemoMouseWheel);
        bits(-128, 127, 8);
    } else if (kind == "display_mode") {
        put_long(Tulo::kDemoDisplayMode);
        out.PutByte(static_cast<std::uint8_t>(line.number(0, 255)));
        out.PutByte(static_cast<std::uint8_t>(line.number(0, 255)));
    } else if (kind == "registry_write") {
        put_long(Tulo::kDemoRegistryWrite);
        bits(0, 1, 1);
    } else if (kind == "registry_read") {
        put_long(Tulo::kDemoRegistryRead);
        const bool read = line.number(0, 1) == 1;
        out.PutBits(read ? 1 : 0, 1);
        // Type and bytes follow a flag of 1 alone. If they stand after a 0, line.end() below
        // reports them.
        if (read) {
            out.PutInt32(static_cast<std::uint32_t>(line.number(0, 0xFFFFFFFF)));
            listing_put_blob(out, line.hex());
        }
    } else if (kind == "file_read") {
        put_long(Tulo::kDemoFileRead);
        const bool read = line.number(0, 1) == 1;
        out.PutBits(read ? 1 : 0, 1);
        if (read)
            listing_put_blob(out, line.hex());
    } else if (kind == "sync") {
        put_long(Tulo::kDemoSyncData);
        listing_put_blob(out, line.hex());
    } else if (kind == "http") {
        put_long(Tulo::kDemoHttpResult);
        out.PutInt32(static_cast<std::uint32_t>(line.number(0, 0xFFFFFFFF)));
        out.PutByte(static_cast<std::uint8_t>(line.number(0, 255)));
        const std::vector<std::uint8_t> content = line.hex();
        // listing_record reads this size from 16 bits, so a longer answer could not be read back.
        if (content.size() > 0xFFFF)
            line.fail("an answer holds at most 65535 bytes");
        out.PutText(std::string(content.begin(), content.end()));
    } else {
        line.fail("unknown record \"" + kind + "\"");
    }
    // Catches surplus words for every kind. Part of the record is in the buffer by then, but the
    // exception abandons the whole conversion.
    line.end();
}

// The counterpart of ListingBytes::u32(): lowest byte first.
void listing_put_le32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::string demo_listing(const std::vector<std::uint8_t>& demo)
{
    ListingBytes in(demo);
    if (in.u32() != Tulo::kDemoSignature)
        listing_fail("no demo file signature");
    const std::uint32_t format = in.u32();
    const std::uint32_t seed = in.u32();
    // The 16-bit length stands directly before the version's text.
    const std::string version = in.text(in.u16());
    std::ostringstream out;
    out << kListingFirstLine << "\nformat " << format << "\nseed " << seed << "\nversion " << version << '\n';
    // From format 2 on, a marker block with its own byte length stands between the version and the
    // demo's length; in older formats the length follows at once.
    if (format >= 2) {
        const std::string block = in.text(in.u32());
        Tulo::Buffer markers;
        markers.Assign(block.data(), block.size());
        const auto count = static_cast<std::uint32_t>(markers.TakeInt32());
        for (std::uint32_t i = 0; i < count; ++i) {
            // Tested before each marker, so a count larger than the block holds ends in an error
            // once the data runs out.
            if (markers.IsExhausted())
                listing_fail("the marker block ends early");
            // The file has the name before its update count. The listing turns them round, so that
            // a name with spaces can be the rest of the line.
            const std::string name = markers.TakeText();
            out << "marker " << markers.TakeInt32() << ' ' << name << '\n';
        }
    }
    out << "length " << in.u32() << '\n';
    const std::string records = in.text(static_cast<std::uint32_t>(in.left()));
    Tulo::Buffer stream;
    stream.Assign(records.data(), records.size());
    std::int64_t update = 0;
    // The shortest whole records have 10 bits: a long one without payload (4 + 1 + 5) and a button
    // (4 + 1 + 1 + 1 + 3). Padding within the last byte is at most 7 bits, so it is not taken for
    // a record.
    while (stream.DataBitSize() - stream.ReadBitPos() >= kListingShortestRecord) {
        // Added before fillers are skipped, because their deltas count too: a filler of 15
        // followed by a record with delta 5 puts that record at update 20.
        update += stream.TakeBits(4, false);
        const bool is_short = stream.TakeBits(1, false) == 1;
        const std::int32_t id = stream.TakeBits(is_short ? 1 : 5, false);
        if (!is_short && id == Tulo::kDemoFiller)
            continue;
        const std::string record = listing_record(stream, is_short, id);
        // Tested after the payload is read and before the line is added, so a record that ran past
        // the end is not listed with made-up values.
        if (stream.ReadBitPos() > stream.DataBitSize())
            listing_fail("the last record is cut short");
        out << "at " << update << ' ' << record << '\n';
    }
    return out.str();
}

// Builds the file front to back: fixed header, markers, length, then the record bits. The header
// lines must come in that order.
std::vector<std::uint8_t> demo_from_listing(const std::string& listing)
{
    std::istringstream in(listing);
    std::string text;
    int number = 0;
    // The next line that holds something.
    const auto next = [&]() -> bool {
        while (std::getline(in, text)) {
            // Skipped lines are counted as well, so the number in an error message is the line's
            // place in the listing.
            ++number;
            // Removes the carriage return of a CRLF line before the test for emptiness, so a blank
            // CRLF line is skipped too.
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (!text.empty() && text.front() != '#')
                return true;
        }
        return false;
    };
    // Returns the line with its key already read, so the caller goes on with the value.
    const auto header = [&](const char* key) {
        if (!next())
            listing_fail(std::string("the listing ends before its \"") + key + "\" line");
        ListingLine line(text, number);
        if (line.word() != key)
            line.fail(std::string("\"") + key + "\" expected");
        return line;
    };
    if (!next() || text != kListingFirstLine)
        listing_fail("the first line is not \"" + std::string(kListingFirstLine) + "\"");
    ListingLine format_line = header("format");
    const auto format = static_cast<std::uint32_t>(format_line.number(0, 0xFFFFFFFF));
    format_line.end();
    ListingLine seed_line = header("seed");
    const auto seed = static_cast<std::uint32_t>(seed_line.number(0, 0xFFFFFFFF));
    seed_line.end();
    const std::string version = header("version").rest();

    std::vector<std::uint8_t> bytes;
    listing_put_le32(bytes, Tulo::kDemoSignature);
    listing_put_le32(bytes, format);
    listing_put_le32(bytes, seed);
    // The length field has 16 bits, so a longer version is cut to 65535 bytes to keep the field
    // and the text in step.
    const std::size_t version_length = std::min<std::size_t>(version.size(), 0xFFFF);
    bytes.push_back(static_cast<std::uint8_t>(version_length));
    bytes.push_back(static_cast<std::uint8_t>(version_length >> 8));
    bytes.insert(bytes.end(), version.begin(), version.begin() + static_cast<std::ptrdiff_t>(version_length));

    // A name given twice keeps its last update count.
    std::map<std::string, std::int32_t> markers;
    if (!next())
        listing_fail("the listing ends before its \"length\" line");
    // Each pass starts with a line already in `text`. The loop leaves the "length" line there, to
    // be parsed after the marker block, which comes first in the file.
    for (;;) {
        ListingLine line(text, number);
        const std::string key = line.word();
        if (key == "length")
            break;
        if (key != "marker" || format < 2)
            line.fail("\"length\" expected");
        const auto update = static_cast<std::int32_t>(line.number(0, 0x7FFFFFFF));
        markers[line.rest()] = update;
        if (!next())
            listing_fail("the listing ends before its \"length\" line");
    }
    if (format >= 2) {
        Tulo::Buffer block;  // the file's order is the map's: by name
        block.PutInt32(static_cast<std::uint32_t>(markers.size()));
        for (const auto& [name, update] : markers) {
            block.PutText(name);
            block.PutInt32(static_cast<std::uint32_t>(update));
        }
        // The block is built apart because its byte length has to stand before it. Without markers
        // it still holds a count of 0.
        listing_put_le32(bytes, static_cast<std::uint32_t>(block.ByteLength()));
        if (block.Data())
            bytes.insert(bytes.end(), block.Data(), block.Data() + block.ByteLength());
    }
    ListingLine length_line(text, number);
    (void)length_line.word();
    const std::int64_t length = length_line.number(0, 0xFFFFFFFF);
    listing_put_le32(bytes, static_cast<std::uint32_t>(length));
    length_line.end();

    Tulo::Buffer records;
    std::int64_t last = 0;
    while (next()) {
        ListingLine line(text, number);
        if (line.word() != "at")
            line.fail("a record starts with \"at\"");
        // The last update is the lower limit, so records may share an update (delta 0) but cannot
        // go back; the header has no way to store a negative delta.
        const std::int64_t update = line.number(last, 0x7FFFFFFF);
        // Pauses longer than a header's delta are bridged by fillers, as the recording does.
        while (update - last > Tulo::kDemoLargestDelta) {
            // A gap of exactly the largest delta needs no filler, as the record's own header can
            // hold it.
            records.PutBits(Tulo::kDemoLargestDelta, 4);
            last += Tulo::kDemoLargestDelta;
            records.PutBits(0, 1);
            records.PutBits(Tulo::kDemoFiller, 5);
        }
        // What is left lies between 0 and the largest delta, so it fits the 4 bits. The record's
        // kind must follow directly.
        records.PutBits(static_cast<std::uint32_t>(update - last), 4);
        last = update;
        listing_put_record(records, line);
    }
    // The stream ends at the demo's length, as a recording ends it: with a filler when no
    // record is stamped with it (the listing leaves fillers out).
    if (records.DataBitSize() == 0 || last < length) {
        // Runs at least once, so a demo of length 0 without records still gets one filler with
        // delta 0. With a length of 20 and the last record at 18, the fillers make up the
        // remaining 2.
        do {
            const std::int64_t delta = std::min<std::int64_t>(length - last, Tulo::kDemoLargestDelta);
            records.PutBits(static_cast<std::uint32_t>(delta), 4);
            last += delta;
            records.PutBits(0, 1);
            records.PutBits(Tulo::kDemoFiller, 5);
        } while (last < length);
    }
    if (records.Data())
        bytes.insert(bytes.end(), records.Data(), records.Data() + records.ByteLength());
    return bytes;
}

// Looks at lines that begin with "marker " and ignores the others, so it does not check the rest
// of the listing. A malformed update count still throws, and a repeated name keeps its last value.
std::map<std::string, std::int32_t> demo_listing_markers(const std::string& listing)
{
    std::map<std::string, std::int32_t> markers;
    std::istringstream in(listing);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.starts_with("marker "))
            continue;
        ListingLine line(text, number);
        (void)line.word();
        const auto update = static_cast<std::int32_t>(line.number(0, 0x7FFFFFFF));
        markers[line.rest()] = update;
    }
    return markers;
}

// Works on the text without checking it. Markers stay even when they lie after `until`. The lines
// of `more` need their own line ends and update counts in rising order from `until` to `end`, or
// demo_from_listing refuses the result.
std::string demo_listing_cut(const std::string& listing, std::int32_t until, const std::string& more, std::int32_t end)
{
    std::istringstream lines(listing);
    std::string cut;
    for (std::string line; std::getline(lines, line);) {
        std::int32_t at = 0;
        // The number ends at the space after it: with `until` 10, "at 12 key_down 32" gives 12 and
        // is dropped, while "at 10 close" stays.
        if (line.starts_with("at ") && std::from_chars(line.data() + 3, line.data() + line.size(), at).ec == std::errc() &&
            at > until)
            continue;
        // The length is set 5 updates past the closing record, so demo_from_listing adds filler
        // after it: with `end` 100 the length is 105 and the stream goes on to 105.
        if (line.starts_with("length "))
            line = "length " + std::to_string(end + 5);
        cut += line + "\n";
    }
    return cut + more + "at " + std::to_string(end) + " close\n";
}

}  // namespace kovra::game::testing
