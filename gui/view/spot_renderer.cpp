#include "gui/view/spot_renderer.h"

#include "corvel/skins/animation_data.h"
#include "framework/image/image.h"
#include "gui/view/presentation.h"

#include <limits>

namespace kovra::game::gui {

SpotRenderer::SpotRenderer(const StarParams& params)
    : BasicRenderer(params.level),
      m_image(params.image),
      m_position(params.position),
      m_velocity(params.velocity),
      m_acceleration(params.acceleration),
      m_life(params.t1 - params.t0),
      m_draw_without_acceleration(params.draw_without_acceleration)
{
    if (m_image) {
        // The rows are this star's own cut: other users of the shared image may cut it otherwise.
        auto frames = std::make_shared<corvel::AnimationRegularData>(*m_image, params.rows);
        m_spot.set_animation(m_image.get(), frames);
        m_half_size = {static_cast<float>(frames->frame_size().width()) * 0.5f,
                       static_cast<float>(frames->frame_size().height()) * 0.5f};
    }
    m_spot.set_loop(false);
    m_spot.set_play_time(params.play_time);
    m_spot.play();
    m_spot.set_time(params.t0);
    m_spot.set_draw_factor_a(params.rotation);
    if (params.endless) {
        m_spot.set_loop(true);
        m_life = std::numeric_limits<float>::infinity();
    }
    if (params.additive)
        m_spot.enable_additive();
    place();
}

void SpotRenderer::place()
{
    m_spot.set_position({static_cast<int>(m_position.x() - m_half_size.x()),
                         static_cast<int>(m_position.y() - m_half_size.y())});
}

bool SpotRenderer::drawable_now() const
{
    return m_draw_without_acceleration || obj_drawer::acceleration_3d();
}

void SpotRenderer::draw(Tulo::Graphics* g)
{
    if (drawable_now())
        m_spot.draw_if_visible(g);
}

void SpotRenderer::update(float dt)
{
    m_life -= dt;
    m_velocity = {m_velocity.x() + m_acceleration.x() * dt, m_velocity.y() + m_acceleration.y() * dt};
    m_position = {m_position.x() + m_velocity.x() * dt, m_position.y() + m_velocity.y() * dt};
    place();
    m_spot.update(dt);
}

void SpotRenderer::move_by(math::Point2<float> delta)
{
    m_position = {m_position.x() + delta.x(), m_position.y() + delta.y()};
    place();
}

}  // namespace kovra::game::gui
