#pragma once
// Small text helpers of the game GUI library that object files, skins and settings are read
// with: numbers written "x;y" and "x;y;z", colours written "r;g;b", the lookup of a text in a
// table of enumeration texts, a bounded table read and a required float attribute.

#include "base/math/vector2.h"
#include "base/math/vector3.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <string_view>

namespace kovra::game::lib {

// x = the integer at the start of the text, y = the integer after the first ";" (0 without one);
// each read like the C library's atoi (no number gives 0, values beyond int are clamped). A text
// without ";" is reported as "EXPECT: incorrect string for Vector2I: <text>" when `report` is set.
[[nodiscard]] math::Vector2<int> str_to_vector2i(std::string_view text, bool report = true);
// The same reading into `point`, never reported; true when the text held a ";".
bool try_str_to_vector2i(std::string_view text, math::Vector2<int>& point);
// x = the number at the start of the text, y = the number after the first ";" (0 without one),
// each read like the C library's strtod but independent of the locale. A text without ";" is
// reported as "EXPECT: incorrect string for Vector2F: <text>" when `report` is set.
[[nodiscard]] math::Vector2<float> str_to_vector2f(std::string_view text, bool report = false);
// x, then y after the first ";" and z after the second; without the first ";" y and z are 0.
[[nodiscard]] math::Vector3<float> str_to_vector3f(std::string_view text);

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

// The table's entry at index, or 0 when index is not below count.
template <class T>
[[nodiscard]] T array_value_or_zero(const T* table, std::size_t count, std::size_t index)
{
    return index < count ? table[index] : T{};
}

// The reader's float under the key (0 when absent, after the report "EXPECT: Not exists value
// for: <key>"); a text that is no number fails with the reader's conversion error.
[[nodiscard]] float required_float(const corvel::XmlAttributesReader& reader, std::string_view key);

}  // namespace kovra::game::lib
