/*
 * Adapts a flying animated spot to the renderer interface: the constructor turns the star's
 * parameters into flight, frames and play time, and afterwards update moves the flight while draw
 * shows its spot.
 */
#include "gui/view/spot_renderer.h"

#include "corvel/skins/animation_data.h"
#include "framework/image/image.h"
#include "gui/view/presentation.h"

namespace kovra::game::gui {

SpotRenderer::SpotRenderer(const StarParams& params)
    : BasicRenderer(params.level),
      m_image(params.image),
      m_flight({params.position, params.rotation, params.velocity, params.acceleration}, params.t1 - params.t0),
      m_draw_without_acceleration(params.draw_without_acceleration)
{
    corvel::AnimationSpot& spot = m_flight.spot();
    if (m_image) {
        // The rows are this star's own cut: other users of the shared image may cut it otherwise.
        auto frames = std::make_shared<corvel::AnimationRegularData>(*m_image, params.rows);
        spot.set_animation(m_image.get(), frames);
        m_flight.set_frame_size(static_cast<float>(frames->frame_size().width()),
                                static_cast<float>(frames->frame_size().height()));
    }
    spot.set_play_time(params.play_time);
    spot.play();
    // The animation begins at t0, in step with the life given to the flight: t0 of 0.25 and t1 of
    // 1 leave 0.75.
    spot.set_time(params.t0);
    if (params.endless)
        m_flight.set_endless();
    if (params.additive)
        spot.enable_additive();
}

bool SpotRenderer::drawable_now() const
{
    return m_draw_without_acceleration || obj_drawer::acceleration_3d();
}

// A star that may not be drawn still flies and ages in update, so effects keep their timing
// without acceleration.
void SpotRenderer::draw(Tulo::Graphics* g)
{
    if (drawable_now())
        m_flight.spot().draw_if_visible(g);
}

void SpotRenderer::update(float dt)
{
    m_flight.fly(dt);
}

}  // namespace kovra::game::gui
