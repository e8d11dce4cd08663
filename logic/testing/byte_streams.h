#pragma once
// The record tests' byte streams (base/testing/byte_streams.h) under the game rules' test names.

#include "base/testing/byte_streams.h"

namespace kovra::game::logic::testing {

using kovra::testing::Bytes;
using kovra::testing::BytesIn;
using kovra::testing::BytesOut;

}  // namespace kovra::game::logic::testing
