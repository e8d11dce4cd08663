#pragma once
// A small 2D particle emitter. A 128-byte description (the whole content of a particle file)
// says how particles are born: rate, life, direction, speed, accelerations, size, spin, colour.
// The emitter keeps up to 500 live particles inside itself (no allocation after construction),
// moves them each step and draws one sprite per particle. It is a plain value: copying it copies
// every particle. Owners start it, move it, advance it each frame and draw it.

#include "corvel/skins/particle_description.h"
#include "framework/framework_fwd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kovra::corvel {

struct Particle {
    float x = 0, y = 0;
    float velocity_x = 0, velocity_y = 0;
    float gravity = 0;
    float radial = 0;
    float tangential = 0;
    float spin = 0, spin_change = 0;
    float size = 0, size_change = 0;
    ParticleColor color;
    ParticleColor color_change;
    float age = 0;
    float life = 0;
};

// The process-wide generator of every emitter; seeded from the application's clock when the
// first emitter is made unless seeded before.
void seed_particle_random(std::uint32_t seed);

class AppHost;

class ParticleEmitter {
public:
    static constexpr int kMaxParticles = 500;

    // From a file read as it stands (no division). A file that cannot be read leaves an empty,
    // stopped emitter that emits nothing (loaded() false). The application (none: null) seeds
    // the generator and tells whether the display draws through its 3D device.
    ParticleEmitter(const std::string& file_name, Tulo::Image* sprite, float frames_per_second,
                    const AppHost* app = nullptr);
    // frames_per_second 0: every advance is one step of its own length.
    ParticleEmitter(const ParticleDescription& description, float frames_per_second, const AppHost* app = nullptr);
    // Copies everything but the additive flag.
    ParticleEmitter(const ParticleEmitter& other);
    ParticleEmitter& operator=(const ParticleEmitter& other);

    void set_description(const ParticleDescription& description) { m_description = description; }
    [[nodiscard]] const ParticleDescription& description() const { return m_description; }
    [[nodiscard]] bool loaded() const { return m_loaded; }

    void start();
    // Halts (particles live on), moves without moving them, starts.
    void start_at(float x, float y);
    // Stops emitting; kill also removes every particle.
    void halt(bool kill);
    // move_particles shifts every live particle with the emitter; otherwise new particles are
    // spread along the way from the previous position.
    void set_position(float x, float y, bool move_particles);
    // At most one step per call with a fixed step length; the rest of whole steps is dropped.
    void advance(float seconds);
    void draw(Tulo::Graphics* g);

    void set_additive(bool additive) { m_additive = additive; }
    void set_draw_offset(float x, float y) { m_offset_x = x; m_offset_y = y; }
    void set_track_box(bool track) { m_track_box = track; }

    [[nodiscard]] bool is_stopped() const { return m_age == kStopped; }
    [[nodiscard]] float age() const { return m_age; }
    [[nodiscard]] float emission_remainder() const { return m_remainder; }
    [[nodiscard]] float step_accumulator() const { return m_accumulator; }
    [[nodiscard]] float step_length() const { return m_step_length; }
    [[nodiscard]] int live_count() const { return m_live; }
    [[nodiscard]] const Particle& particle(int index) const { return m_particles[static_cast<std::size_t>(index)]; }
    // The box around the particles while track box is on; false while empty.
    [[nodiscard]] bool bounding_box(float& x1, float& y1, float& x2, float& y2) const;

    // A particle's colour as drawn: each channel times 255, clamped to 0..255.
    [[nodiscard]] static std::uint32_t pack_color(const ParticleColor& color);

private:
    static constexpr float kStopped = -2.0f;
    static constexpr float kEndless = -1.0f;

    void reset(float frames_per_second);
    void step(float dt);
    void emit_one();
    void grow_box(float x, float y);

    const AppHost* m_app = nullptr;
    ParticleDescription m_description;
    bool m_loaded = true;
    bool m_additive = false;
    float m_step_length = 0;
    float m_accumulator = 0;
    float m_age = kStopped;
    float m_remainder = 0;
    float m_previous_x = 0, m_previous_y = 0;
    float m_x = 0, m_y = 0;
    float m_offset_x = 0, m_offset_y = 0;
    int m_live = 0;
    float m_box_x1 = 0, m_box_y1 = 0, m_box_x2 = 0, m_box_y2 = 0;
    bool m_box_empty = true;
    bool m_track_box = false;
    std::array<Particle, kMaxParticles> m_particles{};
};

}  // namespace kovra::corvel
