#pragma once
// A gear's record about one neighbour that drives it: until the driver's tooth has swept over
// the gear's gap the two only touch; once engaged, the gear turns with its driver.

#include "minigames/gears/gear_geometry.h"

#include "base/math/point2.h"

#include <memory>

namespace kovra::gears {

class Gear;

struct Contact {
    bool engaged = false;
    bool ahead = false;
    std::weak_ptr<Gear> driver;
    math::Point2<float> driver_position;  // where the driver stood when the record was made
    float last_required_prev = pi;        // pi: no sample yet
    float last_required_now = pi;

    // One step of the driver: act is the gear's gap phase, p and c2 the phase its gap needs
    // before and after the driver's step. Engages when the needed phase swept over the actual
    // one, or the actual one changed side.
    void update(float act, float p, float c2);
};

}  // namespace kovra::gears
