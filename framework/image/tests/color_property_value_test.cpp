/*
 * Feeds text to the updater made for Color and checks that its callback hands over a colour only
 * when at least three numbers can be read.
 */
#include "framework/image/color_property_value.h"

#include "base/properties/property_value_updater.h"

#include <gtest/gtest.h>

#include <optional>

using Tulo::Color;

TEST(ColorPropertyValue, ThreeOrMoreNumbersMakeAColour)
{
    const struct { const char* text; std::optional<Color> expect; } cases[] = {
        {"255,0,0", Color(255, 0, 0, 255)},
        {"255,0,0,128", Color(255, 0, 0, 128)},
        {"1; 2; 3; 4; 5", Color(1, 2, 3, 4)},  // further numbers ignored
        {"255,0", std::nullopt},
        {"", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays empty when the updater does not call back, which is how refused text shows.
        std::optional<Color> got;
        kovra::properties::make_property_updater<Color>([&](const Color& color) { got = color; })->update(c.text);
        EXPECT_EQ(got, c.expect);
    }
}
