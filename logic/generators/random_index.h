#pragma once
// The generators' one way of picking: an index below n from the game's seeded generator, so that
// a level started from the same seed deals the same objects.

#include "platform/random.h"

#include <cstddef>

namespace kovra::game::logic {

// n must be above 0.
inline std::size_t random_index(std::size_t n)
{
    return static_cast<std::size_t>(platform::rand()) % n;
}

}  // namespace kovra::game::logic
