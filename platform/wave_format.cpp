#include "platform/wave_format.h"

namespace platform {

WaveFormat WaveFormat::pcm(int channels, std::uint32_t rate, int bits)
{
    WaveFormat f;
    f.channels = static_cast<std::uint16_t>(channels);
    f.samples_per_second = rate;
    f.bits_per_sample = static_cast<std::uint16_t>(bits);
    f.block_align = static_cast<std::uint16_t>(channels * bits / 8);
    f.bytes_per_second = f.block_align * rate;
    return f;
}

bool is_playable(const WaveFormat& format)
{
    return format.format_tag == 1 && (format.channels == 1 || format.channels == 2) &&
           (format.bits_per_sample == 8 || format.bits_per_sample == 16) && format.samples_per_second >= 100 &&
           format.samples_per_second <= 200000 && format.block_align == format.channels * format.bits_per_sample / 8;
}

}  // namespace platform
