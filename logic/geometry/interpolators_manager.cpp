/*
 * Plays a movement by turning its keyed points into three cubic curves and sampling them at a
 * running clock. set_movement copies the data, takes its span, resets the clock and rebuilds the
 * curves; update and restart then move the clock and sample again. The getters return the values
 * cached by the last sampling or loaded by read. The curves are derived from the stored movement,
 * so code that replaces the movement has to call build_curves before the next evaluate.
 */
#include "logic/geometry/interpolators_manager.h"

#include "base/debug/profiler.h"
#include "base/io/stream_values.h"
#include "logic/geometry/cubic_interpolator.h"

namespace kovra::game::logic {

struct InterpolatorsManager::Impl {
    Impl()
    {
        position_curve.set_start_tangent({});
        position_curve.set_end_tangent({});
        angle_curve.set_start_tangent(0);
        angle_curve.set_end_tangent(0);
        alpha_curve.set_start_tangent(0);
        alpha_curve.set_end_tangent(0);
    }

    void build_curves()
    {
        position_curve.clear();
        angle_curve.clear();
        alpha_curve.clear();
        for (const auto& p : movement.positions)
            position_curve.add_key(p.value, p.time);
        for (const auto& p : movement.angles)
            angle_curve.add_key(p.value, p.time);
        for (const auto& p : movement.alphas)
            alpha_curve.add_key(p.value, p.time);
    }

    // An empty curve is skipped because it has no key to sample. When a movement without angles
    // replaces one that had them, angle therefore stays at its last value.
    void evaluate()
    {
        if (!position_curve.empty())
            position = position_curve.value(time);
        if (!angle_curve.empty())
            angle = angle_curve.value(time);
        if (!alpha_curve.empty())
            alpha = alpha_curve.value(time);
    }

    g::CubicInterpolator<math::Vector2f> position_curve;
    g::CubicInterpolator<float> angle_curve;
    g::CubicInterpolator<float> alpha_curve;
    MovementData movement;
    math::Vector2f position;
    float angle = 0;
    float alpha = 0;
    TimeSpan span;
    float time = 0;
};

InterpolatorsManager::InterpolatorsManager() : m_impl(std::make_unique<Impl>()) {}
InterpolatorsManager::~InterpolatorsManager() = default;
// Copies the whole Impl rather than sharing it, so the two managers run separate clocks
// afterwards.
InterpolatorsManager::InterpolatorsManager(const InterpolatorsManager& other)
    : m_impl(std::make_unique<Impl>(*other.m_impl))
{
}

InterpolatorsManager& InterpolatorsManager::operator=(const InterpolatorsManager& other)
{
    if (this != &other)
        *m_impl = *other.m_impl;
    return *this;
}

void InterpolatorsManager::set_movement(const MovementData& movement)
{
    m_impl->movement = movement;
    m_impl->span = movement.span();
    m_impl->time = 0;
    m_impl->build_curves();
    m_impl->evaluate();
}

void InterpolatorsManager::update(float dt)
{
    const ProfileScope scope("InterpolatorsManager::update");
    m_impl->time += dt;
    // Past the end the values freeze at the last sample: with an end of 1.0, a clock at 0.9 and a
    // dt of 0.2, the clock becomes 1.1 and the values stay those of 0.9.
    if (m_impl->time <= m_impl->span.end)
        m_impl->evaluate();
}

void InterpolatorsManager::restart()
{
    m_impl->time = 0;
    m_impl->evaluate();
}

bool InterpolatorsManager::is_finished() const
{
    // The first test catches an empty span, whose end lies before its start. The second is strict,
    // so a clock exactly at the end is not finished yet, in step with update, which still
    // evaluates there.
    return m_impl->span.end < m_impl->span.start || m_impl->span.end < m_impl->time;
}

float InterpolatorsManager::time() const { return m_impl->time; }
math::Vector2f InterpolatorsManager::position() const { return m_impl->position; }
float InterpolatorsManager::angle() const { return m_impl->angle; }
float InterpolatorsManager::alpha() const { return m_impl->alpha; }
const MovementData& InterpolatorsManager::movement() const { return m_impl->movement; }
bool InterpolatorsManager::positions_empty() const { return m_impl->position_curve.empty(); }
bool InterpolatorsManager::angles_empty() const { return m_impl->angle_curve.empty(); }
bool InterpolatorsManager::alphas_empty() const { return m_impl->alpha_curve.empty(); }

void InterpolatorsManager::write(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    m_impl->movement.write(out);
    io::write_pod<4>(out, m_impl->position.x());
    io::write_pod<4>(out, m_impl->position.y());
    io::write_pod<4>(out, m_impl->angle);
    io::write_pod<4>(out, m_impl->alpha);
    m_impl->span.write(out);
    io::write_pod<4>(out, m_impl->time);
}

void InterpolatorsManager::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    m_impl->movement.read(in);
    float x = m_impl->position.x(), y = m_impl->position.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    m_impl->position = {x, y};
    io::read_pod<4>(in, m_impl->angle);
    io::read_pod<4>(in, m_impl->alpha);
    m_impl->span.read(in);
    io::read_pod<4>(in, m_impl->time);
    // The curves are not in the stream, so they are rebuilt from the movement just read; position,
    // angle and alpha were restored directly.
    m_impl->build_curves();
}

}  // namespace kovra::game::logic
