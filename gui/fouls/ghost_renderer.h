#pragma once
// A ghost released onto the field: it hides the level and makes the level clock run faster while
// it lives. Presses on its visible pixels cost it a tenth of its life and make it flee faster for
// a while; at no life it fades out. The ghost's own movement, wave and fading are Ghost's; this
// renderer owns its life, hit test, speed boosts, the time penalty and the life bar.

#include "gui/view/basic_renderer.h"

#include "base/math/point2.h"
#include "gui/lib/image_cache.h"

#include <memory>

namespace kovra::game::gui {

class Ghost;

class GhostRenderer : public BasicGameRenderer {
public:
    static constexpr const char* skin_path = "menu/game/interface/fouls/ghost_big";

    // Gives the ghost the big picture over the free field, its wave and its movement, and clears
    // the desktop's no-ghost flag.
    GhostRenderer(DesktopContext* desktop, std::shared_ptr<Ghost> ghost);
    // The no-ghost flag is set again once no other ghost renderer lives.
    ~GhostRenderer() override;

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    // Fully entered (scale exactly 1) and alive.
    [[nodiscard]] bool is_active() const;
    // Whether the point (screen pixels) lies on a visible pixel of the frame now shown.
    [[nodiscard]] bool hit(math::Point2<int> point) const;
    // The player's press on the field.
    void on_click(math::Point2<int> point);

    [[nodiscard]] float life() const { return m_life; }
    [[nodiscard]] float speed_factor() const { return m_speed_factor; }
    [[nodiscard]] float boost_time() const { return m_boost_time; }
    [[nodiscard]] const std::shared_ptr<Ghost>& ghost() const { return m_ghost; }
    // The life bar's slide offset, shared by every ghost renderer for the program's run.
    [[nodiscard]] static int life_bar_offset();
    static void set_life_bar_offset(int offset);

private:
    std::shared_ptr<Ghost> m_ghost;
    float m_life = 1.0f;
    float m_speed_factor = 1.0f;
    float m_average_speed = 0.0f;  // from the skin once: a missing value is reported once, not every frame
    float m_boost_time = 0.0f;
    lib::ImageCache m_images;
};

}  // namespace kovra::game::gui
