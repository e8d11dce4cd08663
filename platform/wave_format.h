#pragma once
// The PCM format of a sound buffer, as a wave file's "fmt " chunk and DirectSound describe it.

#include <cstdint>

namespace platform {

struct WaveFormat {
    std::uint16_t format_tag = 1;  // 1: PCM, the only kind buffers hold
    std::uint16_t channels = 1;
    std::uint32_t samples_per_second = 22050;
    std::uint32_t bytes_per_second = 44100;
    std::uint16_t block_align = 2;  // bytes per sample frame
    std::uint16_t bits_per_sample = 16;

    // A PCM format with block alignment and byte rate worked out from the three values (taken
    // as 16-bit fields); an alignment beyond 16 bits is given as 0.
    [[nodiscard]] static WaveFormat pcm(int channels, std::uint32_t rate, int bits);
};

// True for what the mixer can play: PCM, 1 or 2 channels, 8 or 16 bits, a rate from 100 to
// 200000 and a block alignment that matches.
[[nodiscard]] bool is_playable(const WaveFormat& format);

}  // namespace platform
