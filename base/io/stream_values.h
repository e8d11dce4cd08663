#pragma once
// The typed value operations that persistent classes use in their save and load: fixed-width
// plain values, strings, containers. A read leaves the value untouched when it fails.

#include "base/io/istream.h"
#include "base/io/ostream.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <type_traits>

namespace kovra::io {

// N raw bytes into the value (1: bool, char; 4: int, unsigned, float; 8: double, two-field values).
template <std::size_t N, class T>
IStream& read_pod(IStream& in, T& value)
{
    static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>, "the value must be exactly N bytes");
    T read_value;
    if (in.read(&read_value, N)) {
        if constexpr (std::is_same_v<T, bool>) {
            unsigned char byte;
            std::memcpy(&byte, &read_value, 1);
            read_value = byte != 0;  // any other byte than 0 or 1 would be an invalid bool
        }
        value = read_value;
    }
    return in;
}

template <std::size_t N, class T>
OStream& write_pod(OStream& out, T value)
{
    static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>, "the value must be exactly N bytes");
    out.write(&value, N);
    return out;
}

// 8 raw bytes of a two-field value (a 2-D point of floats: x then y).
template <class T>
IStream& read_pod8(IStream& in, T& value)
{
    return read_pod<8>(in, value);
}
template <class T>
OStream& write_pod8(OStream& out, const T& value)
{
    return write_pod<8>(out, value);
}

inline IStream& read_u32(IStream& in, std::uint32_t& value)
{
    return read_pod<4>(in, value);
}
inline OStream& write_u32(OStream& out, std::uint32_t value)
{
    return write_pod<4>(out, value);
}

// One value of four 32-bit fields (a rectangle), in declaration order.
template <class T>
OStream& write_16_bytes(OStream& out, const T& value)
{
    return write_pod<16>(out, value);
}
template <class T>
IStream& read_16_bytes(IStream& in, T& value)
{
    return read_pod<16>(in, value);
}

OStream& write_string(OStream& out, const std::string& text);
IStream& read_string(IStream& in, std::string& text);
OStream& write_wstring(OStream& out, const std::u16string& text);
IStream& read_wstring(IStream& in, std::u16string& text);

// An 8-bit string into a pooled text handle, assigned only when the read succeeded.
template <class Pooled>
IStream& read_pooled_string(IStream& in, Pooled& handle)
{
    std::string text;
    in.read_string(text);
    if (in)
        handle = Pooled(text.c_str());
    return in;
}

// A (name, count) progress item: u8 version 0, the name, the count. The version is not checked.
OStream& write_progress_item(OStream& out, const char* name, std::uint32_t count);
IStream& read_progress_item(IStream& in, std::string& name, std::uint32_t& count);

// A container: u32 count, then each element through write_element(out, element).
template <class Container, class WriteElement>
OStream& write_container(OStream& out, const Container& items, WriteElement write_element)
{
    out.write_count(items.size());
    for (const auto& item : items) {
        if (!out)
            break;
        write_element(out, item);
    }
    return out;
}

// Empties the container, reads the count and then elements through
// read_element(in) -> element, appended while the stream stays valid. min_element_size
// bounds the count by the bytes left and caps what is reserved.
template <class Container, class ReadElement>
IStream& read_container(IStream& in, Container& items, ReadElement read_element, std::size_t min_element_size = 1)
{
    items.clear();
    std::uint32_t count = 0;
    if (!in.read_count(count, min_element_size) || count == 0)
        return in;
    if constexpr (requires { items.reserve(std::size_t{}); })
        items.reserve(std::min<std::size_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i) {
        auto element = read_element(in);
        if (!in)
            break;
        items.insert(items.end(), std::move(element));
    }
    return in;
}

}  // namespace kovra::io
