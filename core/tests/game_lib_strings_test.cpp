/*
 * Pins down how lenient the game's string parsers are and when they complain. Numbers are read
 * from the front of each semicolon-separated part, and unreadable or absent parts become zero, so
 * the captured log is often the only sign of bad input. Lookup helpers follow the same pattern,
 * falling back to zero. The tests therefore check the value and the log together, mostly with
 * table-driven cases.
 */
#include "core/game_lib_strings.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>

namespace kovra::game::lib {
namespace {

TEST(GameLibStrings, IntegerPairsReadTheLeadingIntegerOnEachSideOfTheSemicolon)
{
    // Each side is read up to the first character that does not fit: "12.7" gives 12 and "8px"
    // gives 8. Numbers too large for an int are clamped to its limits. Only a missing semicolon is
    // reported; "abc;9" silently gives (0, 9).
    const struct {
        const char* text;
        int x, y;
        bool reported;
    } cases[] = {
        {"10; 20", 10, 20, false},
        {"12.7;3", 12, 3, false},
        {"-4;+5", -4, 5, false},
        {" 7 ;  8px", 7, 8, false},
        {"abc;9", 0, 9, false},
        {"1;2;3", 1, 2, false},
        {";", 0, 0, false},
        {"42", 42, 0, true},
        {"", 0, 0, true},
        {"99999999999;-99999999999", INT_MAX, INT_MIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case keeps one case's report out of the next one's count.
        const kovra::testing::LogCapture log;
        const auto pair = str_to_vector2i(c.text);
        EXPECT_EQ(pair.x(), c.x);
        EXPECT_EQ(pair.y(), c.y);
        EXPECT_EQ(log.expectations("incorrect string for Vector2I: " + std::string(c.text)), c.reported ? 1 : 0)
            << log.text();
    }
}

TEST(GameLibStrings, IntegerPairWithoutSemicolonIsSilentWhenNotAskedToReport)
{
    const kovra::testing::LogCapture log;
    // The second argument turns off the report that the integer parser makes by default.
    EXPECT_EQ(str_to_vector2i("5", false).x(), 5);
    EXPECT_EQ(log.text(), "");
}

TEST(GameLibStrings, FloatPairsReadTheLeadingNumberOnEachSideOfTheSemicolon)
{
    const struct {
        const char* text;
        float x, y;
    } cases[] = {
        {"1.5; -2.25", 1.5f, -2.25f}, {"3", 3.0f, 0.0f},      {"x;4e1", 0.0f, 40.0f},
        {"0.5;", 0.5f, 0.0f},         {" .25 ;7abc", 0.25f, 7.0f}, {"", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const kovra::testing::LogCapture log;
        const auto pair = str_to_vector2f(c.text);
        EXPECT_EQ(pair.x(), c.x);
        EXPECT_EQ(pair.y(), c.y);
        // Even "3" and "" log nothing here: the float parser is silent about a missing semicolon
        // unless asked, the reverse of the integer one.
        EXPECT_EQ(log.text(), "");
    }
}

TEST(GameLibStrings, FloatPairWithoutSemicolonIsReportedWhenAsked)
{
    const kovra::testing::LogCapture log;
    EXPECT_EQ(str_to_vector2f("2.5", true).x(), 2.5f);
    EXPECT_EQ(str_to_vector2f("2.5;1", true).y(), 1.0f);
    // Comparing the whole log also proves that "2.5;1", which has its semicolon, added no message.
    EXPECT_EQ(log.text(), "EXPECT: incorrect string for Vector2F: 2.5\n");
}

TEST(GameLibStrings, ColoursReadUpToThreeIntegers)
{
    // Missing or unreadable parts become 0 in their own place, so ";;9" sets only the third
    // component. A fourth part is ignored, and none of this is logged.
    const struct {
        const char* text;
        Rgb rgb;
    } cases[] = {
        {"255;128;0", {255, 128, 0}}, {"10;20", {10, 20, 0}}, {"7", {7, 0, 0}},  {"", {0, 0, 0}},
        {" 1 ; 2 ; 3 ; 4", {1, 2, 3}}, {"a;5;b", {0, 5, 0}}, {";;9", {0, 0, 9}},
    };
    const kovra::testing::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(str_to_rgb(c.text), c.rgb);
    }
    EXPECT_EQ(log.text(), "");
}

TEST(GameLibStrings, FindStringIndexSearchesFromTheLastEntryAndFallsBackToZero)
{
    // "one" stands at 0 and 2, and the search from the end finds 2. With a count of 3 the entry
    // "three" at index 3 is out of reach, so the answer is 0 with a report. As 0 is also a valid
    // index, only the log tells a failure from a match on the first entry.
    const char* const table[] = {"one", "two", "one", "three"};
    const struct {
        const char* text;
        int count;
        int index;
        bool reported;
    } cases[] = {
        {"three", 4, 3, false}, {"one", 4, 2, false},   {"two", 4, 1, false},
        {"three", 3, 0, true},  {"One", 4, 0, true},    {"", 4, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const kovra::testing::LogCapture log;
        EXPECT_EQ(find_string_index(table, c.count, c.text), c.index);
        EXPECT_EQ(log.expectations("Not exists string = " + std::string(c.text)), c.reported ? 1 : 0) << log.text();
    }
}

TEST(GameLibStrings, TryIntegerPairSaysWhetherASemicolonWasThere)
{
    const kovra::testing::LogCapture log;
    // Starts at values no case expects, so a component left untouched would show: after "7" the
    // point must be (7, 0), although the call answers false.
    math::Vector2<int> point{9, 9};
    EXPECT_TRUE(try_str_to_vector2i("12;-3", point));
    EXPECT_EQ(point, math::Vector2<int>(12, -3));
    EXPECT_FALSE(try_str_to_vector2i("7", point));
    EXPECT_EQ(point, math::Vector2<int>(7, 0));
    EXPECT_EQ(log.text(), "");
}

TEST(GameLibStrings, FloatTriplesReadEachPartAfterItsSemicolon)
{
    // An empty middle part still takes its place: "1;;3;4" gives (1, 0, 3), with the fourth part
    // dropped.
    const struct {
        const char* text;
        float x, y, z;
    } cases[] = {
        {"1;2;3", 1, 2, 3},  {"1;2", 1, 2, 0},      {"255", 255, 0, 0},       {";5;6", 0, 5, 6},
        {"", 0, 0, 0},       {"0.5;-1.5;2e1", 0.5f, -1.5f, 20}, {"1;;3;4", 1, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(str_to_vector3f(c.text), math::Vector3<float>(c.x, c.y, c.z));
    }
}

TEST(GameLibStrings, ArrayValueOrZeroStopsAtTheCount)
{
    const std::int32_t table[] = {5, 6, 7};
    EXPECT_EQ(array_value_or_zero(table, 3, 2), 7);
    EXPECT_EQ(array_value_or_zero(table, 3, 3), 0);
    // The count passed in sets the limit, not the real array size: index 2 exists in the table but
    // lies outside a count of 2.
    EXPECT_EQ(array_value_or_zero(table, 2, 2), 0);
    // The cast gives the largest size_t, which must not slip past the bound as a negative number.
    EXPECT_EQ(array_value_or_zero(table, 3, static_cast<std::size_t>(-1)), 0);
}

TEST(GameLibStrings, RequiredFloatReportsAMissingKey)
{
    const platform::testing::TempDir dir;
    const auto file = dir.write("movement.xml", R"(<root><move accel_abs="2.5" bad="fast"/></root>)");
    const corvel::XmlAttributesReader reader(file.string());
    // The remaining checks mean nothing if the file did not load, so the test stops here.
    ASSERT_TRUE(reader.loaded());
    const kovra::testing::LogCapture log;
    EXPECT_EQ(required_float(reader, "move/@accel_abs"), 2.5f);
    EXPECT_EQ(required_float(reader, "move/@speed_max_abs"), 0.0f);
    EXPECT_EQ(log.expectations("Not exists value for: move/@speed_max_abs"), 1);
    // One message in total shows that the key that was found logged nothing.
    EXPECT_EQ(log.count("EXPECT"), 1);
    // A value that is present but not a number throws, whereas an absent key is reported and read
    // as 0.
    EXPECT_ANY_THROW((void)required_float(reader, "move/@bad"));
}

}  // namespace
}  // namespace kovra::game::lib
