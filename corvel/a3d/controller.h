#pragma once
// Base of the animation controllers: a controller turns the animation time into its local
// time (offset, speed, then clamped, looped or ping-ponged inside its time range) and makes
// one property of its target follow it. Derived classes write update() and, after loading,
// replace the time range by that of their tracks.

#include "base/io/object.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kovra::g {

// The time range a controller takes from its tracks' stored first and last times after
// loading: it starts empty (100000 .. 0 unless told otherwise) and widens by each track.
struct TrackTimeRange {
    float begin = 100000.0f;
    float end = 0.0f;
    void widen(float first, float last)
    {
        begin = std::min(begin, first);
        end = std::max(end, last);
    }
};

class Controller : public io::Object {
public:
    enum LoopMode : std::uint32_t { clamp = 0, loop = 1, ping_pong = 2 };  // any other value: ping_pong

    static constexpr std::uint16_t version_current = 0xFF02;  // with the expired byte
    static constexpr std::uint16_t version_no_expired = 0xFF01;
    static constexpr std::uint16_t version_oldest = 0xFF00;   // enabled word and target only

    Controller() = default;
    // Copies every field but the target: the copy drives whatever list it joins.
    Controller(const Controller& other);
    Controller& operator=(const Controller&) = delete;

    // Record: u16 version 0xFF02, u8 enabled, u8 expired, target reference, u32 loop mode,
    // f32 time begin, time end, time offset, speed. Older records are read as they were written.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Evaluates at an absolute time and applies the result to the target.
    virtual void update(float time) = 0;

    // The local time for an absolute time; kept as the last local time. A disabled controller
    // answers the last local time unchanged.
    float calc_local_time(float time);

    [[nodiscard]] io::Object* target() const { return m_target; }
    void set_target(io::Object* target) { m_target = target; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void set_enabled(bool on) { m_enabled = on; }
    [[nodiscard]] bool expired() const { return m_expired; }
    void set_expired(bool on) { m_expired = on; }
    [[nodiscard]] std::uint32_t loop_mode() const { return m_loop_mode; }
    void set_loop_mode(std::uint32_t mode) { m_loop_mode = mode; }
    [[nodiscard]] float time_begin() const { return m_time_begin; }
    [[nodiscard]] float time_end() const { return m_time_end; }
    void set_time_begin(float t) { m_time_begin = t; }
    void set_time_end(float t) { m_time_end = t; }
    void set_time_range(TrackTimeRange range)
    {
        m_time_begin = range.begin;
        m_time_end = range.end;
    }
    void set_time_offset(float t) { m_time_offset = t; }
    [[nodiscard]] float speed() const { return m_speed; }
    void set_speed(float s) { m_speed = s; }
    void set_start_time(float t) { m_start_time = t; }
    // While set, the local time is the fixed time.
    void set_fixed_time(bool use, float t)
    {
        m_use_fixed_time = use;
        m_fixed_time = t;
    }
    [[nodiscard]] float local_time() const { return m_local_time; }

private:
    io::Object* m_target = nullptr;  // not owned
    bool m_enabled = true;
    bool m_expired = false;
    std::uint32_t m_loop_mode = loop;
    float m_time_begin = 0;
    float m_time_end = std::numeric_limits<float>::infinity();
    float m_time_offset = 0;
    float m_speed = 1;
    float m_start_time = 0;
    float m_local_time = 0;
    bool m_use_fixed_time = false;
    float m_fixed_time = 0;
};

}  // namespace kovra::g
