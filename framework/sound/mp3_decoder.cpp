/*
 * Decodes MPEG audio with mpg123, reading the file through a ByteSource. Open forces 16-bit
 * output, hooks up the two callbacks and learns the rate and channels, which Read needs for its
 * frame arithmetic, so it must succeed before the decoder is used. OpenMp3Decoder gives a decoder
 * for streaming, while ReadMp3 runs one over the whole input.
 */
#include "framework/sound/sample_decoder.h"

#include "framework/image_files/byte_source.h"
#include "framework/sound/sound_file_readers.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace Tulo {

namespace {

ssize_t Mp3ReadCallback(void* source, void* buffer, size_t count)
{
    return static_cast<ssize_t>(static_cast<ImageLib::ByteSource*>(source)->Read(buffer, count));
}

// An offset of -128 from SEEK_END in a source of 1000 bytes lands on 872. Answers the new position
// counted from the start, or -1.
off_t Mp3SeekCallback(void* source, off_t offset, int origin)
{
    auto* in = static_cast<ImageLib::ByteSource*>(source);
    const std::int64_t base = origin == SEEK_CUR ? static_cast<std::int64_t>(in->Tell())
                              : origin == SEEK_END ? static_cast<std::int64_t>(in->Size())
                                                   : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || !in->Seek(static_cast<std::uint64_t>(target)))
        return -1;
    return static_cast<off_t>(target);
}

// Keeps no copy of the input: the ByteSource given to Open must outlive the decoder, as reads and
// seeks come back to it.
class Mp3Decoder final : public SampleDecoder {
public:
    Mp3Decoder() = default;
    ~Mp3Decoder() override
    {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    bool Open(ImageLib::ByteSource& in, std::string* error)
    {
        // The library is set up once for the process, however many decoders are opened.
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        int result = MPG123_OK;
        m_handle = mpg123_new(nullptr, &result);
        if (!m_handle)
            return Fail(error, "the MPEG audio decoder cannot start");
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Every rate, mono or stereo, always as 16-bit samples.
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        std::size_t count = 0;
        mpg123_rates(&rates, &count);
        for (std::size_t i = 0; i < count; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The callbacks must be in place before the handle is opened; &in comes back as their
        // first argument. A failure leaves the handle to the destructor.
        if (mpg123_replace_reader_handle(m_handle, Mp3ReadCallback, Mp3SeekCallback, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_handle, &in) != MPG123_OK)
            return Fail(error, "not MPEG audio");
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // Data that is not MPEG audio can pass the open and fail here, where the first frame is
        // looked for.
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2)
            return Fail(error, "not MPEG audio");
        m_rate = static_cast<std::uint32_t>(rate);
        m_channels = channels;
        return true;
    }

    int Channels() const override { return m_channels; }
    std::uint32_t Rate() const override { return m_rate; }
    std::int64_t TotalFrames() override
    {
        // Goes through the whole file so that the length is exact, not an estimate from the first
        // frames.
        mpg123_scan(m_handle);
        const off_t length = mpg123_length(m_handle);
        return length < 0 ? -1 : static_cast<std::int64_t>(length);
    }
    std::size_t Read(std::int16_t* out, std::size_t frames) override
    {
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(m_channels);
        std::size_t done = 0;
        while (done < frames) {
            std::size_t got = 0;
            const int result = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out + done * m_channels),
                                           (frames - done) * frameBytes, &got);
            // Counted before the result is looked at, since the last call may bring samples along
            // with its end code. In stereo a frame is 4 bytes, so 4096 bytes are 1024 frames.
            done += got / frameBytes;
            if (result == MPG123_NEW_FORMAT)
                continue;  // the format stays forced to 16 bits; a change of rate is played as it comes
            if (result != MPG123_OK || got == 0)
                break;
        }
        return done;
    }
    bool Seek(std::uint64_t frame) override
    {
        return mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

private:
    static bool Fail(std::string* error, const char* text)
    {
        if (error)
            *error = text;
        return false;
    }

    mpg123_handle* m_handle = nullptr;
    int m_channels = 0;
    std::uint32_t m_rate = 0;
};

}  // namespace

std::unique_ptr<SampleDecoder> OpenMp3Decoder(ImageLib::ByteSource& in, std::string* error)
{
    auto decoder = std::make_unique<Mp3Decoder>();
    if (!decoder->Open(in, error))
        return nullptr;
    return decoder;
}

bool ReadMp3(ImageLib::ByteSource& in, DecodedSound& out, std::string* error)
{
    const auto decoder = OpenMp3Decoder(in, error);
    // The decoder lasts just for this call, so in need not stay open afterwards.
    return decoder && DecodeAll(*decoder, out, error);
}

}  // namespace Tulo
