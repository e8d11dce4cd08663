/*
 * Checks a set of text keys: its order, comparisons, copies and stored bytes. Small helpers build
 * a holder from a list, store it as bytes and list its keys, so the tests compare whole results.
 * Because the keys are kept sorted, equal holders also give equal bytes, whatever the order of
 * adding.
 */
#include "logic/objects_data/keys_holder.h"

#include "base/testing/log_capture.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

KeysHolder holder_of(std::initializer_list<const char*> keys)
{
    KeysHolder h;
    for (const char* key : keys)
        h.add(key);
    return h;
}

std::string bytes_of(const KeysHolder& h)
{
    testing::BytesOut out;
    h.write(out.stream());
    return out.bytes();
}

std::vector<std::string> keys_of(const KeysHolder& h)
{
    return {h.begin(), h.end()};
}

TEST(KeysHolder, AddKeepsOneOfEachInByteOrderAndWritesThatLayout)
{
    // Four adds leave three keys, as the second a is dropped. In byte order the capital B (0x42)
    // comes before a (0x61).
    const KeysHolder h = holder_of({"b", "a", "B", "a"});
    EXPECT_EQ(h.size(), 3u);
    EXPECT_EQ(keys_of(h), (std::vector<std::string>{"B", "a", "b"}));

    testing::Bytes expected;
    // The layout is a version byte, a 32-bit count, and then each key as a 32-bit length with its
    // characters.
    expected.u8(0).u32(3).u32(1).text("B").u32(1).text("a").u32(1).text("b");
    EXPECT_EQ(bytes_of(h), expected.str());

    // The same keys added in another order: equal, and the same bytes.
    const KeysHolder other = holder_of({"a", "B", "b"});
    EXPECT_TRUE(h == other);
    EXPECT_EQ(bytes_of(other), expected.str());
}

TEST(KeysHolder, ContainsAllAndEquality)
{
    // contains_all asks whether theirs is a subset of mine, so an empty theirs passes even against
    // an empty holder. Equality needs the same keys on both sides.
    const struct {
        std::initializer_list<const char*> mine, theirs;
        bool contains_all, equal;
    } cases[] = {
        {{}, {}, true, true},
        {{}, {"a"}, false, false},
        {{"a", "b"}, {}, true, false},
        {{"a", "b"}, {"b"}, true, false},
        {{"a", "b"}, {"b", "a"}, true, true},
        {{"a"}, {"a", "c"}, false, false},
        {{"Key"}, {"key"}, false, false},  // texts compare byte-wise
    };
    for (const auto& c : cases) {
        const KeysHolder mine = holder_of(c.mine), theirs = holder_of(c.theirs);
        SCOPED_TRACE(bytes_of(mine) + "|" + bytes_of(theirs));
        EXPECT_EQ(mine.contains_all(theirs), c.contains_all);
        EXPECT_EQ(mine == theirs, c.equal);
        for (const char* key : c.theirs)
            EXPECT_EQ(mine.contains(key), mine.contains_all(holder_of({key})));
    }
}

TEST(KeysHolder, CopiesAreIndependentAndSelfAssignmentKeepsTheKeys)
{
    KeysHolder a = holder_of({"x", "y"});
    KeysHolder b(a);
    b.add("z");
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 3u);
    a = b;
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(keys_of(a), (std::vector<std::string>{"x", "y", "z"}));
    // Source and target are the same object here; an assignment that emptied its target before
    // copying would lose all three keys.
    KeysHolder& same = a;
    a = same;
    EXPECT_EQ(keys_of(a), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(KeysHolder, ReadReplacesTheKeysWhateverTheVersion)
{
    // The version is read but selects no other layout: 0 and 3 give the same keys. The old key
    // must vanish, and the empty one sorts first although it is read second.
    for (std::uint8_t version : {0, 3}) {
        SCOPED_TRACE(int(version));
        testing::Bytes bytes;
        bytes.u8(version).u32(2).u32(4).text("door").u32(0);  // an empty key is a key too
        testing::BytesIn in(bytes.str());
        KeysHolder h = holder_of({"old"});
        h.read(in.stream());
        EXPECT_TRUE(in.stream());
        EXPECT_EQ(keys_of(h), (std::vector<std::string>{"", "door"}));
    }
}

TEST(KeysHolder, ReadStopsAtTheFirstFailure)
{
    // The old keys are gone even when not one byte can be read. A count that the remaining bytes
    // cannot hold is refused before the first key, complete as it is, whereas a later failure
    // keeps the keys read so far.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"no version", "", {}},
        {"no count", testing::Bytes().u8(0).str(), {}},
        {"count beyond the bytes", testing::Bytes().u8(0).u32(1000000).u32(1).text("a").str(), {}},
        {"second key cut short", testing::Bytes().u8(0).u32(2).u32(1).text("a").u32(5).text("ab").str(), {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::BytesIn in(c.bytes);
        KeysHolder h = holder_of({"old"});
        h.read(in.stream());
        EXPECT_FALSE(in.stream());
        EXPECT_EQ(keys_of(h), c.keys);
    }
}

TEST(KeysHolder, RoundTripsThroughAStream)
{
    // The second key consists of bytes above 0x7f, which must come back unchanged.
    const KeysHolder h = holder_of({"gold key", "\xcf\xf0\xe8", ""});
    testing::BytesIn in(bytes_of(h));
    KeysHolder back;
    back.read(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_TRUE(back == h);
}

TEST(KeysHolder, DumpWritesEachKeyOnALine)
{
    kovra::testing::LogCapture log;
    holder_of({"lamp", "key"}).dump();
    // Keys come out sorted, so key precedes lamp although it was added later.
    EXPECT_NE(log.text().find("Dumping keys...\nkey\nlamp\n"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace kovra::game::logic
