/*
 * Gives the string operations of the streams a free-function form and defines the layout of a
 * progress item, whose writer and reader must keep the same field order.
 */
#include "base/io/stream_values.h"

namespace kovra::io {

OStream& write_string(OStream& out, const std::string& text)
{
    return out.write_string(text.data(), text.size());
}

IStream& read_string(IStream& in, std::string& text)
{
    return in.read_string(text);
}

OStream& write_wstring(OStream& out, const std::u16string& text)
{
    return out.write_wstring(text.data(), text.size());
}

IStream& read_wstring(IStream& in, std::u16string& text)
{
    return in.read_wstring(text);
}

OStream& write_progress_item(OStream& out, const char* name, std::uint32_t count)
{
    write_pod<1>(out, std::uint8_t{0});
    // A null name is stored as an empty string, so a reader cannot tell the two apart.
    const std::string text = name ? name : "";
    write_string(out, text);
    return write_u32(out, count);
}

IStream& read_progress_item(IStream& in, std::string& name, std::uint32_t& count)
{
    std::uint8_t version = 0;
    // The byte is read to move past it. If a later read fails, name may already be replaced while
    // count keeps the caller's value.
    read_pod<1>(in, version);
    in.read_string(name);
    return read_u32(in, count);
}

}  // namespace kovra::io
