#pragma once
// Small text helpers of the game GUI library that object files and skins are read with: pairs
// of numbers written "x;y", colours written "r;g;b" and the lookup of a text in a table of
// enumeration texts.

#include "base/math/vector2.h"

#include <string_view>

namespace kovra::game::lib {

// x = the integer at the start of the text, y = the integer after the first ";" (0 without one);
// each read like the C library's atoi (no number gives 0, values beyond int are clamped). A text
// without ";" is reported as "EXPECT: incorrect string for Vector2I: <text>" when `report` is set.
[[nodiscard]] math::Vector2<int> str_to_vector2i(std::string_view text, bool report = true);
// x = the number at the start of the text, y = the number after the first ";" (0 without one),
// each read like the C library's strtod but independent of the locale. A text without ";" is
// reported as "EXPECT: incorrect string for Vector2F: <text>" when `report` is set.
[[nodiscard]] math::Vector2<float> str_to_vector2f(std::string_view text, bool report = false);

// Up to three integers separated by ";" (red, green, blue), each read as str_to_vector2i reads
// one; a missing number is 0. Never reports.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
[[nodiscard]] Rgb str_to_rgb(std::string_view text);

// The index of `text` among the first `count` entries of the table, searching from the last one
// down; a text not there is reported as "EXPECT: Not exists string = <text>" and gives 0.
[[nodiscard]] int find_string_index(const char* const* table, int count, std::string_view text);

}  // namespace kovra::game::lib
