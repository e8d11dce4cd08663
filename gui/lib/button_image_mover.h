#pragma once
// Moves a push button's picture between two waypoints (where the button stood when set up, and a
// destination) while the button itself is hidden, then shows the button where the picture
// arrived. The trophy room's slot arrows and the gallery's page buttons travel this way.

#include "base/math/movement.h"
#include "base/math/point2.h"

#include <array>

namespace Tulo {
class Graphics;
}  // namespace Tulo

namespace kovra::corvel {
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class ButtonImageMover {
public:
    // The button is not owned and must outlive the mover. normalised: the movement runs from 0
    // to 1 (the parameters are in fractions of the way); otherwise over the way's length in
    // pixels.
    void setup(corvel::ImageTextPushButton* button, math::Point2<int> destination, const lib::MovementParams& params,
               bool normalised);
    // Hides the button and sets off toward the other waypoint.
    void start();
    // When the movement arrives, the button is shown at the waypoint reached.
    void update(float dt);
    // While moving: the button's picture of its present state at the point on the way.
    void draw(Tulo::Graphics* g) const;
    // Ends at once: the button shown at the waypoint it was heading for.
    void finish();
    [[nodiscard]] bool is_running() const { return m_running; }
    // The waypoint the button stands at (or moves toward), relative to its parent.
    [[nodiscard]] math::Point2<int> current_waypoint() const { return m_points[m_current]; }
    [[nodiscard]] bool is_set_up() const { return m_button != nullptr; }

private:
    [[nodiscard]] math::Point2<float> moving_point() const;
    void arrive();

    corvel::ImageTextPushButton* m_button = nullptr;
    std::array<math::Point2<int>, 2> m_points{};
    std::size_t m_current = 0;
    lib::MovementParams m_params;
    lib::Movement m_movement;
    bool m_normalised = false;
    bool m_running = false;
};

}  // namespace kovra::game::gui
