/*
 * Writes a recorded brush path to a file, reads it back and fits it to an image of another size.
 * Writing and reading go through the fields in the same order and widths, so a change to one needs
 * the same change in the other. Saving builds the whole content in memory before the file is
 * touched.
 */
#include "gui/brush/brush_data_file.h"

#include "base/exception.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/pak_ifstream.h"
#include "base/io/stream_values.h"
#include "base/files/replace_file.h"

#include <algorithm>
#include <cstdint>

namespace kovra::game::gui {

void BrushData::write(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::int32_t>(image_size.x()));
    io::write_pod<4>(out, static_cast<std::int32_t>(image_size.y()));
    params.save(out);
    track.write(out);
}

void BrushData::read(io::IStream& in)
{
    // Read only to move past the byte; its value is not checked.
    std::uint8_t reserved = 0;
    std::int32_t width = 0, height = 0;
    io::read_pod<1>(in, reserved);
    io::read_pod<4>(in, width);
    io::read_pod<4>(in, height);
    image_size = {width, height};
    params.load(in);
    track.read(in);
}

bool BrushData::rescale_to(math::Point2<int> cel_size)
{
    // The recorded size is the divisor below, so zero or negative sizes are turned away before
    // anything changes.
    if (image_size.x() <= 0 || image_size.y() <= 0)
        return false;
    if (cel_size == image_size)
        return true;
    // From 100 by 200 to 200 by 300 the factors are 2 and 1.5: a position (10, 10) becomes (20,
    // 15), and the brush grows by 2.
    const float sx = static_cast<float>(cel_size.x()) / static_cast<float>(image_size.x());
    const float sy = static_cast<float>(cel_size.y()) / static_cast<float>(image_size.y());
    params.scale(std::max(sx, sy));
    for (auto& key : track.positions)
        key.value = {key.value.x() * sx, key.value.y() * sy};
    return true;
}

void save_brush_data(const std::string& path, const BrushData& data)
{
    io::MemBuf buffer;
    {
        // The inner block ends the stream before the buffer's bytes are used. If writing throws,
        // replace_file is not reached and the old file stays.
        io::OStream out(&buffer);
        out.set_name(path);
        out.set_exceptions(io::Stream::default_exceptions);
        out.write_header();
        data.write(out);
    }
    if (!replace_file(path, std::string_view(buffer.data(), buffer.size())))
        throw io::Failure(("cannot write the brush data file \"" + path + "\"").c_str());
}

BrushData load_brush_data(const std::string& path)
{
    corvel::PakIFStream in(path.c_str());
    // Checked before exceptions are turned on for the stream, so a failed open is reported with
    // the path.
    if (!in.is_open())
        throw io::Failure(("cannot open the brush data file \"" + path + "\"").c_str());
    in.set_name(path);
    in.set_exceptions(io::Stream::default_exceptions);
    BrushData data;
    data.read(in);
    return data;
}

}  // namespace kovra::game::gui
