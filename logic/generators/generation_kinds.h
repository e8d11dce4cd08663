#pragma once
// The kinds a generator is made in, named in the level description: how the by_image task list
// draws its pictures and how the search_pairs generator pairs objects.

#include "logic/objects_data/image_type.h"

#include <cstdint>

namespace kovra::game::logic {

// How the search_pairs generator pairs objects.
enum class SearchPairsTaskMode : std::int32_t { titles = 0, num = 1 };

}  // namespace kovra::game::logic
