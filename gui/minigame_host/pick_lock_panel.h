#pragma once
// The developer's buttons the host shows beside a pick-lock game: while one is held the lock
// face the key's shadow falls on turns toward the face's own x or y axis (or away from it), so
// the shadow can be tuned by eye. Without "debug/@cheating" the buttons stay hidden and idle.

#include "base/math/vector3.h"
#include "minigames/minigames_fwd.h"

#include <array>
#include <memory>
#include <string>

namespace kovra::corvel {
class BasicButton;
class Control;
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

// The buttons by the last part of their skin path, in the order the later pressed one wins.
inline constexpr std::array<const char*, 4> pick_lock_panel_buttons{
    "plane_normal_inc_along_x", "plane_normal_dec_along_x", "plane_normal_inc_along_y", "plane_normal_dec_along_y"};

// The face's normal after dt seconds with these buttons held (in the order above): it moves by
// dt of the way toward the axis the last held button names and is made a unit vector again;
// unchanged when none is held or it already points there.
[[nodiscard]] math::Vector3f turned_pick_lock_normal(const pick_lock::PickLockPlane& plane,
                                                     const std::array<bool, 4>& held, float dt);

class PickLockPanel {
public:
    // The buttons at skin_path + "/" + their names, children of parent.
    PickLockPanel(corvel::Control& parent, const std::string& skin_path, pick_lock::PickLock& game);
    ~PickLockPanel();

    // Once a frame, with cheating: the held buttons turn the face.
    void update(float dt);

    [[nodiscard]] corvel::BasicButton* button(const std::string& name) const;

private:
    pick_lock::PickLock& m_game;
    std::array<std::unique_ptr<corvel::ImageTextPushButton>, 4> m_buttons;
};

}  // namespace kovra::game::gui
