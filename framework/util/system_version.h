#pragma once
// Questions the framework asks about the operating system's generation. On Linux the
// program behaves as on the newest Windows it knew: never 9x, always Vista or later.

namespace Tulo {

[[nodiscard]] constexpr bool RunsOnWindows9x() { return false; }
[[nodiscard]] constexpr bool RunsOnVistaOrLater() { return true; }

}  // namespace Tulo
