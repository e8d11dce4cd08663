#include "platform/wave_format.h"

namespace platform {

WaveFormat WaveFormat::pcm(int channels, std::uint32_t rate, int bits)
{
    WaveFormat f;
    f.channels = static_cast<std::uint16_t>(channels);
    f.samples_per_second = rate;
    f.bits_per_sample = static_cast<std::uint16_t>(bits);
    // Worked out wide: a file's header may give any two 16-bit values, whose product overflows
    // an int. A frame that does not fit the field gives an alignment of 0, which never plays.
    const std::int64_t frame = std::int64_t{f.channels} * f.bits_per_sample / 8;
    f.block_align = frame <= 0xFFFF ? static_cast<std::uint16_t>(frame) : 0;
    f.bytes_per_second = static_cast<std::uint32_t>(std::uint64_t{f.block_align} * rate);
    return f;
}

bool is_playable(const WaveFormat& format)
{
    return format.format_tag == 1 && (format.channels == 1 || format.channels == 2) &&
           (format.bits_per_sample == 8 || format.bits_per_sample == 16) && format.samples_per_second >= 100 &&
           format.samples_per_second <= 200000 && format.block_align == format.channels * format.bits_per_sample / 8;
}

}  // namespace platform
