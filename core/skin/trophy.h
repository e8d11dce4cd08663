#pragma once
// A trophy on sale in the trophy room: where the buy interface lists it (its identity) and what
// the common skin says of it. Sets of trophies are ordered by identity alone.

#include "base/math/point2.h"

#include <cstdint>
#include <string>

namespace kovra::game::core {

struct Trophy {
    std::int32_t chapter = 0;  // negative: the list belongs to no chapter
    std::int32_t slot = 0;
    std::int32_t index = 0;
    std::string fname{};  // image file
    std::int32_t price = 0;
    math::Point2<int> pos{};
    std::int32_t depth = 0;
    std::string group{};

    // Reads fname, price, pos, depth and group of the common skin's element at the path. False,
    // with the record unchanged, when "fname", "price" or "pos" is missing there (the trophy
    // room's list of the slot ends at that element).
    bool load(const std::string& path);

    friend bool operator<(const Trophy& a, const Trophy& b)
    {
        if (a.chapter != b.chapter)
            return a.chapter < b.chapter;
        if (a.slot != b.slot)
            return a.slot < b.slot;
        return a.index < b.index;
    }
};

}  // namespace kovra::game::core
