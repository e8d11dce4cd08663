/*
 * Simulates and draws short-lived sprites born at a moving point. Owners call start, set_position,
 * advance and draw; advance gathers time and runs step, which first ages and moves the live
 * particles and then has emit_one add new ones from the description. Live particles fill the front
 * of one fixed array, indices 0 to m_live - 1, in no lasting order. m_age doubles as the running
 * state: kStopped, kEndless, or the seconds since start. The emitters share one random generator,
 * so the order in which they step affects their values.
 */
#include "corvel/shell/particle_emitter.h"

#include "corvel/utils/app_host.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/transform.h"


#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kovra::corvel {

namespace {

constexpr float kHalfPi = 1.5707964f;

// The flag is separate from the seed because 0 is a valid seed.
struct Random {
    bool seeded = false;
    std::uint32_t seed = 0;
};

Random& random_state()
{
    static Random state;
    return state;
}

void seed_once(const AppHost* app)
{
    Random& r = random_state();
    if (!r.seeded) {
        r.seeded = true;
        r.seed = app ? app->now() : 0;
    }
}

// A float in [a, b], both ends included.
float random_between(float a, float b)
{
    Random& r = random_state();
    // A linear congruential step that wraps at 32 bits. The upper 16 bits are the result, and the
    // factor below is 1/65535: seed 0 becomes 2531011, whose upper half is 38, giving about
    // 0.00058 of the way from a to b.
    r.seed = r.seed * 214013u + 2531011u;
    return a + static_cast<float>(r.seed >> 16) * 1.5259021893143654e-05f * (b - a);
}

// The well-known bit-level estimate of 1/sqrt(x) with one Newton step. For 1 the estimate is about
// 0.966 and the result about 0.998. For 0 it gives a large but finite number, not infinity, and
// step relies on that.
float inverse_square_root(float x)
{
    const auto bits = std::bit_cast<std::int32_t>(x);
    float y = std::bit_cast<float>(0x5F3759DF - (bits >> 1));
    return y * (1.5f - x * 0.4999f * y * y);
}

// Pointers to members, so that step and emit_one can treat the four channels in one loop.
constexpr float ParticleColor::*kChannels[] = {&ParticleColor::red, &ParticleColor::green, &ParticleColor::blue,
                                               &ParticleColor::alpha};

// A channel that is no number (a damaged file's colour) counts as 0.
std::uint32_t channel_byte(float value)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127.
    const float scaled = value * 255.0f;
    return scaled > 0.0f ? static_cast<std::uint32_t>(std::min(scaled, 255.0f)) : 0;
}

// Farther out than any screen: a particle there is not drawn, and its place fits an int.
constexpr float kFarthestDrawn = 1.0e8f;
// Particles to emit in one step that an int still counts.
constexpr float kLargestCount = 1.0e9f;

}  // namespace

// Marks the generator as seeded, so that a later first emitter does not replace this seed with the
// clock.
void seed_particle_random(std::uint32_t seed)
{
    random_state().seeded = true;
    random_state().seed = seed;
}

ParticleEmitter::ParticleEmitter(const std::string& file_name, Tulo::Image* sprite, float frames_per_second,
                                 const AppHost* app)
    : m_app(app)
{
    seed_once(app);
    if (const auto description = read_particle_description(file_name)) {
        m_description = *description;
    } else {
        m_loaded = false;  // empty: emits nothing, draws nothing
    }
    // Set after the read, so the caller's sprite replaces whatever the description held there. The
    // emitter keeps only the pointer, and the image must outlive its drawing.
    m_description.sprite = sprite;
    reset(frames_per_second);
}

ParticleEmitter::ParticleEmitter(const ParticleDescription& description, float frames_per_second, const AppHost* app)
    : m_app(app), m_description(description)
{
    seed_once(app);
    reset(frames_per_second);
}

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
{
    *this = other;
}

