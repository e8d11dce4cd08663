/*
 * Reads, stores and scales the three values of a brush. The skin and XML readers need a size and
 * fill in the rest: full opacity and a rim of half the size. The stream form starts with a version
 * that tells load which fields follow.
 */
#include "gui/lib/brush_params.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/skin/skin_attributes.h"

#include <cstdint>

namespace kovra::game::lib {

namespace {

// A new field needs a higher number here and a default in load for older streams.
constexpr std::uint8_t current_version = 2;

}  // namespace

bool BrushParams::read(const core::SkinAttributes& skin, const std::string& path)
{
    if (!skin.attribute_exist(path, "size"))
        return false;
    size = skin.float_value(path, "size", 0.0f);
    alpha_max = skin.float_value(path, "alpha_max", 255.0f);
    // Size must be read before this, as the default comes from it: size 20 gives a rim of 10.
    smooth_len = skin.float_value(path, "smooth_len", size * 0.5f);
    return true;
}

bool BrushParams::read(const std::string& path)
{
    const core::SkinAttributes* skin = core::common_skin_attributes();
    if (!KOVRA_EXPECT(skin))
        return false;
    return read(*skin, path);
}

bool BrushParams::read_file(const std::string& file, const std::string& prefix)
{
    corvel::XmlAttributesReader reader;
    if (!reader.load(file))
        return false;
    const std::string size_key = prefix + "/@size";
    if (!reader.contains(size_key))
        return false;
    // Read into locals first: if a later value fails, the members keep their old values.
    const float new_size = reader.get_float(size_key);
    const float new_alpha_max = reader.get_float(prefix + "/@alpha_max", 255.0f);
    const float new_smooth_len = reader.get_float(prefix + "/@smooth_len", new_size * 0.5f);
    size = new_size;
    alpha_max = new_alpha_max;
    smooth_len = new_smooth_len;
    return true;
}

void BrushParams::save(io::OStream& out) const
{
    // load reads in this same order and with the same widths.
    io::write_pod<1>(out, current_version);
    io::write_pod<4>(out, size);
    io::write_pod<4>(out, alpha_max);
    io::write_pod<4>(out, smooth_len);
}

void BrushParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, size);
    if (version >= 1)
        io::read_pod<4>(in, alpha_max);
    else
        alpha_max = 255.0f;
    // A version 1 stream with size 30 ends before the rim, which becomes 15.
    if (version >= 2)
        io::read_pod<4>(in, smooth_len);
    else
        smooth_len = size * 0.5f;
}

void BrushParams::scale(float factor)
{
    size *= factor;
    smooth_len *= factor;
}

}  // namespace kovra::game::lib
