#pragma once
// Where a scripted player clicks to take an object the task list wants: a pixel of the object's
// own picture that no object in front of it covers, on the screen.

#include "base/math/point2.h"

#include <optional>

namespace kovra::game::logic {
class MaterialObj;
}

namespace kovra::game::gui {
class GameDesktop;
}

namespace kovra::game::gui::demo {

struct WantedObjectPoint {
    math::Point2f point;
    const logic::MaterialObj* object = nullptr;
};

// Nothing when the task list wants nothing that can be clicked. The object tried_last (the one
// clicked before: in the pairs mode a find is half of a pair) is tried after the others.
[[nodiscard]] std::optional<WantedObjectPoint> wanted_object_point(GameDesktop& desktop, int width, int height,
                                                                   const logic::MaterialObj* tried_last);

}  // namespace kovra::game::gui::demo
