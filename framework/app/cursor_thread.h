#pragma once
// The cursor thread's choice on each 10 ms pass: a cursor that moved is only stored for the
// next present while frames come regularly, and drawn at once when they do not (or while
// loading, when the next draw lies in the future).

#include <cstdint>

namespace Tulo {

enum class CursorUpdate { none, store, move_now };

// now and nextDrawTick in milliseconds of the tick count; msPerRefresh of the display.
[[nodiscard]] CursorUpdate DecideCursorUpdate(bool moved, std::uint32_t now, std::uint32_t nextDrawTick,
                                              std::uint32_t msPerRefresh);

}  // namespace Tulo
