/*
 * Feeds WaveFormat::pcm() ordinary and extreme channel, rate and bit counts, and checks the sizes
 * it works out and the verdict of is_playable().
 */
#include "platform/wave_format.h"

#include <gtest/gtest.h>

namespace {

using platform::WaveFormat;

// Wave and AU headers hand any 16-bit channel and bit counts to pcm().
TEST(WaveFormat, PcmWorksOutTheFrameFromAnyHeaderValues)
{
    const struct {
        int channels;
        std::uint32_t rate;
        int bits;
        // Whole bytes only: 2 * 65535 / 8 is 16383.75, expected as 16383. A frame too big for 16
        // bits is expected as 0, not as its low bits.
        std::uint16_t block_align;
        std::uint32_t bytes_per_second;
        // Consistent sizes are not enough: three channels of 16 bits give a correct frame of 6
        // bytes and still must be refused.
        bool playable;
    } cases[] = {
        {2, 44100, 16, 4, 176400, true},
        {1, 22050, 8, 1, 22050, true},
        {3, 8000, 16, 6, 48000, false},
        {65535, 8000, 8, 65535, 65535u * 8000u, false},
        {65535, 8000, 65535, 0, 0, false},  // 65535 * 65535 overflows an int
        {2, 8000, 65535, 16383, 16383u * 8000u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " x " << c.bits);
        const WaveFormat format = WaveFormat::pcm(c.channels, c.rate, c.bits);
        EXPECT_EQ(format.block_align, c.block_align);
        EXPECT_EQ(format.bytes_per_second, c.bytes_per_second);
        EXPECT_EQ(platform::is_playable(format), c.playable);
    }
}

}  // namespace
