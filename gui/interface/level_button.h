#pragma once
// The button of one level on the campaign map: its own picture (and optionally an a3d animation
// per button state) that fades in within a second when the level becomes available and out when
// it stops being so; it reacts to the mouse only while available and fully shown.

#include "corvel/controls/basic_button.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <array>
#include <memory>
#include <string>

namespace kovra::game::gui {

class LevelButton final : public corvel::BasicButton {
public:
    LevelButton(corvel::Control* parent, const std::string& skin_path, std::string level_key, std::string level_id);
    ~LevelButton() override;

    void set_available(bool available);
    [[nodiscard]] bool is_available() const { return m_available; }
    // Once a frame: a full fade takes one second.
    void update_alpha(float dt);
    [[nodiscard]] float alpha() const { return m_alpha; }
    // Drawn by the campaign screen; the control tree's own drawing draws nothing of it.
    void draw_button(Tulo::Graphics* g);

    [[nodiscard]] const std::string& level_key() const { return m_level_key; }
    [[nodiscard]] const std::string& level_id() const { return m_level_id; }

    [[nodiscard]] bool contains(const math::Point2i& point) const override;
    [[nodiscard]] bool is_editable() const override { return !is_multi_instance(); }
    void update(float seconds) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    // The animation of the present drawing state; null when that state has none.
    [[nodiscard]] corvel::a3d::AnimationRender* current_animation() const;

private:
    std::string m_level_key;
    std::string m_level_id;
    std::shared_ptr<Tulo::Image> m_picture;
    std::shared_ptr<Tulo::Image> m_hover_picture;
    std::array<std::shared_ptr<corvel::a3d::AnimationRender>, 4> m_animations;
    bool m_available = false;
    float m_alpha = 0.0f;
};

}  // namespace kovra::game::gui
