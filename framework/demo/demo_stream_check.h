#pragma once
// A demo's record stream checked whole before it is played: the format has no check sum, so a
// file cut short or with flipped bytes would otherwise play on with input it never recorded.

#include <cstdint>
#include <string>

namespace Tulo {

class Buffer;

// Walks the records as playback reads them, without playing them: every record must be of a
// kind a recording writes, hold its whole payload, and the last one must be stamped with the
// update count the recording ended at (its close-down writes come then); after it only the
// padding of the last byte may follow. Empty when the stream is whole, else what is wrong.
// The buffer's read position is left where it was.
[[nodiscard]] std::string CheckDemoRecords(const Buffer& records, std::int32_t length);

}  // namespace Tulo
