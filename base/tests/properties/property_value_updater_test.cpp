/*
 * Checks how property text becomes the typed value an updater passes to its callback. Point and
 * size updaters follow the same rules as the number reader, and text that does not give exactly
 * two numbers causes no call at all. Text updaters do no parsing.
 */
#include "base/properties/property_value_updater.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using kovra::math::Dimensions2;
using kovra::math::Point2;
using kovra::properties::make_property_updater;
using kovra::properties::read_property_numbers;

TEST(PropertyValueUpdater, ReadsNumbersEachWithOneSeparator)
{
    // After a number, blanks are skipped and one character of whatever kind is taken as the
    // separator. In "10 20" the blank is skipped, 2 is taken and 0 is read next. Reading ends at
    // the first thing that is not a number and keeps what came before.
    const struct { const char* text; std::vector<int> expect; } cases[] = {
        {"10; 20", {10, 20}},
        {"10,20", {10, 20}},
        {"10 20", {10, 0}},           // the 2 is taken as the separator
        {" -5 ;\t+7", {-5, 7}},
        {"10", {10}},
        {"10,", {10}},
        {"10,20,30", {10, 20, 30}},
        {"", {}},
        {"x10", {}},
        {"1;;2", {1}},                // the second ';' is not a number
        {"1,+-2", {1}},
        {"99999999999,1", {}},        // does not fit an int: reading stops
        {"-2147483648,2147483647", {-2147483648, 2147483647}},
        {"3.5,4", {3, 5, 4}},         // '.' is just a separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_property_numbers(c.text), c.expect);
    }
}

TEST(PropertyValueUpdater, PointAndSizeNeedExactlyTwoNumbers)
{
    const struct { const char* text; std::optional<Point2<int>> expect; } cases[] = {
        {"10; 20", Point2<int>(10, 20)}, {"10,20", Point2<int>(10, 20)}, {"10 20", Point2<int>(10, 0)},
        {"10", std::nullopt},             {"10,20,30", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new optional for each case, so a callback that is not made shows as nullopt.
        std::optional<Point2<int>> got;
        make_property_updater<Point2<int>>([&](const Point2<int>& p) { got = p; })->update(c.text);
        EXPECT_EQ(got, c.expect);

        std::optional<Dimensions2<int>> size;
        make_property_updater<Dimensions2<int>>([&](const Dimensions2<int>& d) { size = d; })->update(c.text);
        EXPECT_EQ(size.has_value(), c.expect.has_value());
        if (size && c.expect) {
            EXPECT_EQ(*size, Dimensions2<int>(c.expect->x(), c.expect->y()));
        }
    }
}

TEST(PropertyValueUpdater, TextIsPassedAsItIs)
{
    std::vector<std::string> got;
    const auto updater = make_property_updater<std::string>([&](const std::string& s) { got.push_back(s); });
    updater->update("");
    updater->update("a b; c");
    EXPECT_EQ(got, (std::vector<std::string>{"", "a b; c"}));
}
