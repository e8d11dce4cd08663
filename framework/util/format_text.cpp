/*
 * Formats printf-style text in 8-bit or 16-bit characters from a list of tagged arguments. The
 * template format walks the text, rebuilds each number directive in 8-bit characters and hands it
 * to snprintf with a value converted to the matching type; texts and single characters are padded
 * here instead. Because each argument carries its kind, a mismatched one turns into zero, an empty
 * text or a null pointer instead of being misread, and arguments that run out read as 0.
 */
#include "framework/util/format_text.h"

#include "platform/text.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Tulo {

namespace {

// The first snprintf call only measures, the second writes. The extra character holds the
// terminator and is cut off again. The value's type must be the one the directive names; a
// formatting failure gives an empty text.
std::string format_one(const std::string& directive, auto value)
{
    const int length = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Converts between the 8-bit and 16-bit forms when the argument's differs from the output's. An
// argument that is not a text gives an empty one.
template <class CharT>
std::basic_string<CharT> as_text(const FormatArg& arg)
{
    if constexpr (std::is_same_v<CharT, char>) {
        if (arg.kind == FormatArg::Kind::WideText)
            return platform::utf16_to_ansi(arg.wide_text);
        return arg.kind == FormatArg::Kind::Text ? std::string(arg.text) : std::string();
    } else {
        if (arg.kind == FormatArg::Kind::Text)
            return platform::ansi_to_utf16(arg.text);
        return arg.kind == FormatArg::Kind::WideText ? std::u16string(arg.wide_text) : std::u16string();
    }
}

// A real loses its fraction, so 2.9 gives 2. An unsigned value beyond the signed range keeps its
// bits, which lets the unsigned conversions cast it back unchanged.
std::int64_t as_signed(const FormatArg& arg)
{
    switch (arg.kind) {
    case FormatArg::Kind::Signed: return arg.signed_value;
    case FormatArg::Kind::Unsigned: return static_cast<std::int64_t>(arg.unsigned_value);
    case FormatArg::Kind::Real: return static_cast<std::int64_t>(arg.real_value);
    default: return 0;
    }
}

double as_real(const FormatArg& arg)
{
    switch (arg.kind) {
    case FormatArg::Kind::Signed: return static_cast<double>(arg.signed_value);
    case FormatArg::Kind::Unsigned: return static_cast<double>(arg.unsigned_value);
    case FormatArg::Kind::Real: return arg.real_value;
    default: return 0;
    }
}

template <class CharT>
void append_ascii(std::basic_string<CharT>& out, const std::string& text)
{
    // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 in 16-bit output; a signed
    // char would widen to 0xFFE9.
    for (char c : text)
        out.push_back(static_cast<CharT>(static_cast<unsigned char>(c)));
}

// Cuts first, then pads: "abcdef" with width 5 and precision 3 becomes two spaces and "abc", or
// "abc" and two spaces when left is set. A negative precision means no cut. Both count code units.
template <class CharT>
void append_padded(std::basic_string<CharT>& out, std::basic_string<CharT> text, int width, int precision, bool left)
{
    if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
        text.resize(static_cast<std::size_t>(precision));
    const std::size_t pad = width > 0 && text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0;
    if (!left)
        out.append(pad, CharT(' '));
    out += text;
    if (left)
        out.append(pad, CharT(' '));
}

template <class CharT>
std::basic_string<CharT> format(std::basic_string_view<CharT> format, FormatArgs args)
{
    std::basic_string<CharT> out;
    const FormatArg* next = args.begin();
    const FormatArg none(0);
    // Once the list is used up, next stays at the end and every further request gets the zero
    // argument.
    auto take = [&]() -> const FormatArg& { return next != args.end() ? *next++ : none; };

    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        const CharT c = format[i++];
        // A percent sign that ends the text is copied as it is.
        if (c != CharT('%') || i >= n) {
            out.push_back(c);
            continue;
        }
        // Remembers the percent sign, so that an incomplete or unknown directive can be copied to
        // the output whole.
        const std::size_t start = i - 1;
        std::string directive = "%";
        bool left = false;
        while (i < n && (format[i] == CharT('-') || format[i] == CharT('+') || format[i] == CharT(' ') ||
                format[i] == CharT('#') || format[i] == CharT('0'))) {
            left |= format[i] == CharT('-');
            directive.push_back(static_cast<char>(format[i++]));
        }
        int width = -1;
        if (i < n && format[i] == CharT('*')) {
            ++i;
            width = static_cast<int>(as_signed(take()));
            // A negative width from an argument means left alignment: -6 acts as "-" with width 6.
            if (width < 0) {
                left = true;
                directive.push_back('-');
                width = -width;
            }
            // The star is replaced by its digits, because format_one passes snprintf just the one
            // value.
            directive += std::to_string(width);
        } else {
            while (i < n && format[i] >= CharT('0') && format[i] <= CharT('9')) {
                width = (width < 0 ? 0 : width) * 10 + static_cast<int>(format[i] - CharT('0'));
                // Capping at each digit keeps the next multiplication by ten far inside the range
                // of int.
                if (width > 100000)
                    width = 100000;
                directive.push_back(static_cast<char>(format[i++]));
            }
        }
        int precision = -1;
        if (i < n && format[i] == CharT('.')) {
            ++i;
            // A dot with no digits after it means precision 0, so "%.s" prints no characters.
            precision = 0;
            if (i < n && format[i] == CharT('*')) {
                ++i;
                precision = static_cast<int>(as_signed(take()));
            } else {
                while (i < n && format[i] >= CharT('0') && format[i] <= CharT('9')) {
                    precision = precision * 10 + static_cast<int>(format[i++] - CharT('0'));
                    if (precision > 100000)
                        precision = 100000;
                }
            }
            // A negative precision from an argument counts as none and is left out of the
            // directive.
            if (precision >= 0)
                directive += "." + std::to_string(precision);
        }
        bool wide64 = false;  // ll, q, j, I64: 64-bit; h, l, I32, w, z, t: as given
        while (i < n) {
            const CharT m = format[i];
            if (m == CharT('I') && i + 2 < n && format[i + 1] == CharT('6') && format[i + 2] == CharT('4')) {
                wide64 = true;
                i += 3;
            } else if (m == CharT('I') && i + 2 < n && format[i + 1] == CharT('3') && format[i + 2] == CharT('2')) {
                i += 3;
            } else if (m == CharT('l') && i + 1 < n && format[i + 1] == CharT('l')) {
                wide64 = true;
                i += 2;
            } else if (m == CharT('q') || m == CharT('j') || m == CharT('z') || m == CharT('t') || m == CharT('I')) {
                wide64 = true;
                ++i;
            } else if (m == CharT('h') || m == CharT('l') || m == CharT('L') || m == CharT('w')) {
                // Skipped without narrowing: "%hd" prints 70000 in full, as a 32-bit value.
                ++i;
            } else {
                break;
            }
        }
        // The text ended before a conversion letter, so the unfinished directive is copied as
        // written.
        if (i >= n) {
            out.append(format.substr(start));
            break;
        }
        const CharT conversion = format[i++];
        switch (conversion) {
        case CharT('%'):
            out.push_back(CharT('%'));
            break;
        case CharT('d'):
        case CharT('i'): {
            const std::int64_t v = as_signed(take());
            // The directive always gets "ll" to match the long long passed. Without a 64-bit
            // prefix only the low 32 bits count, so 4294967295 prints as -1.
            append_ascii(out, format_one(directive + "lld", wide64 ? static_cast<long long>(v)
                                                              : static_cast<long long>(static_cast<std::int32_t>(v))));
            break;
        }
        case CharT('u'):
        case CharT('x'):
        case CharT('X'):
        case CharT('o'): {
            const auto v = static_cast<std::uint64_t>(as_signed(take()));
            // Cutting to 32 bits keeps a negative int short: -1 under "%x" gives ffffffff, and
            // sixteen f's only with a 64-bit prefix.
            append_ascii(out, format_one(directive + "ll" + static_cast<char>(conversion),
                                         wide64 ? static_cast<unsigned long long>(v)
                                                : static_cast<unsigned long long>(static_cast<std::uint32_t>(v))));
            break;
        }
        case CharT('f'):
        case CharT('F'):
        case CharT('e'):
        case CharT('E'):
        case CharT('g'):
        case CharT('G'):
        case CharT('a'):
        case CharT('A'):
            append_ascii(out, format_one(directive + static_cast<char>(conversion), as_real(take())));
            break;
        case CharT('c'): {
            const FormatArg& arg = take();
            std::basic_string<CharT> one;
            if constexpr (std::is_same_v<CharT, char>)
                one.push_back(static_cast<char>(as_signed(arg)));
            else
                one.push_back(static_cast<char16_t>(as_signed(arg)));
            // Precision does not apply to a single character, hence -1.
            append_padded(out, one, width, -1, left);
            break;
        }
        case CharT('s'):
        case CharT('S'):
            append_padded(out, as_text<CharT>(take()), width, precision, left);
            break;
        case CharT('p'): {
            const FormatArg& arg = take();
            // Flags, width and precision are dropped for pointers; an argument of another kind
            // prints as a null pointer.
            append_ascii(out, format_one(std::string("%p"), arg.kind == FormatArg::Kind::Pointer ? arg.pointer : nullptr));
            break;
        }
        case CharT('n'):
            // The argument is still used up, so that later directives keep their own.
            take();  // writing through an argument is never done
            break;
        default:
            // An unknown letter takes no argument for itself; "%5y" comes out as "%5y".
            out.append(format.substr(start, i - start));
            break;
        }
    }
    return out;
}

}  // namespace

std::string FormatTextV(std::string_view text, FormatArgs args)
{
    return format<char>(text, args);
}

std::u16string FormatWideTextV(std::u16string_view text, FormatArgs args)
{
    return format<char16_t>(text, args);
}

}  // namespace Tulo
