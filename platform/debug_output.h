#pragma once
// Debugger output: whether a debugger watches the process, and a text channel to it. The
// text goes to a process-wide sink, standard error by default; tests install their own sink
// and may declare a debugger attached (stands in for IsDebuggerPresent / OutputDebugStringA).

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

using DebugOutputSink = std::function<void(std::string_view text)>;

// True when a tracer is attached (TracerPid in /proc/self/status is not 0), unless a test
// has overridden the answer.
[[nodiscard]] bool is_debugger_present();
// Passes the text to the current sink as it stands (no line end is added).
void output_debug_string(std::string_view text);

// Replaces the sink and returns the previous one; an empty sink restores standard error.
DebugOutputSink set_debug_output_sink(DebugOutputSink sink);
// Makes is_debugger_present answer the given value; nullopt asks the system again.
void override_debugger_present(std::optional<bool> present);

}  // namespace platform
