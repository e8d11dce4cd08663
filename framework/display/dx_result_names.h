#pragma once
// The symbolic names of the display's and the sound's result codes, for failure texts such as
// "SetDisplayMode FullScreen: DDERR_INVALIDMODE".

#include "platform/display_result.h"

#include <string>

namespace Tulo {

// The name of a known code; any other value (successes too) as lower-case hex without prefix.
[[nodiscard]] std::string GetDirectXErrorString(platform::HResult hr);

}  // namespace Tulo
