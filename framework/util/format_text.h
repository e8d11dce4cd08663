#pragma once
// printf-style formatting into strings, type-safe: the arguments travel as FormatArg
// values, never through C varargs. Conversions as in the Windows C library: d i u x X o c
// s f F e E g G a A p and %%; without ll/I64 integers are 32-bit. %s takes 8-bit or 16-bit
// text (converted through the Windows-1251 code page as needed). %n is ignored; a missing
// argument formats as 0 or the empty text.
//   std::string s = Tulo::FormatText("Total Time: %.2f\n", total);

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tulo {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text, WideText, Pointer };

    template <class T>
        requires std::is_integral_v<T>
    FormatArg(T value)
    {
        if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, bool> || std::is_unsigned_v<T>) {
            kind = Kind::Unsigned;
            unsigned_value = value;
        } else {
            kind = Kind::Signed;
            signed_value = value;
        }
    }
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArg(double value) : kind(Kind::Real), real_value(value) {}
    FormatArg(const char* text) : kind(Kind::Text), text(text ? text : "") {}
    FormatArg(const std::string& text) : kind(Kind::Text), text(text) {}
    FormatArg(std::string_view text) : kind(Kind::Text), text(text) {}
    FormatArg(const char16_t* text) : kind(Kind::WideText), wide_text(text ? text : u"") {}
    FormatArg(const std::u16string& text) : kind(Kind::WideText), wide_text(text) {}
    FormatArg(std::u16string_view text) : kind(Kind::WideText), wide_text(text) {}
    FormatArg(const void* pointer) : kind(Kind::Pointer), pointer(pointer) {}

    Kind kind;
    std::int64_t signed_value = 0;
    std::uint64_t unsigned_value = 0;
    double real_value = 0;
    std::string_view text;
    std::u16string_view wide_text;
    const void* pointer = nullptr;
};

using FormatArgs = std::initializer_list<FormatArg>;

// The text of the format with the arguments in place. The output has no length limit.
[[nodiscard]] std::string FormatTextV(std::string_view format, FormatArgs args);
[[nodiscard]] std::u16string FormatWideTextV(std::u16string_view format, FormatArgs args);

template <class... Args>
[[nodiscard]] std::string FormatText(std::string_view format, const Args&... args)
{
    return FormatTextV(format, {FormatArg(args)...});
}

template <class... Args>
[[nodiscard]] std::u16string FormatWideText(std::u16string_view format, const Args&... args)
{
    return FormatWideTextV(format, {FormatArg(args)...});
}

}  // namespace Tulo
