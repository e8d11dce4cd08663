/*
 * Tests the parameter records of the three bonuses in two forms. The XML tests build a reader from
 * key and text pairs and check which keys enable a bonus and what remains of the old values when
 * they are missing. The binary tests compare the saved bytes exactly, then load them into a record
 * that starts with other values, so a field that load leaves untouched shows up as a difference.
 */
#include "base/xml/xml_attributes_reader.h"
#include "logic/level/bonus_params.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>

namespace kovra::game::logic {
namespace {


// Keys are full attribute paths such as "p/@group_size"; a key given twice would keep the last
// text.
corvel::XmlAttributesReader xml_of(std::initializer_list<std::pair<const char*, const char*>> values)
{
    corvel::XmlAttributesReader xml;
    for (const auto& [key, text] : values)
        xml[key] = text;
    return xml;
}

TEST(BonusGroupParams, EnabledOnlyWithAllThreeKeys)
{
    // Numbers are read leniently: " 4 items" gives 4, while "x" and an empty text give 0 and still
    // leave the bonus enabled, because only the presence of the keys counts.
    const struct {
        const char* what;
        corvel::XmlAttributesReader xml;
        BonusGroupParams expected;
    } cases[] = {
        {"all three",
         xml_of({{"p/@group_size", "3"}, {"p/@groups_num", "2"}, {"p/@score_prize", "-150"}}),
         {true, 3, 2, -150}},
        {"unreadable numbers are 0",
         xml_of({{"p/@group_size", "x"}, {"p/@groups_num", " 4 items"}, {"p/@score_prize", ""}}),
         {true, 0, 4, 0}},
        {"prize missing: the numbers stay", xml_of({{"p/@group_size", "3"}, {"p/@groups_num", "2"}}), {false, 7, 8, 9}},
        {"another node", xml_of({{"q/@group_size", "3"}, {"q/@groups_num", "2"}, {"q/@score_prize", "1"}}),
         {false, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        // Starting enabled with 7, 8 and 9 makes both effects of a failed load visible: the flag
        // is cleared and the numbers are kept.
        BonusGroupParams params{true, 7, 8, 9};
        EXPECT_EQ(params.load_xml(c.xml, "p"), c.expected.enabled) << c.what;
        EXPECT_EQ(params, c.expected) << c.what;
    }
    EXPECT_FALSE(BonusGroupParams().enabled);
}

TEST(BonusGoodClicksParams, RowsUpToTheFirstGap)
{
    // Rows are numbered from 0 and reading stops at the first incomplete one, so a valid row after
    // a gap is ignored. When two rows have the same maximum the later one wins: 10 gives 50 in row
    // 0 and 70 in row 2, and 70 stays.
    const struct {
        const char* what;
        corvel::XmlAttributesReader xml;
        std::map<std::uint32_t, std::int32_t> prizes;
    } cases[] = {
        {"none", xml_of({}), {}},
        {"rows 0 and 2 keep only row 0",
         xml_of({{"p/prize0/@bad_clicks_max", "5"}, {"p/prize0/@score_prize", "100"},
                 {"p/prize2/@bad_clicks_max", "0"}, {"p/prize2/@score_prize", "500"}}),
         {{5, 100}}},
        {"a row without its prize ends the table",
         xml_of({{"p/prize0/@bad_clicks_max", "10"}, {"p/prize0/@score_prize", "50"},
                 {"p/prize1/@bad_clicks_max", "2"}, {"p/prize2/@bad_clicks_max", "1"},
                 {"p/prize2/@score_prize", "9"}}),
         {{10, 50}}},
        {"rows ordered by maximum, a repeated maximum replaced",
         xml_of({{"p/prize0/@bad_clicks_max", "10"}, {"p/prize0/@score_prize", "50"},
                 {"p/prize1/@bad_clicks_max", "2"}, {"p/prize1/@score_prize", "300"},
                 {"p/prize2/@bad_clicks_max", "10"}, {"p/prize2/@score_prize", "70"}}),
         {{2, 300}, {10, 70}}},
        {"no leading zeros in the row numbers",
         xml_of({{"p/prize00/@bad_clicks_max", "1"}, {"p/prize00/@score_prize", "1"}}), {}},
    };
    for (const auto& c : cases) {
        BonusGoodClicksParams params;
        // Success, the enabled flag and a table with at least one row go together.
        EXPECT_EQ(params.load_xml(c.xml, "p"), !c.prizes.empty()) << c.what;
        EXPECT_EQ(params.enabled, !c.prizes.empty()) << c.what;
        EXPECT_EQ(params.prizes, c.prizes) << c.what;
    }
}

TEST(BonusWithoutTipsParams, EnabledByThePrizeKey)
{
    // The first load finds only a key of another name, so the bonus is switched off and the prize
    // stays 12; the second finds the right key and replaces both.
    BonusWithoutTipsParams params{true, 12};
    EXPECT_FALSE(params.load_xml(xml_of({{"p/@score", "5"}}), "p"));
    EXPECT_EQ(params, (BonusWithoutTipsParams{false, 12}));
    EXPECT_TRUE(params.load_xml(xml_of({{"p/@score_prize", "250"}}), "p"));
    EXPECT_EQ(params, (BonusWithoutTipsParams{true, 250}));
}

// Writes the record, compares its bytes, reads them back into a record that starts elsewhere.
template <class Record>
void expect_record(const Record& record, const std::string& bytes, Record start)
{
    testing::BytesOut out;
    record.save(out.stream());
    EXPECT_EQ(out.bytes(), bytes);
    // Reading starts from the expected bytes and not from the saved ones, so a mistake made alike
    // in save and load cannot cancel out.
    testing::BytesIn in(bytes);
    start.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(start, record);
}

TEST(BonusParams, RecordLayouts)
{
    // The negative prize checks that the sign survives; group_size is stored before groups_num.
    expect_record(BonusGroupParams{true, 3, 4, -5}, testing::Bytes().u8(0).u8(1).u32(3).u32(4).i32(-5).str(),
                  BonusGroupParams{});
    expect_record(BonusGroupParams{}, testing::Bytes().u8(0).u8(0).u32(0).u32(0).i32(0).str(),
                  BonusGroupParams{true, 1, 2, 3});
    expect_record(BonusWithoutTipsParams{true, 777}, testing::Bytes().u8(0).u8(1).i32(777).str(),
                  BonusWithoutTipsParams{});
    // The rows are given as 10, 2 but stored as 2, 10, because the map orders them by maximum; the
    // row count comes before them.
    expect_record(BonusGoodClicksParams{true, {{10, 50}, {2, 300}}},
                  testing::Bytes().u8(0).u8(1).u32(2).u32(2).i32(300).u32(10).i32(50).str(),
                  BonusGoodClicksParams{true, {{1, 1}}});
    // Loading an empty table has to drop the row that was there before.
    expect_record(BonusGoodClicksParams{}, testing::Bytes().u8(0).u8(0).u32(0).str(),
                  BonusGoodClicksParams{true, {{1, 1}}});
}

TEST(BonusParams, VersionIsNotCheckedAndClaimedRowsAreChecked)
{
    BonusWithoutTipsParams tips;
    // Version 4 is accepted like version 0, and the fields after it are read as usual.
    testing::BytesIn tips_in(testing::Bytes().u8(4).u8(1).i32(9).str());
    tips.load(tips_in.stream());
    EXPECT_EQ(tips, (BonusWithoutTipsParams{true, 9}));

    // A table that claims more rows than the bytes hold fails without reading any.
    BonusGoodClicksParams clicks;
    // The table claims 0x10000000 rows but only 8 bytes follow, enough for one. The stream has to
    // end up failed and not even that one row may be kept.
    testing::BytesIn in(testing::Bytes().u8(0).u8(1).u32(0x10000000u).u32(1).i32(2).str());
    clicks.load(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(clicks.prizes.empty());
}

}  // namespace
}  // namespace kovra::game::logic
