#pragma once
// One star of the short effects: a small animated picture that moves with a velocity and an
// acceleration and is finished when its life runs out. Effects hold their stars in a
// StarContainer (effect_renderer.h), which updates and draws them together.

#include "gui/view/basic_renderer.h"

#include "base/math/point2.h"
#include "corvel/controls/flying_spot.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui {

struct StarParams {
    std::shared_ptr<Tulo::Image> image;  // its cels are the star's frames; kept alive by the star
    int rows = 1;                         // cel rows of the image, as this effect cuts it
    math::Point2<float> position;         // the star's centre in screen pixels
    float rotation = 0.0f;                // radians
    math::Point2<float> velocity;         // pixels per second
    math::Point2<float> acceleration;     // pixels per second squared
    float t0 = 0.0f, t1 = 0.0f;           // start and end on the animation; life = t1 - t0
    float play_time = 0.0f;
    bool additive = true;
    std::int32_t level = 500000000;
    bool endless = false;                 // looped, never finishes
    bool draw_without_acceleration = false;
};

class SpotRenderer : public BasicRenderer {
public:
    explicit SpotRenderer(const StarParams& params);

    [[nodiscard]] bool is_finished() const override { return m_flight.is_finished(); }
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;

    void move_by(math::Point2<float> delta) { m_flight.move_by(delta); }
    void set_scale(float scale) { m_flight.spot().set_draw_factor_b(scale); }
    // Drawn only with 3-D acceleration unless built to draw without it.
    [[nodiscard]] bool drawable_now() const;
    [[nodiscard]] const corvel::AnimationSpot& spot() const { return m_flight.spot(); }
    [[nodiscard]] math::Point2<float> position() const { return m_flight.position(); }
    [[nodiscard]] math::Point2<float> velocity() const { return m_flight.velocity(); }
    [[nodiscard]] float life() const { return m_flight.life(); }

private:
    std::shared_ptr<Tulo::Image> m_image;
    corvel::FlyingSpot m_flight;
    bool m_draw_without_acceleration = false;
};

}  // namespace kovra::game::gui
