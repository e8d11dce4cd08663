/*
 * Tells whether the process is being traced and sends debug text to a replaceable sink. The sink
 * and its mutex are function-local statics, built on first use, so other static initialisers may
 * already call in here. The override is a separate atomic and needs no lock.
 */
#include "platform/debug_output.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

namespace platform {

namespace {
std::mutex& sink_lock()
{
    static std::mutex lock;
    return lock;
}

DebugOutputSink& current_sink()
{
    static DebugOutputSink sink;
    return sink;
}

// -1 asks the system; 0 or 1 is a test's answer.
std::atomic<int> g_present_override{-1};

bool tracer_attached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        constexpr std::string_view key = "TracerPid:";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        // One non-zero digit proves a tracer: "1204" answers true at the 1, while "0" runs out of
        // digits and answers false.
        for (std::size_t i = key.size(); i < line.size(); ++i) {
            if (line[i] >= '1' && line[i] <= '9')
                return true;
        }
        return false;
    }
    return false;
}
}  // namespace

bool is_debugger_present()
{
    const int answer = g_present_override.load();
    return answer >= 0 ? answer == 1 : tracer_attached();
}

void output_debug_string(std::string_view text)
{
    std::lock_guard guard(sink_lock());
    if (current_sink()) {
        // The sink runs with the lock held, so it must not itself write debug output or replace
        // the sink.
        current_sink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

DebugOutputSink set_debug_output_sink(DebugOutputSink sink)
{
    std::lock_guard guard(sink_lock());
    DebugOutputSink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

void override_debugger_present(std::optional<bool> present)
{
    g_present_override.store(present ? (*present ? 1 : 0) : -1);
}

}  // namespace platform
