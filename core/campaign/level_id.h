#pragma once
// Campaign level ids: pooled texts of decimal indices joined by ";" ("c;l", or "c;g;l" in the
// graph-groups campaign); a group is named "c; g". Parsing follows the game's lenient number
// readers; ids read from files must first pass is_valid_level_id.

#include "base/text/str_dup.h"

#include <string_view>

namespace kovra::game::core {

using LevelId = BasicStrDup<char, std::char_traits<char>>;

// The largest index a level id may carry: bounds what a lookup may add to a progress table.
inline constexpr int max_level_index = 9999;

struct ChapterLevel {
    int chapter = 0;
    int level = 0;
};

struct ChapterGroupLevel {
    int chapter = 0;
    int group = 0;
    int level = 0;
};

[[nodiscard]] LevelId make_level_id(int chapter, int level);
[[nodiscard]] LevelId make_level_id(int chapter, int group, int level);
// "c; g": chapter and group joined by a semicolon and one blank.
[[nodiscard]] LevelId make_group_id(int chapter, int group);

// Two integers with ";" between, as far as they parse (the rest 0); a text that does not
// parse is reported as "EXPECT: incorrect string for Vector2I: <text>" when `report` is set.
[[nodiscard]] ChapterLevel parse_two_numbers(std::string_view text, bool report = true);
// Up to three integers with ";" between, missing ones 0. Never reports.
[[nodiscard]] ChapterGroupLevel parse_three_numbers(std::string_view text);

// The numbers of "c;l" (or a group id "c; g"); a negative one is reported and kept.
[[nodiscard]] ChapterLevel parse_level_id2(LevelId id);
// The numbers of "c;g;l"; a negative one is reported and kept.
[[nodiscard]] ChapterGroupLevel parse_level_id3(LevelId id);

// "digits;digits" or "digits;digits;digits", each number 0..max_level_index, nothing else.
[[nodiscard]] bool is_valid_level_id(std::string_view text);

}  // namespace kovra::game::core
