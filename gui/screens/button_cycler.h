#pragma once
// Slides a menu button's picture between stops (galleries, the trophy room's buy panel): the
// button is hidden while its picture moves with an accelerated movement and shown again, moved,
// at the stop it reached.

#include "base/math/movement.h"
#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <vector>

namespace kovra::corvel {
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class ButtonCycler {
public:
    // Stops: the button's current position, then target. fractional: the movement runs from 0 to
    // 1 (a fraction of the way) instead of over the distance in pixels. The button is not owned.
    void init(corvel::ImageTextPushButton* button, math::Point2i target, const lib::MovementParams& params,
              bool fractional);
    // Starts toward the next stop (wrapping), hiding the button meanwhile.
    void next();
    void update(float dt);
    // Ends the slide: the button is shown at the stop reached.
    void finish();
    // While moving, the button's picture of its present state between the two stops (the stops
    // are in the button's parent's coordinates, the picture lands in the screen's).
    void draw(Tulo::Graphics& g) const;
    [[nodiscard]] bool is_moving() const { return m_state == moving; }
    [[nodiscard]] int index() const { return m_index; }

private:
    enum State : int { resting = 0, moving = 1 };

    [[nodiscard]] math::Point2i stop(int index) const;

    corvel::ImageTextPushButton* m_button = nullptr;
    std::vector<math::Point2i> m_positions;
    int m_state = resting;
    int m_index = 0;
    lib::Movement m_movement;
    lib::MovementParams m_params;
    bool m_fractional = false;
};

}  // namespace kovra::game::gui
