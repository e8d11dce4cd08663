/*
 * Turns a play mode's name or a task list's type number into the mode of the same position, so the
 * name table must keep the order of the PlayMode values.
 */
#include "logic/level/play_mode.h"

#include "base/log/report.h"

#include <array>
#include <string>

namespace kovra::game::logic {

namespace {
constexpr std::array<std::string_view, 5> play_mode_names = {"by_title", "search_pairs", "search_differences",
                                                             "by_image", "by_keys"};
}  // namespace

PlayMode play_mode_from_str(std::string_view text)
{
    // The counter is signed so that the loop can end below 0.
    for (int value = static_cast<int>(play_mode_names.size()) - 1; value >= 0; --value) {
        if (text == play_mode_names[value])
            return static_cast<PlayMode>(value);
    }
    const std::string message = "Wrong play_mode: " + std::string(text);
    throw_runtime_error({".\\logic\\PlayMode", 30, "kovra::game::logic::play_mode_from_str"}, message.c_str());
}

PlayMode play_mode_of_task_list_type(std::int64_t type)
{
    // Compared in 64 bits before the cast, so a large number cannot wrap into the range: 4 gives
    // by_keys, while 5 and -1 give none.
    if (type >= 0 && type < static_cast<std::int64_t>(PlayMode::play_mode_size))
        return static_cast<PlayMode>(type);
    return PlayMode::none;
}

}  // namespace kovra::game::logic