// Lists the fields by hand, so a new field must be added here or copies will miss it. The copy
// constructor goes through here too. The target's additive flag is switched off, even on
// self-assignment.
ParticleEmitter& ParticleEmitter::operator=(const ParticleEmitter& other)
{
    if (this != &other) {
        m_app = other.m_app;
        m_description = other.m_description;
        m_loaded = other.m_loaded;
        m_step_length = other.m_step_length;
        m_accumulator = other.m_accumulator;
        m_age = other.m_age;
        m_remainder = other.m_remainder;
        m_previous_x = other.m_previous_x;
        m_previous_y = other.m_previous_y;
        m_x = other.m_x;
        m_y = other.m_y;
        m_offset_x = other.m_offset_x;
        m_offset_y = other.m_offset_y;
        m_live = other.m_live;
        m_box_x1 = other.m_box_x1;
        m_box_y1 = other.m_box_y1;
        m_box_x2 = other.m_box_x2;
        m_box_y2 = other.m_box_y2;
        m_box_empty = other.m_box_empty;
        m_track_box = other.m_track_box;
        m_particles = other.m_particles;
    }
    m_additive = false;
    return *this;
}

// Leaves the emitter stopped at the origin, so start is needed before it emits. The old particles
// stay in the array, but with m_live at 0 they are out of use.
void ParticleEmitter::reset(float frames_per_second)
{
    m_previous_x = m_previous_y = m_x = m_y = 0;
    m_offset_x = m_offset_y = 0;
    m_remainder = 0;
    m_live = 0;
    m_age = kStopped;
    m_step_length = frames_per_second != 0.0f ? 1.0f / frames_per_second : 0.0f;
    m_accumulator = 0;
    m_box_empty = true;
    m_track_box = false;
    m_additive = false;
}

void ParticleEmitter::start()
{
    // A lifetime of -1 in the description means no end. Otherwise the age counts up from 0 until
    // step finds the lifetime reached.
    m_age = m_description.lifetime == kEndless ? kEndless : 0.0f;
    m_accumulator = 0;
}

void ParticleEmitter::start_at(float x, float y)
{
    // Halting first makes set_position take its stopped branch, which also moves the previous
    // position. Otherwise the first new particles would be strewn along the line from the old
    // place.
    halt(false);
    set_position(x, y, false);
    start();
}

void ParticleEmitter::halt(bool kill)
{
    m_age = kStopped;
    if (kill) {
        m_live = 0;
        m_box_empty = true;
    }
}

void ParticleEmitter::set_position(float x, float y, bool move_particles)
{
    if (move_particles) {
        const float dx = x - m_x;
        const float dy = y - m_y;
        for (int i = 0; i < m_live; ++i) {
            m_particles[static_cast<std::size_t>(i)].x += dx;
            m_particles[static_cast<std::size_t>(i)].y += dy;
        }
        // The previous position shifts along, so the move itself leaves no trail.
        m_previous_x += dx;
        m_previous_y += dy;
    } else if (is_stopped()) {
        m_previous_x = x;
        m_previous_y = y;
    } else {
        m_previous_x = m_x;
        m_previous_y = m_y;
    }
    m_x = x;
    m_y = y;
}

void ParticleEmitter::advance(float seconds)
{
    if (m_step_length == 0.0f) {
        step(seconds);
        return;
    }
    m_accumulator += seconds;
    if (m_accumulator >= m_step_length) {
        step(m_step_length);
        // With a step of 0.02 s and 0.05 s gathered, one step runs and about 0.01 s is kept. Only
        // the part below a whole step is carried over.
        while (m_accumulator >= m_step_length)
            m_accumulator -= m_step_length;
    }
}

// The first point makes a box of no size; later points widen it. Only particle centres count,
// without sprite size or draw offset.
void ParticleEmitter::grow_box(float x, float y)
{
    if (m_box_empty) {
        m_box_x1 = m_box_x2 = x;
        m_box_y1 = m_box_y2 = y;
        m_box_empty = false;
        return;
    }
    m_box_x1 = std::min(m_box_x1, x);
    m_box_y1 = std::min(m_box_y1, y);
    m_box_x2 = std::max(m_box_x2, x);
    m_box_y2 = std::max(m_box_y2, y);
}

