// soundmaker: synthesises a sound from a text description (sound_description.h) and writes it
// as Ogg Vorbis. The build makes the demo data's sounds with it.
//   soundmaker DESCRIPTION OUT.ogg

#include "framework/sound/tools/sound_description.h"

#include "base/command_line.h"
#include "base/files/replace_file.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// libogg hands a page out as two separate buffers that it reuses, so both are copied at once,
// header before body, before the stream is used again.
void Append(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// The samples as an Ogg Vorbis stream (one logical stream with a fixed serial, so the same
// description gives the same file).
bool EncodeOggVorbis(const Tulo::SoundDescription& d, const std::vector<float>& samples, std::string& out)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bit rate, steered by the description's quality. A nonzero result means libvorbis
    // cannot encode this combination; the info is cleared even then, and nothing has been added to
    // out.
    if (vorbis_encode_init_vbr(&info, d.channels, d.rate, static_cast<float>(d.quality)) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "soundmaker");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4B6F7672);
    ogg_packet header, commentPacket, codebooks;
    // A decoder needs these three packets, in this order, before the first audio packet.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing forces the headers out although they may not fill a page, so that the audio starts
    // on a page of its own, as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    // A frame is one sample for each channel: 88200 floats in two channels are 44100 frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(d.channels);
    constexpr std::size_t kChunk = 1024;
    bool ended = false;
    // 2500 frames take passes of 1024, 1024, 452 and then 0, which marks the end. With no samples
    // at all the first pass is already the 0 one.
    for (std::size_t done = 0; !ended;) {
        const std::size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // The encoder wants one array per channel. With two channels, frame 5 of the second
            // one comes from samples[11] in the first chunk and goes to buffer[1][5].
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < d.channels; ++c)
                    buffer[c][i] = samples[(done + i) * d.channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // The encoder gathers samples into overlapping blocks, so one chunk may complete no block
        // or several; those that are ready are drained before more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    // Set by the page that carries the last packet, which comes only after the
                    // zero-length write.
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
        // If no page with the end flag came out, whatever the stream still holds is written and
        // the loop ends here instead of signalling the end again.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0)
                Append(out, page);
            ended = true;
        }
    }
    // Torn down in reverse order of setup: the block refers to the analysis state, and that refers
    // to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string description_file;
    std::string out_file;
    kovra::CommandLine line("usage: soundmaker DESCRIPTION OUT.ogg\n");
    line.positional("DESCRIPTION", description_file).positional("OUT.ogg", out_file);
    // Status 2 stands for a command line that did not parse, 1 for each failure after it.
    if (!line.parse(argc, argv))
        return 2;
    std::ifstream file(description_file, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "soundmaker: cannot read \"%s\"\n", description_file.c_str());
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    const auto description = Tulo::ParseSoundDescription(text.str(), error);
    if (!description) {
        std::fprintf(stderr, "soundmaker: %s: %s\n", description_file.c_str(), error.c_str());
        return 1;
    }
    std::string ogg;
    if (!EncodeOggVorbis(*description, Tulo::SynthesizeSound(*description), ogg)) {
        std::fprintf(stderr, "soundmaker: %s: the encoder refuses %d channels at %d Hz\n", description_file.c_str(),
                     description->channels, description->rate);
        return 1;
    }
    // The whole stream is in memory by now, so a description that fails to parse or encode never
    // touches the output file.
    if (!kovra::replace_file(out_file, ogg)) {
        std::fprintf(stderr, "soundmaker: cannot write \"%s\"\n", out_file.c_str());
        return 1;
    }
    return 0;
}
