#pragma once
// What a particle file says (its whole 128 bytes): how an emitter's particles are born, live and
// look. The skin reads one from the file its "psi" attribute names; the emitter runs it.

#include "framework/framework_fwd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kovra::corvel {

struct ParticleColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

struct ParticleDescription {
    static constexpr std::size_t kFileSize = 128;

    Tulo::Image* sprite = nullptr;  // not owned; the file's 4 bytes here mean nothing
    std::int32_t emission = 0;      // particles per second
    float lifetime = 0;             // seconds the emitter runs; -1: until stopped
    float life_min = 0;
    float life_max = 0;
    float direction = 0;            // radians
    float spread = 0;
    bool relative = false;          // direction relative to the emitter's movement
    float speed_min = 0;
    float speed_max = 0;
    float gravity_min = 0;
    float gravity_max = 0;
    float radial_min = 0;
    float radial_max = 0;
    float tangential_min = 0;
    float tangential_max = 0;
    float size_start = 0;
    float size_end = 0;
    float size_variation = 0;
    float spin_start = 0;
    float spin_end = 0;
    float spin_variation = 0;
    ParticleColor color_start;
    ParticleColor color_end;
    float color_variation = 0;
    float alpha_variation = 0;

    // The file form (little-endian); nothing from fewer than 128 bytes.
    [[nodiscard]] static std::optional<ParticleDescription> from_bytes(std::span<const std::uint8_t> bytes);
    [[nodiscard]] std::array<std::uint8_t, kFileSize> to_bytes() const;
};

// The description file read through the pack files, or nothing (logged with the file's name)
// when it cannot be opened or is shorter than 128 bytes.
[[nodiscard]] std::optional<ParticleDescription> read_particle_description(const std::string& file_name);
// The skin's form: speeds and accelerations (bytes 32-63) divided by 100; a file that cannot be
// read gives an empty description (all zero).
[[nodiscard]] ParticleDescription load_particle_description(const std::string& file_name, Tulo::Image* sprite = nullptr);

}  // namespace kovra::corvel
