/*
 * Produces 32-bit pseudo-random numbers from a 624-word state that is rebuilt in one block
 * whenever it is used up. Seeding fills the state and marks it spent, so the next draw rebuilds it
 * before reading a word.
 */
#include "framework/util/mersenne_random.h"

#include "platform/random.h"

namespace Tulo {

void MersenneRandom::Seed(std::uint32_t seed)
{
    if (seed == 0)
        seed = kDefaultSeed;
    m_state[0] = seed;
    for (std::uint32_t i = 1; i < kStateSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    m_index = kStateSize;
}

std::uint32_t MersenneRandom::Next()
{
    constexpr std::uint32_t kUpper = 0x80000000u;
    constexpr std::uint32_t kLower = 0x7FFFFFFFu;
    constexpr std::uint32_t kMatrix = 0x9908B0DFu;
    constexpr int kShift = 397;
    if (m_index >= kStateSize) {
        // Works in place and upwards: from word 227 on, i + kShift wraps round to words this pass
        // has already renewed, so the order matters.
        for (int i = 0; i < kStateSize; ++i) {
            const std::uint32_t y = (m_state[i] & kUpper) | (m_state[(i + 1) % kStateSize] & kLower);
            m_state[i] = m_state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
        }
        m_index = 0;
    }
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

MersenneRandom& GlobalRandom()
{
    static MersenneRandom instance;
    return instance;
}

void SeedRandom(std::uint32_t seed)
{
    GlobalRandom().Seed(seed);
    platform::srand(seed);
}

}  // namespace Tulo
