/*
 * Emits water drops along an open connection and flies them until their time is over.
 * PipeLeak::update turns elapsed time into whole drops, gives each a random start, angle and
 * speed, and hands it to TimedSpots. That container keeps its own clock, moves the drops whose
 * start has come and erases the finished ones. Emission comes before the move in the same update,
 * so a new drop already flies for that frame's dt.
 */
#include "minigames/pipe_move/pipe_leak.h"

#include "minigames/common/minigame_math.h"
#include "minigames/pipe_move/pipe_board.h"

#include "framework/image/image.h"
#include "framework/image/image_host.h"

#include "base/log/report.h"


namespace kovra::pipe_move {

LeakDrop::LeakDrop(Tulo::Image* image, const corvel::FlyingSpot::Motion& motion, const Timing& timing)
    : m_flight(motion, timing.end_time - timing.start_time), m_always_drawn(timing.always_drawn)
{
    corvel::AnimationSpot& spot = m_flight.spot();
    spot.set_animation(image);
    spot.set_play_time(timing.play_time);
    spot.set_time(timing.start_time);
    if (timing.loop)
        m_flight.set_endless();
    if (timing.additive)
        spot.enable_additive();
    spot.set_suppressed(false);
    spot.play();
    if (image)
        m_flight.set_frame_size(static_cast<float>(image->GetCelWidth()), static_cast<float>(image->GetCelHeight()));
}

void LeakDrop::draw(Tulo::Graphics* g)
{
    const Tulo::ImageHost* host = Tulo::GetDefaultImageHost();
    // A drop not marked always_drawn needs an image host that reports a 3D display; with no host
    // it stays undrawn.
    if (m_always_drawn || (host && host->IsDisplay3D()))
        m_flight.spot().draw_if_visible(g);
}

void TimedSpots::update(float dt)
{
    m_clock += dt;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first <= m_clock) {
            it->second->update(dt);
            if (it->second->is_finished()) {
                // erase returns the following entry, so the loop goes on without the increment,
                // which would skip one.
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
    // At 20 drops a second and a dt of 0.12 the accumulator gains 2.4: two drops leave now and 0.4
    // waits for the next update.
    while (m_accumulator >= 1.0f) {
        m_accumulator -= 1.0f;
        const auto image = m_owner.image(s.leak_image_path);
        if (!image) {
            // The drop's share is already spent, so frames without a picture leave no backlog to
            // burst out later.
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
        const LeakDrop::Timing timing{0.0f, s.leak_spot_play_time, s.leak_spot_play_time, false, false, true};
        m_drops.add(std::make_shared<LeakDrop>(image.get(), corvel::FlyingSpot::Motion{start, angle, velocity, {}}, timing));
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
