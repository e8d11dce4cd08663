#pragma once
// The record tests' byte streams (base/testing/byte_streams.h) under the game rules' test names,
// and a shared object's trip through them.

#include "base/io/ptr_ref_io.h"
#include "base/testing/byte_streams.h"

#include <memory>

namespace kovra::game::logic::testing {

using kovra::testing::Bytes;
using kovra::testing::BytesIn;
using kovra::testing::BytesOut;

// Writes the object as an owning handle and reads it back as one; null when what comes back is
// no T.
template <class T, class Base>
std::shared_ptr<T> shared_round_trip(const std::shared_ptr<Base>& object)
{
    BytesOut out;
    io::write_shared(out.stream(), object);
    BytesIn in(out.bytes(), ~0u);
    std::shared_ptr<Base> read;
    io::read_shared(in.stream(), read);
    return std::dynamic_pointer_cast<T>(read);
}

}  // namespace kovra::game::logic::testing
