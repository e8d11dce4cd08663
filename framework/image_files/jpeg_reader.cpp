// JPEG through libjpeg-turbo, decoded straight into B, G, R, A rows. Grey images give equal
// channels; CMYK images (Adobe's inverted form included) are converted to RGB. A file that ends
// early is finished with a made-up end marker, as libjpeg's own readers do.

#include "framework/image_files/reader_support.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <vector>

namespace ImageLib {

namespace {

constexpr std::size_t kBufferSize = 4096;
// Far beyond what baseline or progressive data reaches per byte.
constexpr std::uint64_t kJpegPixelsPerByte = 8192;

// libjpeg hands its callbacks only info->err, a pointer to the jpeg_error_mgr. With base as the
// first member, that is also the address of the whole ErrorManager, which OnErrorExit casts back
// to; moving base would break the cast.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    std::string* reason;
};

void OnErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    *errors->reason = std::string("JPEG: ") + text;
    // error_exit must not return to libjpeg, so control goes back to the setjmp in DecodeInto. The
    // temporary string above is already destroyed, and the jump skips no destructor in this frame.
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr) {}

struct SourceManager {
    jpeg_source_mgr base;
    ByteSource* source;
    JOCTET buffer[kBufferSize];
    bool started;
};

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<SourceManager*>(info->src)->started = false;
}

boolean FillBuffer(j_decompress_ptr info)
{
    auto* manager = reinterpret_cast<SourceManager*>(info->src);
    std::size_t n = manager->source->Read(manager->buffer, kBufferSize);
    if (n == 0) {
        // With no byte ever read there is no header to work from, and ERREXIT ends the decode.
        // After a first successful fill, an empty read only warns, and OnMessage keeps that
        // silent.
        if (!manager->started)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        manager->buffer[0] = 0xFF;
        manager->buffer[1] = JPEG_EOI;
        n = 2;
    }
    manager->base.next_input_byte = manager->buffer;
    manager->base.bytes_in_buffer = n;
    manager->started = true;
    return TRUE;
}

// Uses up whole buffers until the rest of the count lies inside the current one: with 4096 bytes
// buffered and 5000 to skip, 904 are left for the following fills. Past the end of the source each
// fill still yields two bytes, so the loop ends.
void SkipInput(j_decompress_ptr info, long count)
{
    auto* manager = reinterpret_cast<SourceManager*>(info->src);
    while (count > static_cast<long>(manager->base.bytes_in_buffer)) {
        count -= static_cast<long>(manager->base.bytes_in_buffer);
        FillBuffer(info);
    }
    if (count > 0) {
        manager->base.next_input_byte += count;
        manager->base.bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

void TermSource(j_decompress_ptr) {}

// Adobe writes CMYK inverted (0 = full ink); other writers store the plain values.
void CmykRowToPixels(const JSAMPLE* cmyk, std::uint32_t* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // The values are inverted by now, so each colour is scaled by how little black there is:
        // 255, 127, 0, 255 gives r = 255, g = 127, b = 0, the word 0xFFFF7F00.
        const std::uint32_t r = static_cast<std::uint32_t>(c * k / 255);
        const std::uint32_t g = static_cast<std::uint32_t>(m * k / 255);
        const std::uint32_t b = static_cast<std::uint32_t>(y * k / 255);
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

struct JpegState {
    jpeg_decompress_struct info;
    ErrorManager errors;
    SourceManager source;
    std::vector<JSAMPLE> cmykRow;
};

// Plain values only in this frame: a libjpeg error jumps back to its start.
bool DecodeInto(JpegState& s, ByteSource& source, std::string& reason, std::unique_ptr<Image>& out)
{
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = OnErrorExit;
    s.errors.base.output_message = OnMessage;
    s.errors.reason = &reason;
    // Must come before jpeg_create_decompress, which can raise an error itself. A jump back here
    // also drops an image that is only partly filled.
    if (setjmp(s.errors.jump)) {
        jpeg_destroy_decompress(&s.info);
        out.reset();
        return false;
    }
    jpeg_create_decompress(&s.info);
    s.source.base.init_source = InitSource;
    s.source.base.fill_input_buffer = FillBuffer;
    s.source.base.skip_input_data = SkipInput;
    s.source.base.resync_to_restart = jpeg_resync_to_restart;
    s.source.base.term_source = TermSource;
    s.source.base.bytes_in_buffer = 0;
    s.source.base.next_input_byte = nullptr;
    s.source.source = &source;
    s.info.src = &s.source.base;

    jpeg_read_header(&s.info, TRUE);
    // Measured against the whole source, not what remains of it: FillBuffer has already taken up
    // to 4096 bytes ahead of the decoder.
    if (!CheckClaimedSize(s.info.image_width, s.info.image_height, source.Size(), kJpegPixelsPerByte, reason)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but has no conversion from CMYK to RGB, so four-ink images go
    // through cmykRow and CmykRowToPixels.
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&s.info);
    const int width = static_cast<int>(s.info.output_width);
    out = std::make_unique<Image>(width, static_cast<int>(s.info.output_height));
    if (cmyk)
        s.cmykRow.resize(static_cast<std::size_t>(width) * 4);
    while (s.info.output_scanline < s.info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row pointer has to be taken before
        // the call; the CMYK conversion afterwards still needs this same row.
        std::uint32_t* row = out->Row(static_cast<int>(s.info.output_scanline));
        JSAMPROW target = cmyk ? s.cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&s.info, &target, 1);
        if (cmyk)
            CmykRowToPixels(s.cmykRow.data(), row, width, s.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodeJpegFrom(ByteSource& source, std::string& reason)
{
    auto state = std::make_unique<JpegState>();
    std::unique_ptr<Image> image;
    if (!DecodeInto(*state, source, reason, image))
        return nullptr;
    return image;
}

}  // namespace ImageLib
