// Statistics records and the statistics file: stored layout, the running reading, the file's
// round trip and what happens to a damaged file.
#include "core/session/session_stats.h"
#include "core/player/stats_record.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "core/tests/bytes.h"
#include "core/tests/damage.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kovra::game::core {
namespace {

using testing::Bytes;
using platform::testing::TempDir;

// Gives the bytes a record writes. The table and file tests put them into their expected streams,
// so that only the layout around the records is spelled out there.
std::string stored(const StatsRecord& record)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    record.write(out);
    return testing::contents(buffer);
}

// Fills the first and last of the plain rows and leaves those between at zero, so a shifted row
// would show. The reading goes from 5.0 to 7.5, which puts 2.5 in the total row and keeps 7.5 as
// the last reading.
StatsRecord filled_record()
{
    StatsRecord record;
    record.row(0).value = -7;
    record.row(0).stamp = {1, 2, 3};
    record.row(0).text = "first";
    record.row(10).value = 0x01020304;
    record.row(10).text = "last";
    record.set_last_reading(5.0f);
    record.accumulate(7.5f);
    record.set_extra_count(9);
    record.set_level_value(42);
    return record;
}

TEST(StatsRecord, NewRecordIs266ZeroBytes)
{
    // Two leading bytes, twelve rows of 21 and three closing fields of four bytes: 2 + 252 + 12 =
    // 266. A row is 1 + 4 + 12 bytes and four more for its empty text.
    EXPECT_EQ(stored(StatsRecord()), std::string(266, '\0'));
}

TEST(StatsRecord, StoredLayoutFollowsTheFieldOrder)
{
    Bytes expect;
    expect.u8(0).u8(1);                                           // version, touched
    expect.u8(0).i32(-7).u32(1).u32(2).u32(3).text("first");     // row 0
    for (int row = 1; row < 10; ++row)
        expect.u8(0).i32(0).u32(0).u32(0).u32(0).text("");
    expect.u8(0).i32(0x01020304).u32(0).u32(0).u32(0).text("last");  // row 10
    // The total is a float where the other rows hold an integer; both take four bytes, so the rows
    // keep one size when their texts are equally long.
    expect.u8(0).f32(2.5f).u32(0).u32(0).u32(0).text("");             // row 11: the total
    expect.u32(9).u32(42).f32(7.5f);                                   // extra, level, last reading
    EXPECT_EQ(stored(filled_record()), expect.data);

    io::MemBuf buffer;
    io::OStream out(&buffer);
    filled_record().write(out);
    io::IStream in(&buffer);
    StatsRecord read;
    read.read(in);
    ASSERT_TRUE(in);
    EXPECT_EQ(read, filled_record());
}

TEST(StatsRecord, AccumulatesTheChangeOfTheReading)
{
    StatsRecord record = filled_record();
    record.reset();
    // The reset has to clear the last reading too, or the next change would be counted from an old
    // value.
    EXPECT_EQ(record, StatsRecord());
    record.set_last_reading(5.0f);
    // The same reading again adds nothing; the next adds 7.5 - 5.0 = 2.5. Adding up the readings
    // themselves would give 12.5. These values are exact in binary, so plain equality works.
    record.accumulate(5.0f);
    record.accumulate(7.5f);
    EXPECT_TRUE(record.touched());
    EXPECT_EQ(record.total_row().value, 2.5f);
    EXPECT_EQ(record.last_reading(), 7.5f);
}

TEST(StatsTable, WritesInNameOrderAndReadsBack)
{
    StatsTable table;
    // Entered in the reverse of name order, so the expected bytes show the order of the table and
    // not that of insertion.
    table["b"].set_level_value(2);
    table["a"].set_level_value(1);
    io::MemBuf buffer;
    io::OStream out(&buffer);
    write_stats_table(out, table);
    const Bytes expect = Bytes().u32(2).text("a").raw(stored(table["a"])).text("b").raw(stored(table["b"]));
    EXPECT_EQ(testing::contents(buffer), expect.data);

    io::IStream in(&buffer);
    // The stale entry must be gone afterwards: reading replaces the table instead of merging into
    // it.
    StatsTable read{{"stale", StatsRecord()}};
    read_stats_table(in, read);
    EXPECT_EQ(read, table);
}

