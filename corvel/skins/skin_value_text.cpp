/*
 * Converts attribute texts to integers and floats, writes floats back, and fills parameters into
 * texts. Number parsing rests on from_chars, which ignores the locale but refuses a leading plus,
 * so both parsers step over that sign themselves. The two public replace_params overloads share
 * one template for narrow and wide strings.
 */
#include "corvel/skins/skin_value_text.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace kovra::corvel {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

void skip_blanks(std::string_view text, std::size_t& i)
{
    while (i < text.size() && is_blank(text[i]))
        ++i;
}

bool starts_number(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return false;
    const char c = text[i];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+';
}

// Keys run one after another over the same text, so a later key also matches inside a value
// inserted earlier: with "%a" giving "%b" and "%b" giving "x", "%a" ends as "x". Resuming after
// the insertion lets a value contain its own key without looping.
template <class Text>
void replace_all(Text& text, const std::map<Text, Text>& params)
{
    for (const auto& [key, value] : params) {
        if (key.empty())
            continue;
        for (auto at = text.find(key); at != Text::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
}

}  // namespace

int parse_ints(std::string_view text, int* out, int max_count)
{
    int count = 0;
    std::size_t i = 0;
    while (count < max_count) {
        skip_blanks(text, i);
        std::size_t start = i;
        if (start < text.size() && text[start] == '+')
            ++start;  // from_chars takes no plus sign
        int value = 0;
        const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
        // After a skipped plus, from_chars would still accept a minus, so "+-5" is refused here. A
        // number too large for int ends the reading as well.
        if (error != std::errc() || (start > i && start < text.size() && text[start] == '-'))
            break;
        out[count++] = value;
        i = static_cast<std::size_t>(end - text.data());
        // The character after a number is its separator, whatever it is; blanks followed by
        // the next number separate by themselves.
        const std::size_t after_number = i;
        skip_blanks(text, i);
        // Directly after a number even a sign is a separator: "12-34" gives 12 and 34, but "12
        // -34" gives 12 and -34. In "12 ; 34" the blank is skipped first and then the ";" is
        // consumed. Only one separator is taken, so "12;;34" stops after 12.
        if (i < text.size() && (i == after_number || !starts_number(text, i)))
            ++i;
    }
    return count;
}

// The value is written only on success, so a caller's default survives a false answer.
bool to_float(std::string_view text, float& value)
{
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+')
        start = 1;
    if (start >= text.size() || (start == 1 && text[start] == '-'))
        return false;
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

std::string float_text(float value)
{
    std::ostringstream out;
    // Keeps the decimal point a "." whatever the global locale is; 1234567 comes out as
    // "1.23457e+06".
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

void replace_params(std::string& text, const std::map<std::string, std::string>& params) { replace_all(text, params); }

void replace_params(std::u16string& text, const std::map<std::u16string, std::u16string>& params)
{
    replace_all(text, params);
}

}  // namespace kovra::corvel
