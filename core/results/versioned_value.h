#pragma once
// The stored body the score and time results share: a version word (always 0) and one 4-byte
// value. A body of another version leaves the value as it was.

#include "base/io/stream_values.h"

#include <cstdint>

namespace kovra::game::core {

template <class T>
void save_versioned_value(io::OStream& out, T value)
{
    io::write_u32(out, 0);
    io::write_pod<4>(out, value);
}

template <class T>
void load_versioned_value(io::IStream& in, T& value)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    if (in && version == 0)
        io::read_pod<4>(in, value);
}

}  // namespace kovra::game::core
