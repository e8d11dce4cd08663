/*
 * Converts particle descriptions between their fixed 128-byte file form and the struct. One offset
 * table drives both directions for most floats, while the emission, the flag and the two colors
 * are handled by hand at their own offsets. Reading goes from the pack file through a full-size
 * buffer to the parser, and the skin's loader then scales some of the values.
 */
#include "corvel/skins/particle_description.h"

#include "base/log/log.h"
#include "base/files/pak_interface.h"

#include <bit>

namespace kovra::corvel {

namespace {

// Puts the bits together from the lowest byte up, so the result does not depend on the machine's
// byte order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
float particle_float_at(const std::uint8_t* at)
{
    const std::uint32_t bits = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                               std::uint32_t{at[3]} << 24;
    return std::bit_cast<float>(bits);
}

void put_particle_float(std::uint8_t* at, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The description's floats after the emission, by byte offset: one table for reading and writing.
struct ParticleFloatField {
    std::size_t offset;
    float ParticleDescription::*field;
};
// The gaps are deliberate: bytes 0-3 are the sprite, 4-7 the emission, 28-31 the relative flag and
// 88-119 the colors. A new entry must not overlap these.
constexpr ParticleFloatField kParticleFloatFields[] = {
    {8, &ParticleDescription::lifetime},         {12, &ParticleDescription::life_min},
    {16, &ParticleDescription::life_max},        {20, &ParticleDescription::direction},
    {24, &ParticleDescription::spread},          {32, &ParticleDescription::speed_min},
    {36, &ParticleDescription::speed_max},       {40, &ParticleDescription::gravity_min},
    {44, &ParticleDescription::gravity_max},     {48, &ParticleDescription::radial_min},
    {52, &ParticleDescription::radial_max},      {56, &ParticleDescription::tangential_min},
    {60, &ParticleDescription::tangential_max},  {64, &ParticleDescription::size_start},
    {68, &ParticleDescription::size_end},        {72, &ParticleDescription::size_variation},
    {76, &ParticleDescription::spin_start},      {80, &ParticleDescription::spin_end},
    {84, &ParticleDescription::spin_variation},  {120, &ParticleDescription::color_variation},
    {124, &ParticleDescription::alpha_variation},
};
// The order is the file's order of the channels within a color.
constexpr float ParticleColor::*kDescriptionChannels[] = {&ParticleColor::red, &ParticleColor::green, &ParticleColor::blue,
                                               &ParticleColor::alpha};
// A color is four floats, 16 bytes: the start color fills 88-103, the end color 104-119, and the
// color variation follows at 120.
constexpr std::size_t kParticleColorStart = 88;
constexpr std::size_t kParticleColorEnd = 104;

}  // namespace

std::optional<ParticleDescription> ParticleDescription::from_bytes(std::span<const std::uint8_t> bytes)
{
    // Every offset below lies under 128, so this one check covers all the reads. Bytes past 128
    // are ignored.
    if (bytes.size() < kFileSize)
        return std::nullopt;
    ParticleDescription d;
    const std::uint8_t* b = bytes.data();
    // Each byte is widened to unsigned first, so that shifting the top one by 24 cannot run into a
    // sign bit.
    d.emission = static_cast<std::int32_t>(std::uint32_t{b[4]} | std::uint32_t{b[5]} << 8 | std::uint32_t{b[6]} << 16 |
                                           std::uint32_t{b[7]} << 24);
    for (const ParticleFloatField& f : kParticleFloatFields)
        d.*f.field = particle_float_at(b + f.offset);
    // Only the first of the flag's four bytes counts, and any value but 0 sets it.
    d.relative = b[28] != 0;
    for (std::size_t i = 0; i < 4; ++i) {
        d.color_start.*kDescriptionChannels[i] = particle_float_at(b + kParticleColorStart + 4 * i);
        d.color_end.*kDescriptionChannels[i] = particle_float_at(b + kParticleColorEnd + 4 * i);
    }
    return d;
}

std::array<std::uint8_t, ParticleDescription::kFileSize> ParticleDescription::to_bytes() const
{
    // Zeroed at the start, because the sprite's bytes 0-3 and the flag's bytes 29-31 are not
    // written below.
    std::array<std::uint8_t, kFileSize> bytes{};
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(emission) >> (8 * i));
    for (const ParticleFloatField& f : kParticleFloatFields)
        put_particle_float(bytes.data() + f.offset, this->*f.field);
    bytes[28] = relative ? 1 : 0;
    for (std::size_t i = 0; i < 4; ++i) {
        put_particle_float(bytes.data() + kParticleColorStart + 4 * i, color_start.*kDescriptionChannels[i]);
        put_particle_float(bytes.data() + kParticleColorEnd + 4 * i, color_end.*kDescriptionChannels[i]);
    }
    return bytes;
}

std::optional<ParticleDescription> read_particle_description(const std::string& file_name)
{
    PakInterfaceBase& pak = pak_interface();
    PakFile* file = pak.open(file_name.c_str(), "rb");
    if (!file) {
        warning_log << "particle description \"" << file_name << "\" cannot be opened" << std::endl;
        return std::nullopt;
    }
    std::array<std::uint8_t, ParticleDescription::kFileSize> bytes{};
    const std::size_t read = pak.read(bytes.data(), 1, bytes.size(), file);
    // Closed before the length check, so that the early return for a short file does not leave it
    // open.
    pak.close(file);
    if (read < bytes.size()) {
        warning_log << "particle description \"" << file_name << "\" is damaged: " << std::to_string(read)
                    << " bytes instead of 128" << std::endl;
        return std::nullopt;
    }
    return ParticleDescription::from_bytes(bytes);
}

ParticleDescription load_particle_description(const std::string& file_name, Tulo::Image* sprite)
{
    ParticleDescription d = read_particle_description(file_name).value_or(ParticleDescription{});
    // Only the skin's form is scaled: 250 in the file becomes 2.5 here. Writing this result back
    // with to_bytes would store the divided values, so tools that edit files need the unscaled
    // reader.
    for (float* value : {&d.speed_min, &d.speed_max, &d.gravity_min, &d.gravity_max, &d.radial_min, &d.radial_max,
                         &d.tangential_min, &d.tangential_max})
        *value /= 100.0f;
    d.sprite = sprite;
    return d;
}

}  // namespace kovra::corvel
