/*
 * Builds level ids from numbers and takes them apart again. The lenient parsers chain read_int and
 * read_separator over one shared position and keep the numbers read before a failure, while
 * is_valid_level_id accepts nothing but bounded digit groups. The parse_level_id functions report
 * negative numbers yet still return them, so a caller must check the range before indexing. The
 * strict check matters for text from files because the lenient parsers take "1;2abc" as 1 and 2.
 */
#include "core/campaign/level_id.h"

#include "base/log/report.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace kovra::game::core {
namespace {

// One integer as the C library's %d reads it: blanks, a sign, digits (saturating). Advances
// `at` past it; false when no digit was found.
bool read_int(std::string_view text, std::size_t& at, int& value)
{
    // Scans with a local position, so a failed read leaves both `at` and `value` untouched and the
    // caller's default 0 stands.
    std::size_t i = at;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits_begin = i;
    long long magnitude = 0;
    // The cap is 2147483648, one above INT_MAX, so that INT_MIN can still be reached after
    // negation and the multiplication by 10 stays within long long. "99999999999" ends as
    // 2147483647, "-99999999999" as -2147483648.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        magnitude = std::min<long long>(magnitude * 10 + (text[i] - '0'), 1LL + INT_MAX);
    if (i == digits_begin)
        return false;
    const long long signed_value = negative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<long long>(signed_value, INT_MIN, INT_MAX));
    at = i;
    return true;
}

// Skips no blanks itself: "1; 2" parses because read_int passes over the blank before the 2, but
// "1 ;2" fails here.
bool read_separator(std::string_view text, std::size_t& at)
{
    if (at < text.size() && text[at] == ';') {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

LevelId make_level_id(int chapter, int level)
{
    return LevelId(std::to_string(chapter) + ';' + std::to_string(level));
}

LevelId make_level_id(int chapter, int group, int level)
{
    return LevelId(std::to_string(chapter) + ';' + std::to_string(group) + ';' + std::to_string(level));
}

// The blank keeps a group id apart from a level id with the same numbers, "1; 2" against "1;2".
// parse_two_numbers reads both alike, while is_valid_level_id refuses the one with the blank.
LevelId make_group_id(int chapter, int group)
{
    return LevelId(std::to_string(chapter) + "; " + std::to_string(group));
}

ChapterLevel parse_two_numbers(std::string_view text, bool report)
{
    ChapterLevel v;
    std::size_t at = 0;
    // Stops at the first part that fails: "3;x" keeps chapter 3, leaves level 0 and counts as not
    // parsed.
    const bool parsed = read_int(text, at, v.chapter) && read_separator(text, at) && read_int(text, at, v.level);
    if (!parsed && report)
        report_expectation(("incorrect string for Vector2I: " + std::string(text)).c_str());
    return v;
}

ChapterGroupLevel parse_three_numbers(std::string_view text)
{
    ChapterGroupLevel v;
    std::size_t at = 0;
    if (read_int(text, at, v.chapter) && read_separator(text, at) && read_int(text, at, v.group) &&
        read_separator(text, at))
        (void)read_int(text, at, v.level);
    return v;
}

ChapterLevel parse_level_id2(LevelId id)
{
    const ChapterLevel v = parse_two_numbers(id.c_str());
    if (v.chapter < 0 || v.level < 0)
        report_expectation("v.x() >= 0 && v.y() >= 0");
    return v;
}

ChapterGroupLevel parse_level_id3(LevelId id)
{
    const ChapterGroupLevel v = parse_three_numbers(id.c_str());
    if (v.chapter < 0 || v.group < 0 || v.level < 0)
        report_expectation("v.x() >= 0 && v.y() >= 0 && v.z() >= 0");
    return v;
}

bool is_valid_level_id(std::string_view text)
{
    int numbers = 0;
    std::size_t at = 0;
    while (true) {
        int value = 0;
        std::size_t digits = 0;
        // Accumulates at most nine digits, which cannot overflow an int; a tenth sets the value to
        // 10000, just past the limit, so the number is refused however long it is.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
            value = digits < 9 ? value * 10 + (text[at] - '0') : max_level_index + 1;
        if (digits == 0 || value > max_level_index)
            return false;
        ++numbers;
        // The text may end only right after a number. "1;2;" goes round once more, finds no digits
        // and is refused.
        if (at == text.size())
            return numbers == 2 || numbers == 3;
        if (text[at] != ';' || numbers == 3)
            return false;
        ++at;
    }
}

}  // namespace kovra::game::core
