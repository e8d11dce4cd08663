#pragma once
// A leak at an open connection while the water runs: it emits water drops at a steady rate
// from random points of the connection; each drop is an animated spot flying outward, turned
// by a random angle, until its lifetime is over.

#include "corvel/controls/flying_spot.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <list>
#include <memory>
#include <utility>

namespace kovra::pipe_move {

class PipeBoard;

// One drop: a flying animated spot; position is its centre.
class LeakDrop {
public:
    struct Timing {
        float start_time = 0.0f;
        float end_time = 0.0f;
        float play_time = 0.0f;
        bool additive = false;
        bool loop = false;            // looping spots never finish
        bool always_drawn = false;    // else drawn only on a 3D display
    };
    LeakDrop(Tulo::Image* image, const corvel::FlyingSpot::Motion& motion, const Timing& timing);
    virtual ~LeakDrop() = default;

    virtual void update(float dt) { m_flight.fly(dt); }
    virtual void draw(Tulo::Graphics* g);
    [[nodiscard]] virtual bool is_finished() const { return m_flight.is_finished(); }
    [[nodiscard]] math::Point2<float> position() const { return m_flight.position(); }
    [[nodiscard]] math::Point2<float> velocity() const { return m_flight.velocity(); }
    [[nodiscard]] float angle() const { return m_flight.spot().draw_factor_a(); }

private:
    corvel::FlyingSpot m_flight;
    bool m_always_drawn = false;
};

// Spots with the clock time from which each takes part; finished ones are removed.
class TimedSpots {
public:
    void add(std::shared_ptr<LeakDrop> spot) { m_entries.emplace_back(m_clock, std::move(spot)); }
    void update(float dt);
    void draw(Tulo::Graphics* g);
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] const std::list<std::pair<float, std::shared_ptr<LeakDrop>>>& entries() const { return m_entries; }

private:
    std::list<std::pair<float, std::shared_ptr<LeakDrop>>> m_entries;
    float m_clock = 0.0f;
};

class PipeLeak {
public:
    struct Opening {
        math::Point2<int> begin;      // the connection's edge line, screen pixels
        math::Point2<int> end;
        math::Point2<int> direction;  // outward, a unit step
    };
    PipeLeak(const Opening& opening, PipeBoard& owner);

    // Emits leak_spots_per_sec drops a second (a remainder carried to the next update), each
    // drawing u, angle and speed in this order, then moves the drops. Without a drop picture
    // nothing is emitted (reported once).
    void update(float dt);
    void draw(Tulo::Graphics* g);
    [[nodiscard]] const Opening& opening() const { return m_opening; }
    [[nodiscard]] const TimedSpots& drops() const { return m_drops; }

private:
    void report_missing_picture();

    PipeBoard& m_owner;
    Opening m_opening;
    TimedSpots m_drops;
    float m_accumulator = 0.0f;
    bool m_reported_missing_picture = false;
};

}  // namespace kovra::pipe_move
