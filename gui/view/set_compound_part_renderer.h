#pragma once
// A found part flying into its compound object: its picture travels in a straight line from
// where it was taken to its slot, spinning a whole number of turns, and on arrival may fade in at
// the slot with stars along its outline while the flying picture fades out. The compound object
// does not draw the part meanwhile.

#include "gui/view/basic_renderer.h"

#include "base/math/movement.h"
#include "base/math/point2.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <memory>

namespace kovra::game::gui {

class AppearanceByAlpha;
class DisappearanceByAlpha;
class ObjRenderer;

class SetCompoundPartRenderer final : public BasicGameRenderer {
public:
    SetCompoundPartRenderer(DesktopContext* desktop, const logic::GameActionData_SetCompoundPart& data);
    // Gives the part back to the compound object's drawing.
    ~SetCompoundPartRenderer() override;

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] const lib::Movement& movement() const { return m_movement; }
    [[nodiscard]] float turn_rate() const { return m_turn_rate; }
    [[nodiscard]] math::Point2<float> start() const { return m_start; }
    [[nodiscard]] math::Point2<float> target() const { return m_target; }
    // Where the flying picture's top-left is now.
    [[nodiscard]] math::Point2<float> flying_position() const;
    [[nodiscard]] const AppearanceByAlpha* part_appearance() const { return m_part_appearance.get(); }
    [[nodiscard]] const DisappearanceByAlpha* image_disappearance() const { return m_image_disappearance.get(); }

private:
    void arrive();
    void set_part_hidden(bool hidden) const;

    std::shared_ptr<Tulo::Image> m_image;
    math::Point2<float> m_start;
    math::Point2<float> m_target;
    lib::Movement m_movement;
    float m_turn_rate = 0.0f;
    std::uint32_t m_part_index = 0;
    bool m_with_effects = false;
    bool m_arrival_handled = false;
    std::weak_ptr<ObjRenderer> m_compound_renderer;
    math::Point2<float> m_star_target;
    std::shared_ptr<AppearanceByAlpha> m_part_appearance;
    std::shared_ptr<DisappearanceByAlpha> m_image_disappearance;
};

// Whole turns over a flight of distance d at top speed, as an angle per unit of distance: the
// part arrives upright. 0 for a flight of no length.
[[nodiscard]] float compound_part_turn_rate(float distance, float speed_max_abs, float rotation_speed);

}  // namespace kovra::game::gui
