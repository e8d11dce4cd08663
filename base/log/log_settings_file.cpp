/*
 * Turns settings text into changes of a registry. next_log_settings_token cuts the text into
 * tokens; parse_log_settings remembers the current section and the token before, and applies each
 * value to that section's record with the number from log_settings_value. load_log_settings_file
 * reads the whole file into memory first and then parses it. The forms that are given a registry
 * take no lock, so for the process's own registry the caller must hold the log lock, as
 * load_log_settings does.
 */
#include "base/log/log_settings_file.h"

#include "base/log/file.h"
#include "base/log/log_settings.h"
#include "base/log/log_stream.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <mutex>
#include <sstream>

namespace kovra {

namespace {
constexpr int eof = std::char_traits<char>::eof();

// This test and the two after it accept what peek returns: eof gives false, which ends the loops
// built on them at the end of the text.
bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}
bool is_letter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void skip_space(std::istream& in)
{
    while (is_space(in.peek()))
        in.get();
}

void skip_line(std::istream& in)
{
    for (int c = in.get(); c != eof && c != '\n'; c = in.get()) {
    }
}

char escaped(int c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return char(c);
    }
}

// Reads name characters up to (and consuming) one of the two stop characters or the end of
// the text; returns the stop character met, or eof.
int read_name(std::istream& in, std::string& name, int stop, int other_stop)
{
    // Line ends do not stop a name, so without a stop character the rest of the text goes into it.
    // An escaped stop character is part of the name: "[a\]b]" gives "a]b".
    for (int c = in.get(); c != eof; c = in.get()) {
        if (c == stop || c == other_stop)
            return c;
        if (c == '\\') {
            c = in.get();
            if (c == eof)
                return eof;
            name += escaped(c);
        } else {
            name += char(c);
        }
    }
    return eof;
}

LogSettingsToken read_section(std::istream& in)
{
    LogSettingsToken token{LogSettingsToken::section, {}, 0};
    skip_space(in);
    const int first = in.peek();
    if (first == '"' || first == '\'') {
        in.get();
        // Stopped by the quote, the "]" is still to be read; stopped by "]" or the end, the header
        // is already over. Both ["a b"] and ["a b] give the name "a b".
        if (read_name(in, token.text, first, ']') == first) {
            skip_space(in);
            in.get();  // the closing "]"
        }
    } else {
        // Only leading white space was skipped: "[ a ]" gives "a " with its trailing blank.
        read_name(in, token.text, ']', ']');
    }
    return token;
}

// After "=" or a sign: an optional sign (when none was given yet), then "*" or digits, with
// white space allowed between the parts.
LogSettingsToken read_value(std::istream& in, char sign)
{
    LogSettingsToken token{LogSettingsToken::value, {}, 0};
    skip_space(in);
    // "=-3" arrives without a sign and picks it up here; "-3" arrives with it. Both give the text
    // "-3".
    if (!sign && (in.peek() == '+' || in.peek() == '-')) {
        sign = char(in.get());
        skip_space(in);
    }
    if (in.peek() == '*') {
        in.get();
        // A star without a sign is returned as "+*", because the text "*" is kept for "=" alone,
        // which counts as 0.
        token.text = sign == '-' ? "-*" : "+*";
        return token;
    }
    if (sign)
        token.text += sign;
    if (!is_digit(in.peek())) {
        token.text += '*';  // "=" alone gives "*" (0), a sign alone "+*" or "-*"
        return token;
    }
    while (is_digit(in.peek()))
        token.text += char(in.get());
    return token;
}
}  // namespace

LogSettingsToken next_log_settings_token(std::istream& in)
{
    skip_space(in);
    const int c = in.get();
    switch (c) {
    case eof: return {LogSettingsToken::end, {}, 0};
    case '[': return read_section(in);
    case '=': return read_value(in, 0);
    case '+':
    case '-':
        if (in.peek() == '=') {
            // A sign directly followed by "=" has no meaning; the file goes on being read.
            in.get();
            return {LogSettingsToken::other, {char(c), '='}, 0};
        }
        return read_value(in, char(c));
    case '*': return {LogSettingsToken::value, "+*", 0};
    case ';': skip_line(in); return {LogSettingsToken::comment, {}, 0};
    case '#': skip_line(in); return {LogSettingsToken::directive, {}, 0};
    case '/':
        if (in.peek() == '/') {
            skip_line(in);
            return {LogSettingsToken::comment, {}, 0};
        }
        return {LogSettingsToken::other, "/", 0};
    // The first letter alone decides and the other letters are dropped: "w", "warn" and "warning"
    // all give 2.
    case 'e':
    case 'w':
    case 'i': {
        while (is_letter(in.peek()))
            in.get();
        return {LogSettingsToken::level_word, {}, c == 'e' ? 1 : c == 'w' ? 2 : 4};
    }
    default: return {LogSettingsToken::other, std::string(1, char(c)), 0};
    }
}