void ParticleEmitter::step(float dt)
{
    // Endless (-1) and stopped (-2) are both below 0, so neither ages. The lifetime is checked
    // before emission, so the step that reaches it emits nothing.
    if (m_age >= 0.0f) {
        m_age += dt;
        if (m_age >= m_description.lifetime)
            m_age = kStopped;
    }
    // The box is rebuilt from nothing on each step, so it can shrink again as particles die.
    if (m_track_box)
        m_box_empty = true;

    for (int i = 0; i < m_live;) {
        Particle& p = m_particles[static_cast<std::size_t>(i)];
        p.age += dt;
        // The last live particle fills the gap, which keeps the live ones packed at the front:
        // with five live and index 1 dead, index 4 moves to 1 and m_live becomes 4.
        if (p.age >= p.life) {
            p = m_particles[static_cast<std::size_t>(m_live - 1)];
            --m_live;
            continue;  // the particle moved here is processed in its place
        }
        float radial_x = p.x - m_x;
        float radial_y = p.y - m_y;
        // Makes the direction from emitter to particle about one unit long. A particle exactly on
        // the emitter has direction 0, and 0 times the finite result stays 0, so it gets no radial
        // or tangential push.
        const float scale = inverse_square_root(radial_x * radial_x + radial_y * radial_y);
        radial_x *= scale;
        radial_y *= scale;
        // The tangential direction is the radial one turned by 90 degrees. It must be taken before
        // the radial vector is multiplied by p.radial below.
        float tangential_x = -radial_y * p.tangential;
        float tangential_y = radial_x * p.tangential;
        radial_x *= p.radial;
        radial_y *= p.radial;
        p.velocity_x += (radial_x + tangential_x) * dt;
        p.velocity_y += (radial_y + tangential_y) * dt;
        p.velocity_y += p.gravity * dt;
        p.x += p.velocity_x;  // velocity is a distance per step
        p.y += p.velocity_y;
        p.spin += p.spin_change * dt;
        p.size += p.size_change * dt;
        for (const auto channel : kChannels)
            p.color.*channel += p.color_change.*channel * dt;
        if (m_track_box)
            grow_box(p.x, p.y);
        ++i;
    }

    if (!is_stopped()) {
        // The fraction is carried over so that low rates still emit: 30 a second at 0.05 s wants
        // 1.5, makes 1 and keeps 0.5, and the next step wants 2.0 and makes 2. Particles that find
        // the array full are dropped, not owed.
        const float wanted = static_cast<float>(m_description.emission) * dt + m_remainder;
        // A file's rate (or a long step) may ask for more than an int can count, or for no
        // number at all: that much fills the emitter, no number makes none.
        const bool countable = std::fabs(wanted) < kLargestCount;
        const int count = countable ? static_cast<int>(wanted) : wanted > 0.0f ? kMaxParticles : 0;
        m_remainder = countable ? wanted - static_cast<float>(count) : 0.0f;
        for (int made = 0; made < count && m_live < kMaxParticles; ++made)
            emit_one();
    }
    // Closes the path for this step: unless the emitter moves again, the next particles are born
    // around one point.
    m_previous_x = m_x;
    m_previous_y = m_y;
}

// Needs m_live below kMaxParticles, which the loop in step ensures. Each random_between call
// advances the shared seed, so reordering the draws changes the outcome for a given seed.
void ParticleEmitter::emit_one()
{
    const ParticleDescription& d = m_description;
    Particle& p = m_particles[static_cast<std::size_t>(m_live++)];
    p = Particle{};
    p.life = random_between(d.life_min, d.life_max);
    // One fraction serves both axes, which puts the particle on the straight line between the
    // previous and the present position. The scatter of up to 2 on each axis follows.
    const float along = random_between(0.0f, 1.0f);
    p.x = m_previous_x + (m_x - m_previous_x) * along;
    p.y = m_previous_y + (m_y - m_previous_y) * along;
    p.x += random_between(-2.0f, 2.0f);
    p.y += random_between(-2.0f, 2.0f);
    // Direction 0 points towards negative y, up on the screen: with no spread and speed 3 the
    // velocity is about (0, -3). The spread is centred on the direction, half to each side.
    float angle = d.direction - kHalfPi + random_between(0.0f, d.spread) - d.spread / 2.0f;
    // Adding a quarter turn cancels the one taken off above, so direction 0 now points back along
    // the path. An emitter that moved right sends particles left; one that did not move gets angle
    // 0, to the right.
    if (d.relative)
        angle += std::atan2(m_previous_y - m_y, m_previous_x - m_x) + kHalfPi;
    const float speed = random_between(d.speed_min, d.speed_max);
    p.velocity_x = std::cos(angle) * speed;
    p.velocity_y = std::sin(angle) * speed;
    p.gravity = random_between(d.gravity_min, d.gravity_max);
    p.radial = random_between(d.radial_min, d.radial_max);
    p.tangential = random_between(d.tangential_min, d.tangential_max);
    // A particle without life dies at its first step: its changes stay 0 instead of infinite.
    const float per_second = p.life > 0.0f ? 1.0f / p.life : 0.0f;
    // Variation says how far towards the end value a birth value may lie: start 1, end 3 and
    // variation 0.5 give 1 to 2. The change is then chosen to arrive at the end value when life
    // runs out. Spin and colour work the same way.
    p.size = random_between(d.size_start, d.size_start + (d.size_end - d.size_start) * d.size_variation);
    p.size_change = (d.size_end - p.size) * per_second;
    p.spin = random_between(d.spin_start, d.spin_start + (d.spin_end - d.spin_start) * d.spin_variation);
    p.spin_change = (d.spin_end - p.spin) * per_second;
    for (const auto channel : kChannels) {
        const float variation = channel == &ParticleColor::alpha ? d.alpha_variation : d.color_variation;
        const float start = d.color_start.*channel;
        p.color.*channel = random_between(start, start + (d.color_end.*channel - start) * variation);
        p.color_change.*channel = (d.color_end.*channel - p.color.*channel) * per_second;
    }
    if (m_track_box)
        grow_box(p.x, p.y);
}

