#pragma once
// For the tests of objects that set the cursor: a shape drawn over the point where the level
// fixture's cursor stays, and one window and plane covering an 800 x 600 screen, so that the
// game's hit map finds the object under the cursor.

#include "logic/game/game.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"
#include "logic/geometry/shape.h"

#include <vector>

namespace kovra::game::logic::testing {

class CoveringShape final : public Shape {
public:
    bool is_ready() const override { return true; }
    math::Rect2<float> bounding_box() const override { return box; }
    math::Rect2<float> visible_box() const override { return box; }
    bool contains(math::Point2f p) const override { return box.contains(p); }
    math::Point2f image_to_level(math::Point2f p) const override { return p; }
    void release() override { ++releases; }

    math::Rect2<float> box{-10, -10, 10, 10};  // around (0, 0)
    int releases = 0;
};

inline void use_one_window_and_plane(Game& game)
{
    game.windows() = make_windows(std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 800, 600)});
    game.planes() = make_planes(std::vector<math::Point2i>{{800, 600}}, 800, 600);
}

}  // namespace kovra::game::logic::testing
