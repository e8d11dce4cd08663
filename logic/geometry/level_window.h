#pragma once
// A level window: the part of the screen in which a level's picture is shown (one window, or
// two side by side in the differences mode), with its conversions between level and window
// coordinates. Written by value inside the game's record.

#include "base/math/point2.h"
#include "base/base_fwd.h"

namespace kovra::game::logic {

struct LevelWindow {
    // Window point -> level point.
    [[nodiscard]] math::Point2f to_global(math::Point2f point) const;
    // Level point -> window point.
    [[nodiscard]] math::Point2f to_local(math::Point2f point) const;
    // The level point lies inside, edges included.
    [[nodiscard]] bool contains(math::Point2f point) const;

    // u8 0 (ignored on reading), position (x, y), dimensions (width, height).
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const LevelWindow&, const LevelWindow&) = default;

    math::Point2f position;    // top-left corner in level coordinates
    math::Point2f dimensions;  // width, height
};

}  // namespace kovra::game::logic
