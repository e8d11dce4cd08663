#pragma once
// Whether the last present failed and the display has not been recovered since.

namespace Tulo {

[[nodiscard]] bool IsDisplayLost();

}  // namespace Tulo