TEST(StatsTable, ReadingStopsAtTheFirstBrokenEntry)
{
    // Three entries claimed, the second cut short; a key met twice keeps the later record.
    StatsRecord one;
    one.set_level_value(1);
    StatsRecord two;
    two.set_level_value(2);
    // The count says four. Two whole records follow under "x", then "y" with only 100 of its 266
    // bytes.
    const std::string bytes =
        Bytes().u32(4).text("x").raw(stored(one)).text("x").raw(stored(two)).text("y").raw(stored(one).substr(0, 100)).data;
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write(bytes.data(), bytes.size());
    io::IStream in(&buffer);
    // Turns exceptions off, so the short read shows in the stream's state and the table can still
    // be examined.
    in.set_exceptions(0);
    StatsTable read;
    read_stats_table(in, read);
    EXPECT_FALSE(in);
    // The key "y" was read whole, yet no entry stays for it. The size is asserted first because
    // the lookup below would insert a missing "x".
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read["x"].level_value(), 2u);
}

// Gives each test its own temporary folder. The saves folder inside it is not made here, so the
// first save has to create it.
class StatsFileTest : public ::testing::Test {
protected:
    SessionStats sample() const
    {
        SessionStats stats;
        stats.record = filled_record();
        stats.table["level 1"].set_level_value(3);
        return stats;
    }

    TempDir m_dir;
    // Built from m_dir, which therefore has to be declared before it.
    std::string m_path = (m_dir / "saves" / "stats.dat").string();
};

TEST_F(StatsFileTest, SavesAndLoadsByteForByte)
{
    const SessionStats stats = sample();
    ASSERT_TRUE(StatsFile(m_path).save(stats));
    const std::string written = TempDir::read(m_path);
    Bytes expect;
    expect.header().u8(0).u8(0).raw(stored(stats.record)).u32(1).text("level 1").raw(stored(stats.table.at("level 1")));
    EXPECT_EQ(written, expect.data);

    SessionStats read;
    StatsFile file(m_path);
    EXPECT_TRUE(file.load(read));
    EXPECT_EQ(read, stats);
    ASSERT_TRUE(file.save(read));
    // Saving what was loaded gives the same bytes, so nothing is lost or reordered on the way.
    EXPECT_EQ(TempDir::read(m_path), written);
}

TEST_F(StatsFileTest, MissingFileLeavesTheStatisticsAlone)
{
    SessionStats stats = sample();
    EXPECT_FALSE(StatsFile(m_path).load(stats));
    // Unlike a damaged file, which leaves empty statistics, a missing one leaves the caller's
    // values untouched.
    EXPECT_EQ(stats, sample());
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(StatsFileTest, DamagedFileIsKeptAsideAndNotOverwrittenWithNothing)
{
    ASSERT_TRUE(StatsFile(m_path).save(sample()));
    const std::string whole = TempDir::read(m_path);
    SessionStats stats;
    const testing::DamageProbe probe{[&] {
                                         // Filled before each load, so that values left over from
                                         // before the load would show in the check for emptiness
                                         // below.
                                         stats = sample();
                                         return StatsFile(m_path).load(stats);
                                     },
                                     [&] { return stats == SessionStats(); }};
    testing::expect_truncations_reported(m_path, whole, probe);
    testing::expect_flips_survived(m_path, whole, probe);

    // A newer file version is kept aside too; empty statistics are not written in its place,
    // a change is.
    std::string newer = whole;
    newer[21] = 1;
    testing::write_damaged(m_path, newer);
    StatsFile file(m_path);
    EXPECT_FALSE(file.load(stats));
    testing::expect_kept_aside(m_path, newer, probe);
    // The failed load left the statistics empty. The save answers true although it writes no file.
    EXPECT_TRUE(file.save(stats));
    EXPECT_FALSE(std::filesystem::exists(m_path));
    // A single reading makes the record differ from an empty one, which is enough for the next
    // save to write.
    stats.record.accumulate(1.0f);
    EXPECT_TRUE(file.save(stats));
    EXPECT_TRUE(std::filesystem::exists(m_path));
}

}  // namespace
}  // namespace kovra::game::core
