#pragma once
// Lookup in the name tables of the reaction enumerations (event and action types).

#include "base/report.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kovra::game::logic {

// The index of the name that equals the text exactly, searched from the last entry down; -1
// after reporting the failed expectation `what` + text when none does.
inline std::int32_t index_of_name(std::span<const std::string_view> names, std::string_view text, const char* what)
{
    for (auto index = static_cast<std::int32_t>(names.size()) - 1; index >= 0; --index) {
        if (names[index] == text)
            return index;
    }
    report_expectation((what + std::string(text)).c_str());
    return -1;
}

// The name at the index, or the empty text outside the table.
inline std::string name_of_index(std::span<const std::string_view> names, std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(names.size()))
        return {};
    return std::string(names[index]);
}

}  // namespace kovra::game::logic
