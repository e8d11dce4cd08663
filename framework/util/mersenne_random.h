#pragma once
// The framework's process-wide MT19937 state, seeded at start-up and by demo playback.
// The game's own draws come from platform::rand (platform/random.h); SeedRandom seeds both,
// so that a played-back run draws the recorded numbers again.

#include <array>
#include <cstdint>

namespace Tulo {

class MersenneRandom {
public:
    static constexpr std::uint32_t kDefaultSeed = 4357;
    static constexpr int kStateSize = 624;

    MersenneRandom() { Seed(kDefaultSeed); }
    // A seed of 0 counts as 4357. The next draw regenerates the whole state.
    void Seed(std::uint32_t seed);
    // The published MT19937 generation and tempering.
    [[nodiscard]] std::uint32_t Next();

    [[nodiscard]] const std::array<std::uint32_t, kStateSize>& State() const { return m_state; }
    [[nodiscard]] std::int32_t Index() const { return m_index; }

private:
    std::array<std::uint32_t, kStateSize> m_state{};
    std::int32_t m_index = kStateSize;
};

// The process-wide instance.
[[nodiscard]] MersenneRandom& GlobalRandom();

// Seeds the framework's generator and the game's (the calling thread's platform::rand).
void SeedRandom(std::uint32_t seed);

}  // namespace Tulo
