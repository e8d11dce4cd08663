#pragma once
// The host's progress bar for the quorbix game: a bar picture that slides out from under a patch
// (a screen-sized picture drawn over it) as the consumed elements approach the number needed.
// The shown value follows that share with an accelerated motion, so the bar glides; the host
// completes a quorbix game only once the bar is full.

#include "minigames/quorbix/motion.h"

#include "corvel/controls/image_spot.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class MiniGameProgressBar {
public:
    // The pictures "data\Gui\MiniGames\progress" and "..\progress_patch" of the main skin (none
    // without a skin or when missing).
    MiniGameProgressBar();
    ~MiniGameProgressBar();

    // For a quorbix host: the slot's position at skin_path + "/progress" of the common skin and
    // the motion's "speed_max", "accel" and "back_accel_path" there (shares of the bar per second).
    void set_up(const std::string& skin_path);
    // One frame of dt seconds toward done / needed, at most 1; nothing needed counts as full.
    void update(float dt, unsigned done, unsigned needed);
    // The bar, then the patch; nothing while the value is 0.
    void draw(Tulo::Graphics* g);

    [[nodiscard]] float value() const { return m_value; }

private:
    std::shared_ptr<Tulo::Image> m_image;
    std::shared_ptr<Tulo::Image> m_patch;
    corvel::ImageSpot m_spot;
    float m_value = 0.0f;
    quorbix::Motion m_motion;
    math::Point2i m_position;
};

}  // namespace kovra::game::gui
