/*
 * Decodes Ogg Vorbis into interleaved 16-bit frames by letting Tremor read a caller's byte source
 * through C callbacks. Opening runs the page check, then the library's own open, then the limits
 * on channels and rate; a decoder that fails one of them is not handed out. ReadOgg adds a decode
 * of the whole stream into memory to the same opening.
 */
#include "framework/sound/sample_decoder.h"

#include "framework/image_files/byte_source.h"
#include "framework/sound/ogg_pages.h"
#include "framework/sound/sound_file_readers.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>

namespace Tulo {

namespace {

std::size_t OggReadCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    // Guards the division below. The result counts whole items, as fread does: 10 bytes read at
    // size 4 give 2.
    if (size == 0)
        return 0;
    return static_cast<ImageLib::ByteSource*>(source)->Read(buffer, size * count) / size;
}

int OggSeekCallback(void* source, ogg_int64_t offset, int origin)
{
    auto* in = static_cast<ImageLib::ByteSource*>(source);
    const std::int64_t base = origin == SEEK_CUR ? static_cast<std::int64_t>(in->Tell())
                              : origin == SEEK_END ? static_cast<std::int64_t>(in->Size())
                                                   : 0;
    // In a 1000-byte source SEEK_END with -58 gives 942. A negative target is refused before the
    // cast could turn it into a huge offset.
    const std::int64_t target = base + offset;
    return target >= 0 && in->Seek(static_cast<std::uint64_t>(target)) ? 0 : -1;
}

int OggCloseCallback(void*)
{
    return 0;  // the source belongs to the caller
}

long OggTellCallback(void* source)
{
    return static_cast<long>(static_cast<ImageLib::ByteSource*>(source)->Tell());
}

class OggDecoder final : public SampleDecoder {
public:
    OggDecoder() = default;
    ~OggDecoder() override
    {
        if (m_open)
            ov_clear(&m_file);
    }
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool Open(ImageLib::ByteSource& in, std::string* error)
    {
        // The decoder would play a cut or garbled file as far as it goes, without a word.
        if (const std::string damage = CheckOggPages(in); !damage.empty()) {
            if (error)
                *error = "a damaged Ogg stream: " + damage;
            return false;
        }
        // CheckOggPages has put the source back at its start, where the library begins to read.
        const ov_callbacks callbacks{OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};
        if (ov_open_callbacks(&in, &m_file, nullptr, 0, callbacks) < 0) {
            if (error)
                *error = "not an Ogg Vorbis stream";
            return false;
        }
        // Set before the format is judged, so that the destructor also clears a stream refused
        // below.
        m_open = true;
        const vorbis_info* info = ov_info(&m_file, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 200000) {
            if (error)
                *error = "an Ogg Vorbis stream of more than two channels or an unplayable rate";
            return false;
        }
        m_channels = info->channels;
        m_rate = static_cast<std::uint32_t>(info->rate);
        return true;
    }

    int Channels() const override { return m_channels; }
    std::uint32_t Rate() const override { return m_rate; }
    std::int64_t TotalFrames() override
    {
        const ogg_int64_t total = ov_pcm_total(&m_file, -1);
        // The library's negative error codes become the one value for unknown, which DecodeAll
        // refuses.
        return total < 0 ? -1 : total;
    }
    std::size_t Read(std::int16_t* out, std::size_t frames) override
    {
        std::size_t done = 0;
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(m_channels);
        // ov_read may return less than asked, so the loop goes on until the request is filled. One
        // call asks for at most 65536 bytes, which keeps the count within int.
        while (done < frames) {
            int section = 0;
            const std::size_t want = std::min<std::size_t>((frames - done) * frameBytes, 1 << 16);
            const long got = ov_read(&m_file, reinterpret_cast<char*>(out + done * m_channels), static_cast<int>(want), &section);
            if (got <= 0)
                break;  // the end, or damage: either way nothing more comes
            done += static_cast<std::size_t>(got) / frameBytes;
        }
        return done;
    }
    bool Seek(std::uint64_t frame) override { return ov_pcm_seek(&m_file, static_cast<ogg_int64_t>(frame)) == 0; }

private:
    OggVorbis_File m_file{};
    bool m_open = false;
    int m_channels = 0;
    std::uint32_t m_rate = 0;
};

}  // namespace

std::unique_ptr<SampleDecoder> OpenOggDecoder(ImageLib::ByteSource& in, std::string* error)
{
    auto decoder = std::make_unique<OggDecoder>();
    // A decoder that fails to open is destroyed on return, and error already holds the reason.
    if (!decoder->Open(in, error))
        return nullptr;
    return decoder;
}

bool ReadOgg(ImageLib::ByteSource& in, DecodedSound& out, std::string* error)
{
    const auto decoder = OpenOggDecoder(in, error);
    return decoder && DecodeAll(*decoder, out, error);
}

}  // namespace Tulo
