#pragma once
// The play modes of a hidden-object level and their names in level descriptions. Play mode n
// (0..4) uses the task-list kind n (task_list_type.h).

#include <cstdint>
#include <string_view>

namespace kovra::game::logic {

enum class PlayMode : std::int32_t {
    none = -1,               // no level set up yet
    by_title = 0,            // "by_title"
    search_pairs = 1,        // "search_pairs"
    search_differences = 2,  // "search_differences"
    by_image = 3,            // "by_image"
    by_keys = 4,             // "by_keys"
    play_mode_size = 5,      // count of the real modes, never a level's mode
};

// The mode named exactly (case and blanks count). Any other text is a fatal error:
// logged with "Wrong play_mode: " and the text, then thrown as std::runtime_error.
[[nodiscard]] PlayMode play_mode_from_str(std::string_view text);

// The mode of the same number for a task-list type word 0..4; PlayMode::none otherwise.
[[nodiscard]] PlayMode play_mode_of_task_list_type(std::int64_t type);

}  // namespace kovra::game::logic
