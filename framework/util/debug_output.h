#pragma once
// Developer diagnostics sent where the original sent them to an attached debugger: the log
// channel "debug".

#include "framework/util/format_text.h"
#include "framework/util/text_utils.h"

#include <string>

namespace Tulo {

// Sends the text as it is (line ends included) to the channel "debug".
void OutputDebugText(const std::string& text);

// Formats a 16-bit text and sends it, narrowed to 8 bits, to the debug output.
template <class... Args>
void DebugPrintW(std::u16string_view format, const Args&... args)
{
    OutputDebugText(Narrow(FormatWideText(format, args...)));
}

}  // namespace Tulo
