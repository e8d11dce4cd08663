#pragma once
// The game's random numbers: the classic sequence of the Windows C library's rand/srand, so
// that a run seeded with a recorded seed draws exactly the recorded numbers again.
// Every random draw of the game goes through platform::rand on the main thread.

#include <cstdint>

namespace platform {

// One generator: state = state * 214013 + 2531011; each draw is (state >> 16) & 0x7FFF.
class Random {
public:
    static constexpr int max = 0x7FFF;

    explicit Random(std::uint32_t seed = 1) : m_state(seed) {}
    void seed(std::uint32_t seed) { m_state = seed; }
    // 0 .. 32767.
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state;
};

constexpr int rand_max = Random::max;

// The calling thread's generator, as the C library keeps it: seeded with 1 until srand.
void srand(std::uint32_t seed);
// The next number of the calling thread's generator, 0 .. rand_max.
[[nodiscard]] int rand();

}  // namespace platform
