/*
 * Turns the held states of the four developer buttons into a new normal for the lock face. On a
 * frame with the switch on, update reads the buttons, turned_pick_lock_normal works out the next
 * normal from the present one, and the plane stores it, so the turn builds up in the plane and not
 * in the panel.
 */
#include "gui/minigame_host/pick_lock_panel.h"

#include "minigames/common/minigame_config.h"
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_plane.h"

#include "corvel/controls/image_text_push_button.h"

namespace kovra::game::gui {

math::Vector3f turned_pick_lock_normal(const pick_lock::PickLockPlane& plane, const std::array<bool, 4>& held, float dt)
{
    const math::Vector3f n = plane.normal();
    const math::Vector3f x = plane.axis_x();
    const math::Vector3f y = plane.axis_y();
    const std::array<math::Vector3f, 4> targets{x, x * -1.0f, y, y * -1.0f};
    math::Vector3f t = n;
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i])
            t = targets[i];
    // Returning n itself keeps an idle face exactly as it was, with no rounding from another
    // normalization.
    if (t == n)
        return n;
    // With n (0, 0, 1), t (1, 0, 0) and dt 0.25 the mix is (0.25, 0, 0.75), brought back to length
    // 1.
    return math::normalized(n + (t - n) * dt);
}

PickLockPanel::PickLockPanel(corvel::Control& parent, const std::string& skin_path, pick_lock::PickLock& game)
    : m_game(game)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] =
            std::make_unique<corvel::ImageTextPushButton>(&parent, skin_path + "/" + pick_lock_panel_buttons[i]);
        if (!minigames::cheating.value())
            m_buttons[i]->hide();
    }
}

PickLockPanel::~PickLockPanel() = default;

corvel::BasicButton* PickLockPanel::button(const std::string& name) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (name == pick_lock_panel_buttons[i])
            return m_buttons[i].get();
    return nullptr;
}

void PickLockPanel::update(float dt)
{
    pick_lock::PickLockPlane* plane = m_game.pick_lock_plane();
    if (!minigames::cheating.value() || !plane)
        return;
    std::array<bool, 4> held{};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        held[i] = m_buttons[i]->is_pressed();
    plane->set_normal(turned_pick_lock_normal(*plane, held, dt));
}

}  // namespace kovra::game::gui
