#pragma once
// Small text helpers of level descriptions: the level name that names a level's music and
// ambient sound files, and the text form of a level point used in marking reports.

#include "base/math/point2.h"

#include <string>
#include <string_view>

namespace kovra::game::logic {

// The part of the path after its last "/" or "\"; the whole path when it has neither.
[[nodiscard]] std::string file_name_of_path(std::string_view path);
// The two coordinates with "; " between, each in the shortest of six significant digits
// ("12.5; -3"), whatever the locale.
[[nodiscard]] std::string point_to_str(math::Point2f point);

}  // namespace kovra::game::logic
