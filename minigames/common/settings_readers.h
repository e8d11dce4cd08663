#pragma once
// The small readers every mini-game's settings constructor shares: a key of the settings file
// (base path of the game's element + a suffix such as "/@graphics_dir") to a text, a number, a
// point or a colour. An absent key reads as an empty text, 0 or 0.0; a present text that a
// numeric conversion rejects throws that conversion's error ("Cannot convert value to ...")
// followed by the key.

#include "base/math/point2.h"
#include "base/text/to_string.h"
#include "base/xml/xml_attributes_reader.h"
#include "framework/image/color.h"

#include <string>
#include <string_view>

namespace kovra {

// "x;y": x is the number at the start of the text, y the number after the first ";" (0 without
// one), each read as the C library's atof reads (leading blanks, longest numeric prefix, 0 when
// there is none) but independent of the locale. Never fails.
[[nodiscard]] math::Point2<float> parse_point2f(std::string_view text);
// The same with whole numbers, each read as atoi reads (values beyond int are clamped).
[[nodiscard]] math::Point2<int> parse_point2i(std::string_view text);

// The same, and a text without ";" is reported as "EXPECT: incorrect string for Vector2I: <text>".
[[nodiscard]] math::Point2<int> parse_point2i_reported(std::string_view text);

// Red, green and blue taken unchanged (no clamping), alpha 255.
[[nodiscard]] Tulo::Color rgb_to_color(int red, int green, int blue);
// "red;green;blue", each read as atoi reads, a missing part 0; opaque. Never fails.
[[nodiscard]] Tulo::Color parse_rgb(std::string_view text);

[[nodiscard]] std::string read_text(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] unsigned int read_uint(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] int read_int(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] float read_float(const corvel::XmlAttributesReader& reader, const std::string& key);

}  // namespace kovra
