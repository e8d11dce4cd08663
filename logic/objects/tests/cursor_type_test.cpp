/*
 * Checks that cursor names and enum values convert both ways, and what comes back when there is no
 * match. A name outside the table gives the invalid value and a value outside it gives an empty
 * string, while captured log text shows when a report is written.
 */
#include "logic/objects_data/cursor_type.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game::logic {
namespace {

TEST(CursorType, NamesRoundTrip)
{
    const char* const names[] = {"usual",   "candle", "match",   "open",    "open_locked",
                                 "magnify", "attach", "turn_on", "turn_off"};
    for (int value = 0; value < 9; ++value) {
        SCOPED_TRACE(names[value]);
        EXPECT_EQ(cursor_type_from_str(names[value], true), static_cast<cursor_type>(value));
        EXPECT_EQ(cursor_type_to_str(static_cast<cursor_type>(value)), names[value]);
    }
}

TEST(CursorType, UnknownNameGivesInvalidAndIsReportedOnRequest)
{
    // Matching is exact: a capital, a trailing space, a mere prefix of open_locked and the word
    // invalid itself all miss.
    for (const char* text : {"Usual", "usual ", "", "open_lock", "invalid"}) {
        SCOPED_TRACE(text);
        {
            kovra::testing::LogCapture log;
            EXPECT_EQ(cursor_type_from_str(text, false), cursor_type::invalid);
            EXPECT_EQ(log.text(), "");
        }
        kovra::testing::LogCapture log;
        EXPECT_EQ(cursor_type_from_str(text, true), cursor_type::invalid);
        EXPECT_EQ(log.count("EXPECT: Wrong cursor_type: " + std::string(text) + "\n"), 1) << log.text();
    }
}

TEST(CursorType, InvalidValueHasNoName)
{
    // The names cover 0 to 8, so 9 is the first value past the end and -1 the first before the
    // start.
    for (const int value : {9, -1, 100}) {
        kovra::testing::LogCapture log;
        EXPECT_EQ(cursor_type_to_str(static_cast<cursor_type>(value)), "");
        EXPECT_EQ(log.count("Not exists string for CursorType = " + std::to_string(value) + "\n"), 1) << log.text();
    }
}

}  // namespace
}  // namespace kovra::game::logic