// Alpha is in the top byte, then red, green and blue: alpha 1, red 1, green 0.5, blue 0 gives
// 0xFFFF7F00.
std::uint32_t ParticleEmitter::pack_color(const ParticleColor& color)
{
    return channel_byte(color.alpha) << 24 | channel_byte(color.red) << 16 | channel_byte(color.green) << 8 |
           channel_byte(color.blue);
}

void ParticleEmitter::draw(Tulo::Graphics* g)
{
    Tulo::Image* sprite = m_description.sprite;
    if (!g || !sprite || m_live == 0)
        return;
    // Mode, tinting and colour belong to the caller's graphics object and are put back after the
    // loop. A mode that is neither normal nor additive is left in force.
    const Tulo::DrawMode mode = g->GetDrawMode();
    if (m_additive && mode == Tulo::DrawMode::normal)
        g->SetDrawMode(Tulo::DrawMode::additive);
    else if (!m_additive && mode == Tulo::DrawMode::additive)
        g->SetDrawMode(Tulo::DrawMode::normal);
    const bool tinted = g->GetTintImages();
    g->SetTintImages(true);
    const Tulo::Color saved = g->GetColor();
    const bool device = m_app && m_app->is_display_3d();
    for (int i = 0; i < m_live; ++i) {
        const Particle& p = m_particles[static_cast<std::size_t>(i)];
        const std::uint32_t packed = pack_color(p.color);
        g->SetColor(Tulo::Color(static_cast<int>(packed >> 16 & 0xFF), static_cast<int>(packed >> 8 & 0xFF),
                                static_cast<int>(packed & 0xFF), static_cast<int>(packed >> 24)));
        const float x = p.x + m_offset_x;
        const float y = p.y + m_offset_y;
        // Written as a negated "less than", so that a position that is not a number fails the test
        // and is skipped before the casts to int.
        if (!(std::fabs(x) < kFarthestDrawn && std::fabs(y) < kFarthestDrawn))
            continue;
        if (device) {
            Tulo::Transform transform;
            transform.RotateRad(p.spin * p.age);
            transform.Scale(p.size, p.size);
            g->DrawImageTransformFloat(sprite, transform, x, y);
        } else {
            // Without the 3D device the particle's size is not used and the sprite keeps its own.
            // The position is the centre: a 32 by 32 sprite at x 100 is drawn from 84 and turns
            // about its point (16, 16).
            const float h = static_cast<float>(sprite->GetWidth()) * 0.5f;
            g->DrawImageRotated(sprite, static_cast<int>(x - h), static_cast<int>(y - h), p.spin * p.age,
                                static_cast<int>(h), static_cast<int>(h), nullptr);
        }
    }
    g->SetColor(saved);
    g->SetTintImages(tinted);
    g->SetDrawMode(mode);
}

// The arguments are left untouched when there is no box. After tracking is switched off, the last
// box stays until a kill empties it.
bool ParticleEmitter::bounding_box(float& x1, float& y1, float& x2, float& y2) const
{
    if (m_box_empty)
        return false;
    x1 = m_box_x1;
    y1 = m_box_y1;
    x2 = m_box_x2;
    y2 = m_box_y2;
    return true;
}

}  // namespace kovra::corvel
