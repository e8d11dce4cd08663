#include "minigames/pipe_move/pipe_leak.h"

#include "minigames/common/minigame_math.h"
#include "minigames/pipe_move/pipe_board.h"

#include "framework/image/image.h"
#include "framework/image/image_host.h"

#include "base/report.h"

#include <limits>

namespace kovra::pipe_move {

SpotRenderer::SpotRenderer(Tulo::Image* image, const Motion& motion, const Timing& timing)
    : m_position(motion.position), m_velocity(motion.velocity), m_acceleration(motion.acceleration),
      m_life(timing.end_time - timing.start_time), m_always_drawn(timing.always_drawn)
{
    m_spot.set_animation(image);
    m_spot.set_loop(false);
    m_spot.set_play_time(timing.play_time);
    m_spot.set_time(timing.start_time);
    m_spot.set_draw_factor_a(motion.angle);
    if (timing.loop) {
        m_spot.set_loop(true);
        m_life = std::numeric_limits<float>::infinity();
    }
    if (timing.additive)
        m_spot.enable_additive();
    m_spot.set_suppressed(false);
    m_spot.play();
    if (image)
        m_half_size = {static_cast<float>(image->GetCelWidth()) * 0.5f, static_cast<float>(image->GetCelHeight()) * 0.5f};
    place();
}

void SpotRenderer::place()
{
    m_spot.set_position({static_cast<int>(m_position.x() - m_half_size.x()),
                         static_cast<int>(m_position.y() - m_half_size.y())});
}

void SpotRenderer::update(float dt)
{
    m_life -= dt;
    m_velocity = {m_velocity.x() + m_acceleration.x() * dt, m_velocity.y() + m_acceleration.y() * dt};
    m_position = {m_position.x() + m_velocity.x() * dt, m_position.y() + m_velocity.y() * dt};
    place();
    m_spot.update(dt);
}

void SpotRenderer::draw(Tulo::Graphics* g)
{
    const Tulo::ImageHost* host = Tulo::GetDefaultImageHost();
    if (m_always_drawn || (host && host->IsDisplay3D()))
        m_spot.draw_if_visible(g);
}

void TimedSpots::update(float dt)
{
    m_clock += dt;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first <= m_clock) {
            it->second->update(dt);
            if (it->second->is_finished()) {
                it = m_entries.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void TimedSpots::draw(Tulo::Graphics* g)
{
    for (const auto& [start, spot] : m_entries)
        if (start <= m_clock)
            spot->draw(g);
}

PipeLeak::PipeLeak(const Opening& opening, PipeBoard& owner) : m_owner(owner), m_opening(opening) {}

void PipeLeak::update(float dt)
{
    const PipeMoveSettings& s = m_owner.settings();
    m_accumulator += s.leak_spots_per_sec * dt;
    while (m_accumulator >= 1.0f) {
        m_accumulator -= 1.0f;
        const auto image = m_owner.image(s.leak_image_path);
        if (!image) {
            report_missing_picture();
            continue;
        }
        const float u = math::random_unit();
        const math::Point2<float> start{
            static_cast<float>(m_opening.begin.x()) + static_cast<float>(m_opening.end.x() - m_opening.begin.x()) * u,
            static_cast<float>(m_opening.begin.y()) + static_cast<float>(m_opening.end.y() - m_opening.begin.y()) * u};
        const float angle = math::random_range(0.0f, 3.1415927f * 2.0f);
        const float speed = math::random_range(s.leak_spot_speed_interval.x(), s.leak_spot_speed_interval.y());
        const math::Point2<float> velocity{static_cast<float>(m_opening.direction.x()) * speed,
                                           static_cast<float>(m_opening.direction.y()) * speed};
        const SpotRenderer::Timing timing{0.0f, s.leak_spot_play_time, s.leak_spot_play_time, false, false, true};
        m_drops.add(std::make_shared<SpotRenderer>(image.get(), SpotRenderer::Motion{start, angle, velocity, {}}, timing));
    }
    m_drops.update(dt);
}

void PipeLeak::report_missing_picture()
{
    if (!m_reported_missing_picture)
        report_expectation("leak image");
    m_reported_missing_picture = true;
}

void PipeLeak::draw(Tulo::Graphics* g) { m_drops.draw(g); }

}  // namespace kovra::pipe_move