std::int32_t log_settings_value(const std::string& text)
{
    // The size test keeps the lone "*" out: it has no digits and ends as 0 below.
    if (text.size() == 2 && text[1] == '*')
        return text[0] == '-' ? LogChannelSettings::nothing_passes : LogChannelSettings::unlimited;
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::int64_t value = 0;
    // The cap is 2147483648, one above the largest 32-bit value, so that the smallest one can
    // still be reached after negation. Applying it at each digit keeps the product within 64 bits
    // however long the number is: "-9999999999" gives -2147483648, and "9999999999" is cut to
    // 2147483647 at the end.
    constexpr std::int64_t cap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = std::min(value * 10 + (text[i] - '0'), cap);
    value = negative ? -value : std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max());
    return std::int32_t(value);
}

void parse_log_settings(std::istream& in)
{
    std::lock_guard guard(log_lock());
    parse_log_settings(in, log_settings_registry());
}

void parse_log_settings(std::istream& in, LogSettingsRegistry& registry)
{
    // Values ahead of the first header go to the entry with the empty name.
    std::string section;
    LogSettingsToken previous;
    for (;;) {
        LogSettingsToken token = next_log_settings_token(in);
        if (token.kind == LogSettingsToken::end)
            break;
        if (token.kind == LogSettingsToken::section) {
            section = token.text;
            // A header alone adds the entry, with a copy of "*" as it stands at this point of the
            // text.
            registry.settings(section);
        } else if (token.kind == LogSettingsToken::value) {
            const std::int32_t n = log_settings_value(token.text);
            LogChannelSettings& settings = registry.settings(section);
            // A level word counts only for the value right after it: in "error=5 =-3" the 5
            // concerns errors and the -3 all three categories.
            const int mask = previous.kind == LogSettingsToken::level_word ? previous.category_mask : 7;
            if (n > 0) {
                settings.raise(mask, n);
            } else if (n == 0) {
                // Lowering first and raising second leaves the limit at exactly 0: an unlimited
                // one goes to -1 and then to 0. The other way round it would end at -1.
                settings.lower(mask, 0);
                settings.raise(mask, 0);
            } else if (n == LogChannelSettings::nothing_passes) {
                settings.lower(mask, 0);
            } else {
                // -n of the smallest 32-bit value does not fit in 32 bits: take the largest.
                settings.lower(mask, std::int32_t(std::min<std::int64_t>(-std::int64_t(n), 0x7fffffff)));
            }
            // Each value under "*" overwrites all entries, so what the text set for named channels
            // above it is lost; sections below it build on the new default. The "!" record is not
            // an entry and keeps its limits.
            if (section == "*")
                registry.apply_default(registry.defaults());
        }
        // Comments are passed over, so one may stand between a level word and its value.
        if (token.kind != LogSettingsToken::comment)
            previous = std::move(token);
        // Checked after the token is applied, because a token can be complete although reading ran
        // past the end: a final "=" still sets the limit to 0.
        if (in.fail())
            break;
    }
}

bool load_log_settings_file(const std::string& file_name, LogSettingsRegistry& registry)
{
    LogOffGuard off;  // the file layer's records about this file are dropped
    File file;
    if (!file.open(file_name, AbstractFile::in))
        return false;
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = file.read(chunk, sizeof chunk)) > 0;)
        text.append(chunk, n);
    std::istringstream in(text);
    parse_log_settings(in, registry);
    return true;
}

void load_log_settings()
{
    // Held for the whole load, so a lookup by name from another thread waits and does not meet a
    // half-applied file.
    std::lock_guard guard(log_lock());
    load_log_settings_file(log_settings_file_name(), log_settings_registry());
}

}  // namespace kovra
