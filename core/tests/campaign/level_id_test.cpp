/*
 * Checks the text form of level and group ids: building them from numbers, parsing them back and
 * validating those that come from files. The parsers are lenient, taking what they can read and
 * filling the rest with zeros, while is_valid_level_id is strict. A text that parses is therefore
 * not necessarily a valid id.
 */
#include "core/campaign/level_id.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::game::core {
namespace {

using kovra::testing::LogCapture;

TEST(LevelId, IdsAreFormedWithoutBlanksAndGroupsWithOne)
{
    EXPECT_EQ(make_level_id(1, 2).str(), "1;2");
    EXPECT_EQ(make_level_id(0, 3, 12).str(), "0;3;12");
    EXPECT_EQ(make_group_id(1, 2).str(), "1; 2");
    EXPECT_EQ(make_level_id(1, 2), LevelId(std::string("1;2")));  // pooled: one pointer
}

// Parsing stops at the first thing that isn't a number, so "x;1" gives 0 and 0 and the 1 is never
// reached. Too large a number is held at the int maximum, 2147483647, without a report, and the
// level after it is still read.
TEST(LevelId, TwoNumbersParseAsFarAsTheyGo)
{
    const struct {
        const char* text;
        int chapter;
        int level;
        bool reported;
    } cases[] = {
        {"3;4", 3, 4, false},   {"1; 2", 1, 2, false},  {"-1;5", -1, 5, false}, {"7", 7, 0, true},
        {"7;", 7, 0, true},     {"x;1", 0, 0, true},    {"", 0, 0, true},       {"99999999999;1", 2147483647, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        const ChapterLevel v = parse_two_numbers(c.text);
        EXPECT_EQ(v.chapter, c.chapter);
        EXPECT_EQ(v.level, c.level);
        EXPECT_EQ(log.expectations("incorrect string for Vector2I: " + std::string(c.text)), c.reported ? 1 : 0);
    }
}

TEST(LevelId, ThreeNumbersTakeMissingOnesAsZero)
{
    const struct {
        const char* text;
        int chapter, group, level;
    } cases[] = {{"1;2;3", 1, 2, 3}, {"1;2", 1, 2, 0}, {"4", 4, 0, 0}, {"", 0, 0, 0}, {"1;x;3", 1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ChapterGroupLevel v = parse_three_numbers(c.text);
        EXPECT_EQ(v.chapter, c.chapter);
        EXPECT_EQ(v.group, c.group);
        EXPECT_EQ(v.level, c.level);
    }
}

// Reports add up within one capture, so the last check still expects 1: the valid id "1;0;4" must
// add none.
TEST(LevelId, NegativeNumbersAreReportedAndKept)
{
    LogCapture log;
    EXPECT_EQ(parse_level_id2(LevelId(std::string("0;-2"))).level, -2);
    EXPECT_EQ(log.expectations("v.x() >= 0 && v.y() >= 0"), 1);
    EXPECT_EQ(parse_level_id3(LevelId(std::string("-1;0;0"))).chapter, -1);
    EXPECT_EQ(log.expectations("v.x() >= 0 && v.y() >= 0 && v.z() >= 0"), 1);
    EXPECT_EQ(parse_level_id3(LevelId(std::string("1;0;4"))).level, 4);
    EXPECT_EQ(log.expectations("v.x() >= 0 && v.y() >= 0 && v.z() >= 0"), 1);
}

// A valid id has two or three numbers of one to four digits, so 9999 passes and 10000 does not.
// The blank in "1; 2" is refused here, although parse_two_numbers accepts it.
TEST(LevelId, OnlyDigitsJoinedBySemicolonsAreValidInFiles)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"0;0", true},        {"12;3", true},     {"1;2;3", true},       {"9999;9999;9999", true},
        {"10000;0", false},   {"0", false},       {"1;2;3;4", false},    {"", false},
        {"1; 2", false},      {"-1;2", false},    {"+1;2", false},       {"1;2;", false},
        {";1", false},        {"1;;2", false},    {"../1;2", false},     {"1;2/..", false},
        {"1;2\\x", false},    {"1;99999999999999", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_level_id(c.text), c.valid) << c.text;
    // The explicit length keeps the zero byte in the view; built from the bare literal, it would
    // end before that byte and be the valid "1;2".
    EXPECT_FALSE(is_valid_level_id(std::string_view("1;2\0", 4)));
}

}  // namespace
}  // namespace kovra::game::core
