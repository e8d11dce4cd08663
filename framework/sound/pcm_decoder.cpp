/*
 * Serves samples already in memory through the decoder interface, and drains any decoder into one
 * sound. PcmDecoder converts everything to 16 bits when it is built, so reading is a copy and
 * seeking just moves the frame index. DecodeAll works only through the SampleDecoder interface and
 * reads from wherever the decoder stands, so it needs one still at its start.
 */
#include "framework/sound/sample_decoder.h"

#include "framework/sound/sound_file_readers.h"
#include "platform/sound_buffer.h"

#include <algorithm>
#include <new>

namespace Tulo {

namespace {

class PcmDecoder final : public SampleDecoder {
public:
    explicit PcmDecoder(const DecodedSound& sound) : m_channels(sound.format.channels), m_rate(sound.format.samples_per_second)
    {
        // Counts samples, not frames; an odd last byte of 16-bit data is dropped.
        const std::size_t count = sound.format.bits_per_sample == 8 ? sound.samples.size() : sound.samples.size() / 2;
        m_samples.resize(count);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512. 16-bit samples are stored low byte first.
        for (std::size_t i = 0; i < count; ++i)
            m_samples[i] = sound.format.bits_per_sample == 8
                               ? static_cast<std::int16_t>((sound.samples[i] - 128) << 8)
                               : static_cast<std::int16_t>(sound.samples[2 * i] | (sound.samples[2 * i + 1] << 8));
    }
    int Channels() const override { return m_channels; }
    std::uint32_t Rate() const override { return m_rate; }
    std::int64_t TotalFrames() override { return static_cast<std::int64_t>(m_samples.size() / m_channels); }
    std::size_t Read(std::int16_t* out, std::size_t frames) override
    {
        const std::size_t total = m_samples.size() / m_channels;
        // With 1000 frames in all and 900 played, a request for 200 gets 100; at the end it gets
        // 0.
        const std::size_t n = std::min(frames, total - std::min(total, m_frame));
        std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(m_frame * m_channels), n * m_channels, out);
        m_frame += n;
        return n;
    }
    bool Seek(std::uint64_t frame) override
    {
        // The frame just past the last is accepted, and the next Read then returns 0.
        if (frame > m_samples.size() / m_channels)
            return false;
        m_frame = static_cast<std::size_t>(frame);
        return true;
    }

private:
    int m_channels;
    std::uint32_t m_rate;
    std::vector<std::int16_t> m_samples;
    std::size_t m_frame = 0;
};

}  // namespace

std::unique_ptr<SampleDecoder> OpenPcmDecoder(const DecodedSound& sound)
{
    // The channel count is a divisor throughout PcmDecoder, so 0 must not get in.
    if (sound.format.channels < 1 || sound.format.channels > 2)
        return nullptr;
    return std::make_unique<PcmDecoder>(sound);
}

bool DecodeAll(SampleDecoder& decoder, DecodedSound& out, std::string* error)
{
    const std::int64_t total = decoder.TotalFrames();
    out.format = platform::WaveFormat::pcm(decoder.Channels(), decoder.Rate(), 16);
    const std::uint64_t frameBytes = out.format.block_align;
    // An unknown length (-1) fails here too, before the cast to unsigned could make it huge.
    if (total <= 0 || static_cast<std::uint64_t>(total) * frameBytes > platform::dsbsize_max) {
        if (error)
            *error = total <= 0 ? "no samples" : "too long for a sound buffer";
        return false;
    }
    // The frames grow as they are decoded: the announced length is a claim of the file.
    std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(decoder.Channels()));
    out.samples.clear();
    std::uint64_t left = static_cast<std::uint64_t>(total);
    try {
        while (left > 0) {
            // 10000 frames come as 4096, 4096 and 1808; never asking beyond the announced length
            // keeps left from wrapping.
            const std::size_t got = decoder.Read(chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, 4096)));
            if (got == 0)
                break;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
            out.samples.insert(out.samples.end(), bytes, bytes + got * frameBytes);
            left -= got;
        }
    } catch (const std::bad_alloc&) {
        if (error)
            *error = "out of memory";
        return false;
    }
    // On failure out keeps the frames decoded so far, so callers must go by the result.
    if (left > 0) {
        if (error)
            *error = "the stream ends before its announced length";
        return false;
    }
    return true;
}

}  // namespace Tulo
