// Feeds arbitrary text to the reader of the program's input scripts (`kovra --script`, the
// random player's rounds): a script is read whole into timed window messages, or refused with
// the line it could not understand, never a crash, a hang or a leak.

#include "framework/tools/widget_demo_app.h"

#include "base/fuzz/quiet_logs.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Tulo::WidgetScript> script = Tulo::ParseWidgetScript(text, error);
    if (!script)
        return 0;
    // What the program does with it: each event goes to the window at its time.
    std::uint64_t sum = 0;
    for (const auto& [at, input] : script->events)
        sum += at + static_cast<std::uint64_t>(input.kind);
    (void)sum;
    return 0;
}
