#pragma once
// The log settings file ("<program>.log.ini" in the current folder), read once at the first
// log record. Sections name channels ("[kovra.io]", quoted forms with backslash escapes, the
// special "*" and "!"); level words (error, warning, info) pick categories; values ("=N",
// "=-N", "=*", "=-*", a bare "*") raise or lower their limits; ";" and "//" start comments,
// "#" directives (ignored). A malformed file never throws: what has no meaning is skipped.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace kovra {

class LogSettingsRegistry;

struct LogSettingsToken {
    enum Kind { end, section, level_word, value, comment, directive, other };
    Kind kind = other;
    std::string text;       // section name, or value text such as "5", "-3", "+*", "-*", "*"
    int category_mask = 0;  // level words: 1 error, 2 warning, 4 info
};

// The next token of the text (white space between tokens is skipped).
[[nodiscard]] LogSettingsToken next_log_settings_token(std::istream& in);
// The number of a value text: "+*" 0x7fffffff, "-*" 0x80000001, else a decimal integer
// clamped to 32 bits (no digits read as 0).
[[nodiscard]] std::int32_t log_settings_value(const std::string& text);
// Reads the whole text and applies it to the registry (the process's own by default).
void parse_log_settings(std::istream& in);
void parse_log_settings(std::istream& in, LogSettingsRegistry& registry);

// Reads log_settings_file_name() from the current folder into the process's registry; records
// opened meanwhile are dropped. A missing file leaves every setting as it is.
void load_log_settings();
// The same for a given file; false when it cannot be opened.
bool load_log_settings_file(const std::string& file_name, LogSettingsRegistry& registry);

}  // namespace kovra
