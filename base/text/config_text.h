#pragma once
// Strict, locale-independent conversions between configuration texts and values: a text
// converts only when the whole of it is the number ("12" does, " 12", "12 " and "0x10" do
// not); numbers are written so that they read back the same (floats with 9 digits).

#include <string>
#include <string_view>

namespace kovra::corvel {

[[nodiscard]] bool parse_config_text(std::string_view text, int& value);
// A leading "-" wraps around, as the stream extraction of an unsigned number does.
[[nodiscard]] bool parse_config_text(std::string_view text, unsigned int& value);
[[nodiscard]] bool parse_config_text(std::string_view text, float& value);
// "true"/"1" and "false"/"0", exactly.
[[nodiscard]] bool parse_config_text(std::string_view text, bool& value);
[[nodiscard]] inline bool parse_config_text(std::string_view text, std::string& value)
{
    value = text;
    return true;
}

[[nodiscard]] std::string format_config_text(int value);
[[nodiscard]] std::string format_config_text(unsigned int value);
[[nodiscard]] std::string format_config_text(float value);  // 9 significant digits
[[nodiscard]] inline std::string format_config_text(bool value) { return value ? "1" : "0"; }
[[nodiscard]] inline std::string format_config_text(const std::string& value) { return value; }

}  // namespace kovra::corvel
